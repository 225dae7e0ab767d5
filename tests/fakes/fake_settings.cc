#include "tests/fakes/fake_settings.h"

#include <cstring>
#include <string>

namespace kelvaron::fakes {

SettingState FakeSettings::ReadPassPhraseSetting(char* buffer, DWORD bufferSize) {
  ++reads;
  if (bufferSize > 0) buffer[0] = '\0';
  if (failure) return *failure;
  if (!value) return SettingState::kAbsent;
  const std::string& text = *value;
  if (text.size() + 1 > bufferSize) return SettingState::kUnusable;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return SettingState::kPresent;
}

HRESULT FakeSettings::WritePassPhraseSetting(LPCSTR text) {
  value = text;
  failure.reset();
  return 0;
}

HRESULT FakeSettings::RemovePassPhraseSetting() {
  value.reset();
  return 0;
}

}  // namespace kelvaron::fakes
