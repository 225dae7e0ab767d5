// The processes of one snapshot: their ids, listed once when the snapshot is
// taken, and a walk over them that reads each name only when it delivers that
// entry. A process that ended since the listing is passed over; any other
// failure to read a name ends the walk with that failure, so that a walk
// never delivers part of the list as if it were the whole.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/posix/process/proc_files.h"
#include "platform/process_services.h"

namespace kelvaron::platform::posix {

class ProcessList {
 public:
  // Lists the processes now, reading through files; nullptr when /proc
  // cannot be read, with the errno value in error. Throws std::bad_alloc
  // when memory is short.
  static std::unique_ptr<ProcessList> Take(std::shared_ptr<ProcFiles> files, int& error);

  // A walk over ids (ascending) whose names are read through files.
  ProcessList(std::shared_ptr<ProcFiles> files, std::vector<DWORD> ids);

  // Fill entry with the first (next) process that is still there; false at
  // the end or on a failure, which error() then tells.
  bool First(PROCESSENTRY32& entry);
  bool Next(PROCESSENTRY32& entry);

  // Why the last First or Next gave false: 0 at the end of the list, else
  // the errno value of the failed read.
  int Error() const;

 private:
  bool DeliverNext(PROCESSENTRY32& entry);

  mutable std::mutex mutex_;
  const std::shared_ptr<ProcFiles> files_;
  const std::vector<DWORD> ids_;
  std::size_t next_ = 0;
  int error_ = 0;
};

}  // namespace kelvaron::platform::posix
