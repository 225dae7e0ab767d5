// What an OpenProcess handle owns: the descriptor of that process.
#pragma once

#include <utility>

#include "platform/posix/kernel_object.h"
#include "platform/posix/unique_fd.h"

namespace kelvaron::platform::posix {

class ProcessHandle final : public KernelObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::kProcess;

  explicit ProcessHandle(UniqueFd descriptor)
      : KernelObject(kKind), descriptor_(std::move(descriptor)) {}

  int descriptor() const { return descriptor_.get(); }

 private:
  UniqueFd descriptor_;
};

}  // namespace kelvaron::platform::posix
