// The handles that the process services hand out, each owning one kernel
// object until CloseHandle. Safe to use from several threads: a caller keeps
// the object it found alive while it works on it, even if another thread
// closes the handle meanwhile.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/posix/process/kernel_object.h"
#include "platform/types.h"

namespace kelvaron::platform::posix {

class HandleTable {
 public:
  // A new handle owning object: never nullptr nor INVALID_HANDLE_VALUE, and
  // never one that is in use. Throws std::bad_alloc when memory is short.
  HANDLE Insert(std::shared_ptr<KernelObject> object);

  // The object behind handle when it is a T, else nullptr.
  template <typename T>
  std::shared_ptr<T> Find(HANDLE handle) const {
    return std::static_pointer_cast<T>(FindOfKind(handle, T::kKind));
  }

  // Drops handle and destroys its object once no caller uses it any more;
  // false when handle names nothing.
  bool Close(HANDLE handle);

  // Calls visit(object) for each object under the table's lock until it
  // gives true. visit must not call back into the table.
  template <typename Visit>
  void VisitUntil(Visit visit) const {
    std::lock_guard lock(mutex_);
    for (const auto& [value, object] : objects_) {
      if (visit(*object)) return;
    }
  }

  std::size_t Size() const;

 private:
  std::shared_ptr<KernelObject> FindOfKind(HANDLE handle, ObjectKind kind) const;

  // Handle values are multiples of 4 from 4 on, as on Windows, so that 0 and
  // ~0 never occur.
  static constexpr std::uintptr_t kStep = 4;

  mutable std::mutex mutex_;
  std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> objects_;
  std::uintptr_t next_ = kStep;
};

}  // namespace kelvaron::platform::posix
