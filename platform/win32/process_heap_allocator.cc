#include "platform/win32/process_heap_allocator.h"

#include <windows.h>

#include <cstddef>

namespace kelvaron::platform {

// The heap's blocks are aligned for every fundamental type.
static_assert(MEMORY_ALLOCATION_ALIGNMENT >= alignof(std::max_align_t));

void* ProcessHeapAllocator::Allocate(SIZE_T size) {
  return ::HeapAlloc(::GetProcessHeap(), 0, size);
}

void ProcessHeapAllocator::Free(void* block) {
  if (block == nullptr) return;
  // A block of ours is always freed; a failure here would be a fault of ours
  // that no caller could mend.
  static_cast<void>(::HeapFree(::GetProcessHeap(), 0, block));
}

}  // namespace kelvaron::platform
