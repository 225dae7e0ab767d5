/*
 * Allocations and resizes share one request counter, and live_ maps each outstanding block to its
 * size. Blocks the code under test leaked are freed by the destructor, so read Outstanding before
 * then.
 */
#include "tests/fakes/failing_task_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kelvaron::fakes {

FailingTaskMemory::~FailingTaskMemory() {
  for (const auto& [block, size] : live_) std::free(block);
}

bool FailingTaskMemory::Fails() {
  ++requests;
  return failAt != 0 && requests == failAt;
}

void* FailingTaskMemory::CoTaskMemAlloc(SIZE_T size) {
  if (Fails()) return nullptr;
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) return nullptr;
  live_[block] = size;
  grantedSizes.push_back(size);
  return block;
}

void* FailingTaskMemory::CoTaskMemRealloc(void* block, SIZE_T size) {
  // Delegates before Fails runs, so the request is counted once.
  if (block == nullptr) return CoTaskMemAlloc(size);
  EXPECT_EQ(live_.count(block), 1u) << "resized a block this task memory did not hand out";
  if (Fails()) return nullptr;
  void* grown = std::realloc(block, size == 0 ? 1 : size);
  // A failed resize leaves the old block valid and still in live_, so the caller must still free
  // it.
  if (grown == nullptr) return nullptr;
  live_.erase(block);
  live_[grown] = size;
  grantedSizes.push_back(size);
  return grown;
}

void FailingTaskMemory::CoTaskMemFree(void* block) {
  if (block == nullptr) return;
  EXPECT_EQ(live_.erase(block), 1u) << "freed a block this task memory did not hand out";
  std::free(block);
}

}  // namespace kelvaron::fakes
