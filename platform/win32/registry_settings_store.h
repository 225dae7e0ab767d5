// The component's setting in the Windows registry: the REG_SZ value
// SilentModePassPhrase of one key. The system's store uses the key
// HKEY_LOCAL_MACHINE\SOFTWARE\Kelvaron\Programs; tests give a key of their own.
#pragma once

#include <windows.h>

#include "platform/settings_store.h"

namespace kelvaron::platform {

class RegistrySettingsStore final : public SettingsStore {
 public:
  // root stays open, and subkey stays valid, as long as the store is used.
  RegistrySettingsStore(::HKEY root, const char* subkey) : root_(root), subkey_(subkey) {}

  // Absent when the key or the value is missing; Unusable for a value that is
  // no REG_SZ, one that does not fit in buffer with its NUL, or a key that
  // cannot be read. Only Present leaves text in buffer; otherwise it is "".
  SettingState ReadPassPhraseSetting(char* buffer, DWORD bufferSize) override;
  // Makes the key when it is missing.
  HRESULT WritePassPhraseSetting(LPCSTR value) override;
  HRESULT RemovePassPhraseSetting() override;

 private:
  ::HKEY root_;
  const char* subkey_;
};

}  // namespace kelvaron::platform
