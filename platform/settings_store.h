// Where the component's one setting, SilentModePassPhrase, is kept: a string
// value under HKEY_LOCAL_MACHINE\SOFTWARE\Kelvaron\Programs, in both
// registry views of a 64-bit Windows (platform/both_views_settings_store.h).
#pragma once

#include "platform/types.h"

namespace kelvaron::platform {

enum class SettingState {
  kAbsent,       // no value (or no key)
  kPresent,      // a string value, copied into the caller's buffer
  kUnusable,     // a value of another type, or one too long for the buffer
  kUnreadable,   // a key or value that cannot be read (access denied, a failing store)
  kViewsDiffer,  // two registry views that hold different strings
};

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual SettingState ReadPassPhraseSetting(char* buffer, DWORD bufferSize) = 0;
  // Result codes: S_OK, or the store's failure.
  virtual HRESULT WritePassPhraseSetting(LPCSTR value) = 0;
  // S_OK also when there was no value.
  virtual HRESULT RemovePassPhraseSetting() = 0;
};

}  // namespace kelvaron::platform
