// The system's own memory on Linux: the C library's heap.
#pragma once

#include "platform/allocator.h"

namespace kelvaron::platform::posix {

class MallocAllocator final : public Allocator {
 public:
  // A request for 0 bytes still gives a block, so that nullptr always means
  // that memory is short.
  void* Allocate(SIZE_T size) override;
  void Free(void* block) override;
};

}  // namespace kelvaron::platform::posix
