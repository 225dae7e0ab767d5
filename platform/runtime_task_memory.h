// Task memory of the automation runtime in force on the target: ole32's on
// Windows, the Linux runtime's on Linux.
#pragma once

#include "platform/task_memory.h"

namespace kelvaron::platform {

class RuntimeTaskMemory final : public TaskMemory {
 public:
  void* CoTaskMemAlloc(SIZE_T size) override;
  void* CoTaskMemRealloc(void* block, SIZE_T size) override;
  void CoTaskMemFree(void* block) override;
};

}  // namespace kelvaron::platform
