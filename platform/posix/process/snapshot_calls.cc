// Taking snapshots, walking their process lists, and closing handles.
#include <unistd.h>

#include <cerrno>

#include <memory>
#include <new>
#include <utility>

#include "platform/constants.h"
#include "platform/posix/common/bool_result.h"
#include "platform/posix/common/thread_last_error.h"
#include "platform/posix/process/linux_process_services.h"
#include "platform/posix/process/process_errors.h"
#include "platform/posix/process/toolhelp_snapshot.h"

namespace kelvaron::platform::posix {

// Gathers the parts that the flags name and hands them to one snapshot, which owns them. The
// processes are not listed here: the first walk does that.
HANDLE LinuxProcessServices::CreateToolhelp32Snapshot(DWORD dwFlags, DWORD th32ProcessID) {
  try {
    std::shared_ptr<ProcFiles> files;
    if ((dwFlags & TH32CS_SNAPPROCESS) != 0) {
      files = SharedProcFiles();
      if (files == nullptr) {
        SetThreadLastError(ProcessErrorOf(errno));
        return INVALID_HANDLE_VALUE;
      }
    }
    std::unique_ptr<HeapList> heaps;
    if ((dwFlags & TH32CS_SNAPHEAPLIST) != 0) {
      // Id 0 stands for the calling process.
      DWORD id = th32ProcessID != 0 ? th32ProcessID : static_cast<DWORD>(::getpid());
      heaps = std::make_unique<HeapList>(id);
    }
    return handles_.Insert(std::make_shared<ToolhelpSnapshot>(std::move(files), std::move(heaps)));
  } catch (const std::bad_alloc&) {
    SetThreadLastError(ERROR_NOT_ENOUGH_MEMORY);
    return INVALID_HANDLE_VALUE;
  }
}

namespace {

// Walks the snapshot's process list one step; false, with the last error
// set, at the end (ERROR_NO_MORE_FILES) or on a failure.
template <typename Step>
BOOL StepProcessList(ToolhelpSnapshot* snapshot, PROCESSENTRY32* lppe, Step step) {
  // A dwSize below the full structure is refused before any field is written, since the caller's
  // buffer may be that short.
  if (lppe == nullptr || lppe->dwSize < sizeof(PROCESSENTRY32) || snapshot == nullptr) {
    SetThreadLastError(ERROR_INVALID_PARAMETER);
    return kFalse;
  }
  // Must come before TakeError(), because this call is what takes the list and records a failure.
  ProcessList* list = snapshot->Processes();
  if (list == nullptr) {
    int error = snapshot->TakeError();
    SetThreadLastError(error == 0 ? ERROR_INVALID_PARAMETER : ProcessErrorOf(error));
    return kFalse;
  }
  if (step(*list, *lppe)) return kTrue;
  // step gives false both at the end and on a failure; only the list's error tells them apart.
  int error = list->Error();
  SetThreadLastError(error == 0 ? ERROR_NO_MORE_FILES : ProcessErrorOf(error));
  return kFalse;
}

}  // namespace

BOOL LinuxProcessServices::Process32First(HANDLE hSnapshot, PROCESSENTRY32* lppe) {
  // What Find returns lives until this whole expression ends, so the raw pointer is used only
  // while it is held.
  return StepProcessList(
      handles_.Find<ToolhelpSnapshot>(hSnapshot).get(), lppe,
      [](ProcessList& list, PROCESSENTRY32& entry) { return list.First(entry); });
}

BOOL LinuxProcessServices::Process32Next(HANDLE hSnapshot, PROCESSENTRY32* lppe) {
  return StepProcessList(handles_.Find<ToolhelpSnapshot>(hSnapshot).get(), lppe,
                         [](ProcessList& list, PROCESSENTRY32& entry) { return list.Next(entry); });
}

// Snapshots that overlap share one ProcFiles, held here only weakly, so it goes with its last
// user. The lock spans both the look and the opening, lest two threads each open their own. After
// a failed opening the next call tries again.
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

DWORD LinuxProcessServices::GetLastError() { return ThreadLastError(); }

}  // namespace kelvaron::platform::posix
