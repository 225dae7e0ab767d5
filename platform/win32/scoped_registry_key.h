// An open registry key, closed on every path.
#pragma once

#include <windows.h>

namespace kelvaron::platform {

class ScopedRegistryKey {
 public:
  ScopedRegistryKey() = default;
  ~ScopedRegistryKey() { Close(); }
  ScopedRegistryKey(const ScopedRegistryKey&) = delete;
  ScopedRegistryKey& operator=(const ScopedRegistryKey&) = delete;

  ::HKEY get() const { return key_; }
  // Where an opening call puts its key; a key held before is closed first.
  ::HKEY* receive() {
    Close();
    return &key_;
  }

 private:
  void Close() {
    // Closing a key that we opened fails only for a fault of ours.
    if (key_ != nullptr) static_cast<void>(::RegCloseKey(key_));
    key_ = nullptr;
  }

  ::HKEY key_ = nullptr;
};

}  // namespace kelvaron::platform
