// The blocks of one heap as the heap walk gives them: the bytes the process
// has touched as one block in use, the rest of the mapping as one free block.
// A block of no bytes is left out.
#pragma once

#include <cstddef>

#include "platform/posix/process/heap_layout.h"

namespace kelvaron::platform::posix {

struct HeapBlock {
  ULONG_PTR address;
  SIZE_T size;
  DWORD flags;  // LF32_FIXED in use, LF32_FREE free
};

struct HeapBlocks {
  HeapBlock blocks[2];
  std::size_t count;
};

HeapBlocks BlocksOf(const HeapMapping& heap);

}  // namespace kelvaron::platform::posix
