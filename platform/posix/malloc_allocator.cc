/*
 * Forwards to malloc and free, raising a request for 0 bytes to 1.
 */
#include "platform/posix/malloc_allocator.h"

#include <cstdlib>

namespace kelvaron::platform::posix {

void* MallocAllocator::Allocate(SIZE_T size) { return std::malloc(size != 0 ? size : 1); }

void MallocAllocator::Free(void* block) { std::free(block); }

}  // namespace kelvaron::platform::posix
