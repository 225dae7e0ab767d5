// A block of task memory that this code owns until it hands it on.
#pragma once

#include "platform/services.h"
#include "platform/unique_resource.h"

namespace kelvaron::registration {

struct FreeTaskMemory {
  void operator()(void* block) const { platform::Tasks().CoTaskMemFree(block); }
};

template <typename T>
using TaskBlock = platform::UniqueResource<T*, FreeTaskMemory>;

// count elements of T in new task memory, or nullptr.
template <typename T>
T* AllocateTask(platform::SIZE_T count) {
  return static_cast<T*>(platform::Tasks().CoTaskMemAlloc(count * sizeof(T)));
}

}  // namespace kelvaron::registration
