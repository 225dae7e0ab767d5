// Task memory: blocks that any module of the process may free, as the
// automation runtime hands them out (ole32 on Windows, our runtime on Linux).
// Behind an interface so that tests can make a chosen allocation fail.
#pragma once

#include "platform/types.h"

namespace kelvaron::platform {

class TaskMemory {
 public:
  virtual ~TaskMemory() = default;
  // A block of size bytes (a valid block also for 0), or nullptr.
  virtual void* CoTaskMemAlloc(SIZE_T size) = 0;
  // Resizes block, keeping its bytes; nullptr block allocates. nullptr when
  // memory is short, the block then unchanged.
  virtual void* CoTaskMemRealloc(void* block, SIZE_T size) = 0;
  // nullptr is ignored.
  virtual void CoTaskMemFree(void* block) = 0;
};

}  // namespace kelvaron::platform
