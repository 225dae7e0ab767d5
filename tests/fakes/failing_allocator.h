// An allocator that fails on chosen allocations (numbered from 1) and counts
// the blocks still outstanding, so that tests see every failure path and
// every leak. Threads of one test may allocate at the same time.
#pragma once

#include <mutex>
#include <set>

#include "platform/allocator.h"

namespace kelvaron::fakes {

using namespace kelvaron::platform;

class FailingAllocator : public Allocator {
 public:
  // Fails the allocation with this number (0: none fails).
  int failAt = 0;
  // With failAt, every later allocation fails too.
  bool failFromThenOn = false;
  int allocations = 0;

  int Outstanding() const {
    std::lock_guard<std::mutex> hold(lock_);
    return static_cast<int>(live_.size());
  }

  void* Allocate(SIZE_T size) override;
  void Free(void* block) override;

 private:
  mutable std::mutex lock_;
  std::set<void*> live_;
};

}  // namespace kelvaron::fakes
