// What an OpenProcess handle owns: the descriptor of that process, the id it
// was opened by, and whether it was opened to end the process.
#pragma once

#include <utility>

#include "platform/posix/common/unique_fd.h"
#include "platform/posix/process/kernel_object.h"

namespace kelvaron::platform::posix {

class ProcessHandle final : public KernelObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::kProcess;

  ProcessHandle(UniqueFd descriptor, DWORD id, bool forEnding)
      : KernelObject(kKind), descriptor_(std::move(descriptor)), id_(id), forEnding_(forEnding) {}

  int Descriptor() const { return descriptor_.Get(); }
  DWORD Id() const { return id_; }
  // Opened with PROCESS_TERMINATE.
  bool ForEnding() const { return forEnding_; }

 private:
  UniqueFd descriptor_;
  const DWORD id_;
  const bool forEnding_;
};

}  // namespace kelvaron::platform::posix
