/*
 * Turns one heap mapping into at most two adjoining blocks, the part in use first.
 */
#include "platform/posix/process/heap_blocks.h"

#include "platform/constants.h"

namespace kelvaron::platform::posix {

HeapBlocks BlocksOf(const HeapMapping& heap) {
  HeapBlocks result{};
  // Capped at size, so that size - used cannot wrap below zero.
  SIZE_T used = heap.touched < heap.size ? heap.touched : heap.size;
  if (used > 0) result.blocks[result.count++] = {heap.start, used, LF32_FIXED};
  if (heap.size > used) {
    result.blocks[result.count++] = {heap.start + used, heap.size - used, LF32_FREE};
  }
  return result;
}

}  // namespace kelvaron::platform::posix
