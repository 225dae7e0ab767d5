// The processes of one snapshot: their ids, listed once when the snapshot is
// taken, and a walk over them that reads each name only when it delivers that
// entry, so that a walk stopping at its first match reads no further names.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/posix/proc_files.h"
#include "platform/process_services.h"

namespace kelvaron::platform::posix {

class ProcessList {
 public:
  // Lists the processes now, reading through files; nullptr when /proc
  // cannot be read. Throws std::bad_alloc when memory is short.
  static std::unique_ptr<ProcessList> Take(std::shared_ptr<ProcFiles> files);

  // A walk over ids (ascending) whose names are read through files.
  ProcessList(std::shared_ptr<ProcFiles> files, std::vector<DWORD> ids);

  // Fill entry with the first (next) process that is still there; false at
  // the end.
  bool First(PROCESSENTRY32& entry);
  bool Next(PROCESSENTRY32& entry);

 private:
  bool DeliverNext(PROCESSENTRY32& entry);

  std::mutex mutex_;
  const std::shared_ptr<ProcFiles> files_;
  const std::vector<DWORD> ids_;
  std::size_t next_ = 0;
};

}  // namespace kelvaron::platform::posix
