// The memory that the system's own code allocates (records, converted text),
// behind an interface so that tests can make the k-th allocation fail.
#pragma once

#include <new>
#include <utility>

#include "platform/types.h"

namespace kelvaron::platform {

class Allocator {
 public:
  virtual ~Allocator() = default;
  // Storage of size bytes suitably aligned for any object, or nullptr.
  virtual void* Allocate(SIZE_T size) = 0;
  virtual void Free(void* block) = 0;
};

Allocator& Memory();

// Makes a T in memory from Memory(), or gives nullptr when there is none.
template <typename T, typename... Args>
T* MakeObject(Args&&... args) {
  void* block = Memory().Allocate(sizeof(T));
  if (block == nullptr) return nullptr;
  return new (block) T(std::forward<Args>(args)...);
}

template <typename T>
void DestroyObject(T* object) {
  if (object == nullptr) return;
  object->~T();
  Memory().Free(object);
}

}  // namespace kelvaron::platform
