// The reference count of a runtime object: thread-safe, starting at one for
// the reference that its maker hands out.
#pragma once

#include <atomic>

#include "platform/types.h"

namespace kelvaron::runtime {

class RefCount {
 public:
  platform::ULONG Add() { return count_.fetch_add(1, std::memory_order_relaxed) + 1; }
  // The count left; the object is to be freed when it is 0.
  platform::ULONG Drop() { return count_.fetch_sub(1, std::memory_order_acq_rel) - 1; }

 private:
  std::atomic<platform::ULONG> count_{1};
};

}  // namespace kelvaron::runtime
