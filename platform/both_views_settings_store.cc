#include "platform/both_views_settings_store.h"

#include <cstring>

#include "platform/constants.h"

namespace kelvaron::platform {
namespace {

SettingState Combined(SettingState first, SettingState second, bool sameText) {
  using enum SettingState;
  if (first == kUnreadable || second == kUnreadable) return kUnreadable;
  if (first == kViewsDiffer || second == kViewsDiffer) return kViewsDiffer;
  if (first == kUnusable || second == kUnusable) return kUnusable;
  if (first == kPresent && second == kPresent) return sameText ? kPresent : kViewsDiffer;
  return first == kPresent || second == kPresent ? kPresent : kAbsent;
}

}  // namespace

BothViewsSettingsStore::BothViewsSettingsStore(RegistryServices& registry, HKEY root,
                                               const char* subkey)
    : view64_(registry, root, subkey, KEY_WOW64_64KEY),
      view32_(registry, root, subkey, KEY_WOW64_32KEY) {}

SettingState BothViewsSettingsStore::ReadPassPhraseSetting(char* buffer, DWORD bufferSize) {
  if (buffer == nullptr || bufferSize == 0) {
    // No text can be read: the states alone tell.
    return Combined(view64_.ReadPassPhraseSetting(nullptr, 0),
                    view32_.ReadPassPhraseSetting(nullptr, 0), true);
  }
  buffer[0] = '\0';
  // Both views are read with the same room, so that a text too long for one
  // is too long for the other.
  const DWORD size = bufferSize < kLongestSetting ? bufferSize : kLongestSetting;
  char other[kLongestSetting];
  const SettingState first = view64_.ReadPassPhraseSetting(buffer, size);
  const SettingState second = view32_.ReadPassPhraseSetting(other, size);
  // Present leaves a NUL-ended text that fits in size bytes in either one.
  const bool sameText = first == SettingState::kPresent && second == SettingState::kPresent &&
                        std::strcmp(buffer, other) == 0;
  const SettingState state = Combined(first, second, sameText);
  if (state != SettingState::kPresent) {
    buffer[0] = '\0';
  } else if (first != SettingState::kPresent) {
    std::memcpy(buffer, other, std::strlen(other) + 1);
  }
  return state;
}

HRESULT BothViewsSettingsStore::WritePassPhraseSetting(LPCSTR value) {
  const HRESULT first = view64_.WritePassPhraseSetting(value);
  if (FAILED(first)) return first;
  return view32_.WritePassPhraseSetting(value);
}

HRESULT BothViewsSettingsStore::RemovePassPhraseSetting() {
  const HRESULT first = view64_.RemovePassPhraseSetting();
  if (FAILED(first)) return first;
  return view32_.RemovePassPhraseSetting();
}

}  // namespace kelvaron::platform
