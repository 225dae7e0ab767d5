// An open key of a RegistryServices, closed on every path.
#pragma once

#include "platform/registry_services.h"

namespace kelvaron::platform {

class ScopedKey {
 public:
  explicit ScopedKey(RegistryServices& registry) : registry_(registry) {}
  ~ScopedKey() { Close(); }
  ScopedKey(const ScopedKey&) = delete;
  ScopedKey& operator=(const ScopedKey&) = delete;

  HKEY get() const { return key_; }
  // Where an opening call puts its key; a key held before is closed first.
  PHKEY receive() {
    Close();
    return &key_;
  }

 private:
  void Close() {
    // Closing a key that we opened fails only for a fault of ours; closing a
    // root key does nothing.
    if (key_ != nullptr) static_cast<void>(registry_.RegCloseKey(key_));
    key_ = nullptr;
  }

  RegistryServices& registry_;
  HKEY key_ = nullptr;
};

}  // namespace kelvaron::platform
