// The open keys of the registry services: each handle names one key's row
// until it is closed. A handle outlives its key: once the key is deleted, the
// calls on it find its row gone. Safe to use from several threads.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/posix/registry/schema.h"
#include "platform/types.h"

namespace kelvaron::platform::posix::registry {

class RegistryHandles {
 public:
  // A new handle for key: never nullptr, never a predefined root key and
  // never one in use. Throws std::bad_alloc when memory is short.
  void* Open(KeyId key);
  // The key behind handle, or none for a handle that this table did not give
  // or that was closed.
  std::optional<KeyId> Find(void* handle) const;
  // False when handle names nothing.
  bool Close(void* handle);
  std::size_t Size() const;

 private:
  // Handle values are multiples of 4 from 4 on, as on the platform; the root
  // keys' values (0x80000000 on, widened as a LONG) lie far above them.
  static constexpr std::uintptr_t kStep = 4;
  static constexpr std::uintptr_t kLimit = 0x80000000u;

  mutable std::mutex mutex_;
  std::unordered_map<std::uintptr_t, KeyId> keys_;
  std::uintptr_t next_ = kStep;
};

}  // namespace kelvaron::platform::posix::registry
