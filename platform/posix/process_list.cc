/*
 * Lists the process ids under /proc once, then walks them, filling one entry per call. First and
 * Next share the position next_ under the mutex and leave the work to DeliverNext, which reads
 * each name through the directory descriptor opened by Take.
 */
#include "platform/posix/process_list.h"

#include <fcntl.h>

#include <utility>

#include "platform/posix/process_ids.h"
#include "platform/posix/process_name.h"

namespace kelvaron::platform::posix {

std::unique_ptr<ProcessList> ProcessList::Take() {
  UniqueFd proc(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!proc.valid()) return nullptr;
  std::vector<DWORD> ids;
  ids.reserve(512);
  if (!ListProcessIds(proc.get(), ids)) return nullptr;
  return std::make_unique<ProcessList>(std::move(proc), std::move(ids));
}

ProcessList::ProcessList(UniqueFd proc, std::vector<DWORD> ids)
    : proc_(std::move(proc)), ids_(std::move(ids)) {}

bool ProcessList::First(PROCESSENTRY32& entry) {
  std::lock_guard lock(mutex_);
  next_ = 0;
  return DeliverNext(entry);
}

bool ProcessList::Next(PROCESSENTRY32& entry) {
  std::lock_guard lock(mutex_);
  return DeliverNext(entry);
}

bool ProcessList::DeliverNext(PROCESSENTRY32& entry) {
  while (next_ < ids_.size()) {
    // The position moves on before the name is read, so a process passed over is not tried again:
    // with ids 4, 7, 9 and 7 gone, the walk gives 4, then 9.
    DWORD id = ids_[next_++];
    // A process that ended since the listing is passed over.
    if (!ReadProcessName(proc_.get(), id, entry.szExeFile)) continue;
    entry.cntUsage = 0;
    entry.th32ProcessID = id;
    entry.th32DefaultHeapID = 0;
    entry.th32ModuleID = 0;
    entry.cntThreads = 0;
    // The parent is in /proc/PID/stat, a second and dearer read per process.
    entry.th32ParentProcessID = 0;
    entry.pcPriClassBase = 0;
    entry.dwFlags = 0;
    return true;
  }
  return false;
}

}  // namespace kelvaron::platform::posix
