// The system's own memory on Windows: blocks of the process heap.
#pragma once

#include "platform/allocator.h"

namespace kelvaron::platform {

class ProcessHeapAllocator final : public Allocator {
 public:
  void* Allocate(SIZE_T size) override;
  void Free(void* block) override;
};

}  // namespace kelvaron::platform
