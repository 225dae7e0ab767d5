// The component's setting kept once in each registry view. On a 64-bit
// Windows the key HKEY_LOCAL_MACHINE\SOFTWARE\Kelvaron\Programs is one key
// in the 64-bit view and another (under SOFTWARE\WOW6432Node) in the 32-bit
// view, and each DLL reads its own view unless it names the other. A setting
// that one view lacks would let the other bitness fall back to the shipped
// phrase, which anyone can read; so the setting is written into both views
// and read from both. Where the registry has one view (32-bit Windows, our
// Linux store), both names reach the same key and nothing changes. Needs
// only the basic types, so that Windows tests can include it beside the
// Windows headers.
#pragma once

#include "platform/registry_services.h"
#include "platform/registry_settings_store.h"
#include "platform/settings_store.h"

namespace kelvaron::platform {

class BothViewsSettingsStore final : public SettingsStore {
 public:
  // The most bytes of a text, its NUL included, that a read compares.
  static constexpr DWORD kLongestSetting = 512;

  // registry and root stay open, and subkey stays valid, as long as the
  // store is used.
  BothViewsSettingsStore(RegistryServices& registry, HKEY root, const char* subkey);

  // A value in one view only holds for both. Present in both, the same text
  // is Present and different texts are ViewsDiffer. Unreadable in either
  // view is Unreadable, and otherwise Unusable in either is Unusable: a view
  // that cannot be read or used may hold anything. Only Present leaves text
  // in buffer; otherwise it is "". Of a buffer larger than
  // kLongestSetting bytes only that many are used: a longer text is
  // Unusable.
  SettingState ReadPassPhraseSetting(char* buffer, DWORD bufferSize) override;
  // The 64-bit view first, then the 32-bit one. A failure in the first
  // changes nothing; a failure in the second leaves the first changed, and
  // is given all the same: the change was not made where it must be.
  HRESULT WritePassPhraseSetting(LPCSTR value) override;
  HRESULT RemovePassPhraseSetting() override;

 private:
  RegistrySettingsStore view64_;
  RegistrySettingsStore view32_;
};

}  // namespace kelvaron::platform
