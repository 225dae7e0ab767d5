// A settings store holding the pass-phrase setting in memory.
#pragma once

#include <optional>
#include <string>

#include "platform/settings_store.h"

namespace kelvaron::fakes {

using namespace kelvaron::platform;

class FakeSettings : public SettingsStore {
 public:
  std::optional<std::string> value;
  // When set, every read gives this state instead of value (Unusable for a
  // value of another type, Unreadable for access denied) and no text.
  std::optional<SettingState> failure;
  int reads = 0;

  SettingState ReadPassPhraseSetting(char* buffer, DWORD bufferSize) override;
  HRESULT WritePassPhraseSetting(LPCSTR text) override;
  HRESULT RemovePassPhraseSetting() override;
};

}  // namespace kelvaron::fakes
