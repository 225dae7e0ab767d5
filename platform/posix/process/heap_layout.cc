/*
 * Finds a heap by its start address with a binary search, which relies on the ascending order.
 */
#include "platform/posix/process/heap_layout.h"

#include <algorithm>

namespace kelvaron::platform::posix {

const HeapMapping* HeapLayout::Find(ULONG_PTR start) const {
  auto found =
      std::lower_bound(heaps.begin(), heaps.end(), start,
                       [](const HeapMapping& heap, ULONG_PTR value) { return heap.start < value; });
  // An address inside a heap lands on a later one and gives nullptr.
  if (found == heaps.end() || found->start != start) return nullptr;
  return &*found;
}

}  // namespace kelvaron::platform::posix
