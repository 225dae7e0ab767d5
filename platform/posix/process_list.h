// The processes of one snapshot: their ids, listed once when the snapshot is
// taken, and a walk over them that reads each name only when it delivers that
// entry, so that a walk stopping at its first match reads no further names.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/posix/unique_fd.h"
#include "platform/process_services.h"

namespace kelvaron::platform::posix {

class ProcessList {
 public:
  // Lists /proc now; nullptr when it cannot be read. Throws std::bad_alloc
  // when memory is short.
  static std::unique_ptr<ProcessList> Take();

  // A walk over ids (ascending), reading names relative to proc, the open
  // /proc directory.
  ProcessList(UniqueFd proc, std::vector<DWORD> ids);

  // Fill entry with the first (next) process that is still there; false at
  // the end.
  bool First(PROCESSENTRY32& entry);
  bool Next(PROCESSENTRY32& entry);

 private:
  bool DeliverNext(PROCESSENTRY32& entry);

  std::mutex mutex_;
  UniqueFd proc_;
  std::vector<DWORD> ids_;
  std::size_t next_ = 0;
};

}  // namespace kelvaron::platform::posix
