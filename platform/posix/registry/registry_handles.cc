/*
 * Hands out handles as numbers kept in a map, with one mutex held for the whole of each call. The
 * numbers come from a counter that moves on after each use, so a closed handle's value returns
 * only once the counter has come round.
 */
#include "platform/posix/registry/registry_handles.h"

#include <new>

namespace kelvaron::platform::posix::registry {

void* RegistryHandles::Open(KeyId key) {
  std::lock_guard lock(mutex_);
  // Every value below the limit in use would take 2^29 open keys.
  if (keys_.size() >= kLimit / kStep - 1) throw std::bad_alloc();
  // The size test leaves at least one value from 4 to 0x7FFFFFFC free, so this search ends.
  while (keys_.count(next_) != 0) {
    // Wraps to kStep and not to 0, which would be nullptr.
    next_ = next_ + kStep < kLimit ? next_ + kStep : kStep;
  }
  const std::uintptr_t value = next_;
  keys_.emplace(value, key);
  next_ = next_ + kStep < kLimit ? next_ + kStep : kStep;
  return reinterpret_cast<void*>(value);
}

std::optional<KeyId> RegistryHandles::Find(void* handle) const {
  std::lock_guard lock(mutex_);
  const auto found = keys_.find(reinterpret_cast<std::uintptr_t>(handle));
  if (found == keys_.end()) return std::nullopt;
  return found->second;
}

bool RegistryHandles::Close(void* handle) {
  std::lock_guard lock(mutex_);
  return keys_.erase(reinterpret_cast<std::uintptr_t>(handle)) != 0;
}

std::size_t RegistryHandles::Size() const {
  std::lock_guard lock(mutex_);
  return keys_.size();
}

}  // namespace kelvaron::platform::posix::registry
