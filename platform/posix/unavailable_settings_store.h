// The settings store on Linux, which has no registry yet: there is never a
// stored value, and storing one is not implemented.
#pragma once

#include "platform/settings_store.h"

namespace kelvaron::platform::posix {

class UnavailableSettingsStore final : public SettingsStore {
 public:
  SettingState ReadPassPhraseSetting(char* buffer, DWORD bufferSize) override;
  HRESULT WritePassPhraseSetting(LPCSTR value) override;
  HRESULT RemovePassPhraseSetting() override;
};

}  // namespace kelvaron::platform::posix
