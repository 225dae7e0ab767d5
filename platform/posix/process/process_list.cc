#include "platform/posix/process/process_list.h"

#include <cerrno>
#include <utility>

#include "platform/posix/process/process_errors.h"

namespace kelvaron::platform::posix {

std::unique_ptr<ProcessList> ProcessList::Take(std::shared_ptr<ProcFiles> files, int& error) {
  std::vector<DWORD> ids;
  ids.reserve(512);
  if (!files->ListIds(ids)) {
    error = errno;
    return nullptr;
  }
  return std::make_unique<ProcessList>(std::move(files), std::move(ids));
}

ProcessList::ProcessList(std::shared_ptr<ProcFiles> files, std::vector<DWORD> ids)
    : files_(std::move(files)), ids_(std::move(ids)) {}

bool ProcessList::First(PROCESSENTRY32& entry) {
  std::lock_guard lock(mutex_);
  next_ = 0;
  return DeliverNext(entry);
}

bool ProcessList::Next(PROCESSENTRY32& entry) {
  std::lock_guard lock(mutex_);
  return DeliverNext(entry);
}

int ProcessList::Error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

bool ProcessList::DeliverNext(PROCESSENTRY32& entry) {
  error_ = 0;
  while (next_ < ids_.size()) {
    DWORD id = ids_[next_];
    int failure = files_->ReadName(id, entry.szExeFile);
    // A process that ended since the listing is passed over.
    if (SaysProcessIsGone(failure)) {
      ++next_;
      continue;
    }
    if (failure != 0) {
      // The entry stays next: the walk does not step past what it could not
      // read.
      error_ = failure;
      return false;
    }
    ++next_;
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
