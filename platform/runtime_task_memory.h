// Task memory of the automation runtime in force on the target: ole32's on
// Windows, the Linux runtime's on Linux.
#pragma once

#include "platform/automation/runtime_services.h"
#include "platform/task_memory.h"

namespace kelvaron::platform {

class RuntimeTaskMemory final : public TaskMemory {
 public:
  void* CoTaskMemAlloc(SIZE_T size) override { return platform::CoTaskMemAlloc(size); }
  void* CoTaskMemRealloc(void* block, SIZE_T size) override {
    return platform::CoTaskMemRealloc(block, size);
  }
  void CoTaskMemFree(void* block) override { platform::CoTaskMemFree(block); }
};

}  // namespace kelvaron::platform
