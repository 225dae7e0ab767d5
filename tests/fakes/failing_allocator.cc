/*
 * Allocate numbers each request under the lock and records the blocks it grants in live_, from
 * which Free removes them.
 */
#include "tests/fakes/failing_allocator.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kelvaron::fakes {

void* FailingAllocator::Allocate(SIZE_T size) {
  std::lock_guard<std::mutex> hold(lock_);
  ++allocations;
  if (failAt != 0 && (allocations == failAt || (failFromThenOn && allocations > failAt))) {
    return nullptr;
  }
  // malloc(0) may return null, which would look like a failure.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block != nullptr) live_.insert(block);
  return block;
}

void FailingAllocator::Free(void* block) {
  if (block == nullptr) return;
  std::lock_guard<std::mutex> hold(lock_);
  EXPECT_EQ(live_.erase(block), 1u) << "freed a block this allocator did not hand out";
  std::free(block);
}

}  // namespace kelvaron::fakes
