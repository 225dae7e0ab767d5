/*
 * Maps handle values to shared kernel objects, with mutex_ guarding the map and the next value to
 * give out. Insert takes ownership, FindOfKind lends out a share and Close drops the table's
 * share.
 */
#include "platform/posix/process/handle_table.h"

#include <utility>

namespace kelvaron::platform::posix {

HANDLE HandleTable::Insert(std::shared_ptr<KernelObject> object) {
  std::lock_guard lock(mutex_);
  // After the counter wraps, values may still be in use, so taken ones are skipped, and so is
  // zero.
  while (objects_.contains(next_)) {
    next_ += kStep;
    if (next_ == 0) next_ = kStep;
  }
  std::uintptr_t value = next_;
  objects_.emplace(value, std::move(object));
  next_ += kStep;
  if (next_ == 0) next_ = kStep;
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> HandleTable::FindOfKind(HANDLE handle, ObjectKind kind) const {
  std::lock_guard lock(mutex_);
  auto found = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
  if (found == objects_.end() || found->second->Kind() != kind) return nullptr;
  // The returned copy keeps the object alive even if another thread closes the handle meanwhile.
  return found->second;
}

bool HandleTable::Close(HANDLE handle) {
  std::shared_ptr<KernelObject> closing;
  {
    std::lock_guard lock(mutex_);
    auto found = objects_.find(reinterpret_cast<std::uintptr_t>(handle));
    if (found == objects_.end()) return false;
    closing = std::move(found->second);
    objects_.erase(found);
  }
  // The object's descriptors close here, outside the lock.
  closing.reset();
  return true;
}

std::size_t HandleTable::Size() const {
  std::lock_guard lock(mutex_);
  return objects_.size();
}

}  // namespace kelvaron::platform::posix
