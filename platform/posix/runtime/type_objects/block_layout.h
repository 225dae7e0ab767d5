// Plans one allocation that holds several parts, each aligned for its type,
// so that a description and everything it points at are freed together.
#pragma once

#include <cstddef>

namespace kelvaron::runtime {

class BlockLayout {
 public:
  // The offset of a new part of count T's.
  template <typename T>
  std::size_t Add(std::size_t count) {
    std::size_t offset = (size_ + alignof(T) - 1) / alignof(T) * alignof(T);
    size_ = offset + sizeof(T) * count;
    return offset;
  }
  std::size_t Size() const { return size_; }

 private:
  std::size_t size_ = 0;
};

template <typename T>
T* PartAt(void* block, std::size_t offset) {
  return reinterpret_cast<T*>(static_cast<char*>(block) + offset);
}

}  // namespace kelvaron::runtime
