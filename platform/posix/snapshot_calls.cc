// Taking snapshots, walking their process lists, and closing handles.
#include <unistd.h>

#include <memory>
#include <new>
#include <utility>

#include "platform/constants.h"
#include "platform/posix/bool_result.h"
#include "platform/posix/linux_process_services.h"
#include "platform/posix/toolhelp_snapshot.h"

namespace kelvaron::platform::posix {

// Builds a snapshot from the parts that dwFlags asks for; a part not asked for stays a null
// pointer. Running out of memory is turned into INVALID_HANDLE_VALUE here, so that std::bad_alloc
// does not reach the caller.
HANDLE LinuxProcessServices::CreateToolhelp32Snapshot(DWORD dwFlags, DWORD th32ProcessID) {
  try {
    std::shared_ptr<ProcFiles> files;
    if ((dwFlags & TH32CS_SNAPPROCESS) != 0) {
      files = SharedProcFiles();
      if (files == nullptr) return INVALID_HANDLE_VALUE;
    }
    std::unique_ptr<HeapList> heaps;
    if ((dwFlags & TH32CS_SNAPHEAPLIST) != 0) {
      // Process id 0 stands for the calling process.
      DWORD id = th32ProcessID != 0 ? th32ProcessID : static_cast<DWORD>(::getpid());
      heaps = std::make_unique<HeapList>(id);
    }
    return handles_.Insert(std::make_shared<ToolhelpSnapshot>(std::move(files), std::move(heaps)));
  } catch (const std::bad_alloc&) {
    return INVALID_HANDLE_VALUE;
  }
}

BOOL LinuxProcessServices::Process32First(HANDLE hSnapshot, PROCESSENTRY32* lppe) {
  // The caller must set dwSize beforehand; a smaller structure is refused because filling in a
  // whole PROCESSENTRY32 would write past its end.
  if (lppe == nullptr || lppe->dwSize < sizeof(PROCESSENTRY32)) return kFalse;
  auto snapshot = handles_.Find<ToolhelpSnapshot>(hSnapshot);
  if (snapshot == nullptr || snapshot->processes() == nullptr) return kFalse;
  return ToBool(snapshot->processes()->First(*lppe));
}

BOOL LinuxProcessServices::Process32Next(HANDLE hSnapshot, PROCESSENTRY32* lppe) {
  if (lppe == nullptr || lppe->dwSize < sizeof(PROCESSENTRY32)) return kFalse;
  auto snapshot = handles_.Find<ToolhelpSnapshot>(hSnapshot);
  // A handle that finds no snapshot and a snapshot without a process list both end the walk with
  // false.
  if (snapshot == nullptr || snapshot->processes() == nullptr) return kFalse;
  return ToBool(snapshot->processes()->Next(*lppe));
}

// procFiles_ does not keep the files alive: snapshots that overlap in time share one ProcFiles,
// and once the last owner is gone the next call opens it anew. The lock spans both the test and
// the store, so two threads cannot each open their own. A failed open stores null, which makes the
// next call try again.
std::shared_ptr<ProcFiles> LinuxProcessServices::SharedProcFiles() {
  std::lock_guard lock(procFilesMutex_);
  std::shared_ptr<ProcFiles> files = procFiles_.lock();
  if (files == nullptr) {
    files = ProcFiles::Open();
    procFiles_ = files;
  }
  return files;
}

BOOL LinuxProcessServices::CloseHandle(HANDLE hObject) { return ToBool(handles_.Close(hObject)); }

}  // namespace kelvaron::platform::posix
