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
  bool wrongType = false;
  int reads = 0;

  SettingState ReadPassPhraseSetting(char* buffer, DWORD bufferSize) override;
  HRESULT WritePassPhraseSetting(LPCSTR text) override;
  HRESULT RemovePassPhraseSetting() override;
};

}  // namespace kelvaron::fakes
