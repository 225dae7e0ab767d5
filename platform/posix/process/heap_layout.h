// The heaps of one process, as read from its memory map: the program break
// ("[heap]") and the anonymous private writable mappings, each one heap.
#pragma once

#include <vector>

#include "platform/types.h"

namespace kelvaron::platform::posix {

struct HeapMapping {
  ULONG_PTR start;
  SIZE_T size;
  // Bytes that the process has touched: resident or swapped out, at most size.
  SIZE_T touched;
  // The mapping is the program break, the heap that malloc starts with.
  bool programBreak;
};

struct HeapLayout {
  // Ascending by start, no two with the same start.
  std::vector<HeapMapping> heaps;

  // The heap that starts at start, or nullptr.
  const HeapMapping* Find(ULONG_PTR start) const;
};

}  // namespace kelvaron::platform::posix
