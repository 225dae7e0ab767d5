// A block of task memory that this code owns until it hands it on.
#pragma once

#include "platform/services.h"

namespace kelvaron::registration {

template <typename T>
class TaskBlock {
 public:
  explicit TaskBlock(T* block = nullptr) : block_(block) {}
  ~TaskBlock() { platform::Tasks().CoTaskMemFree(block_); }
  TaskBlock(const TaskBlock&) = delete;
  TaskBlock& operator=(const TaskBlock&) = delete;

  T* Get() const { return block_; }
  // Takes a block in place of the one held, which is freed.
  void Reset(T* block) {
    platform::Tasks().CoTaskMemFree(block_);
    block_ = block;
  }
  T* Release() {
    T* block = block_;
    block_ = nullptr;
    return block;
  }

 private:
  T* block_;
};

// count elements of T in new task memory, or nullptr.
template <typename T>
T* AllocateTask(platform::SIZE_T count) {
  return static_cast<T*>(platform::Tasks().CoTaskMemAlloc(count * sizeof(T)));
}

}  // namespace kelvaron::registration
