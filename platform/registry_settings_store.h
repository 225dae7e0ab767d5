// The component's setting in the registry: the REG_SZ value
// SilentModePassPhrase of one key, in one registry view. The system's store
// (platform/both_views_settings_store.h) keeps it under
// HKEY_LOCAL_MACHINE\SOFTWARE\Kelvaron\Programs in each view; tests give
// a registry or a key of their own. The same code serves both
// targets. Needs only the basic types, so that Windows tests can include it
// beside the Windows headers.
#pragma once

#include "platform/registry_services.h"
#include "platform/settings_store.h"

namespace kelvaron::platform {

class RegistrySettingsStore final : public SettingsStore {
 public:
  // registry and root stay open, and subkey stays valid, as long as the
  // store is used. view is added to the access of every key that the store
  // opens: KEY_WOW64_64KEY or KEY_WOW64_32KEY for that view of a 64-bit
  // Windows (where the registry has one view, the flag changes nothing), 0
  // for the caller's own view.
  RegistrySettingsStore(RegistryServices& registry, HKEY root, const char* subkey, REGSAM view = 0)
      : registry_(registry), root_(root), subkey_(subkey), view_(view) {}

  // Absent when the key or the value is missing; Unusable for a value that is
  // no REG_SZ or one that does not fit in buffer with its NUL; Unreadable
  // when the key cannot be opened (access denied, say) or the value cannot
  // be read. Only Present leaves text in buffer; otherwise it is "".
  SettingState ReadPassPhraseSetting(char* buffer, DWORD bufferSize) override;
  // Makes the key when it is missing.
  HRESULT WritePassPhraseSetting(LPCSTR value) override;
  HRESULT RemovePassPhraseSetting() override;

 private:
  RegistryServices& registry_;
  HKEY root_;
  const char* subkey_;
  REGSAM view_;
};

}  // namespace kelvaron::platform
