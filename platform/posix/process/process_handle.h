// What an OpenProcess handle owns: the descriptor of that process, and the id
// it was opened by.
#pragma once

#include <utility>

#include "platform/posix/common/unique_fd.h"
#include "platform/posix/process/kernel_object.h"

namespace kelvaron::platform::posix {

class ProcessHandle final : public KernelObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::kProcess;

  ProcessHandle(UniqueFd descriptor, DWORD id)
      : KernelObject(kKind), descriptor_(std::move(descriptor)), id_(id) {}

  int Descriptor() const { return descriptor_.Get(); }
  DWORD Id() const { return id_; }

 private:
  UniqueFd descriptor_;
  const DWORD id_;
};

}  // namespace kelvaron::platform::posix
