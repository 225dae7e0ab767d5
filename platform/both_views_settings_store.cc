#include "platform/both_views_settings_store.h"

#include <cstring>
#include <memory>
#include <new>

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
  const std::unique_ptr<char[]> other(new (std::nothrow) char[bufferSize]);
  if (other == nullptr) return SettingState::kUnreadable;
  const SettingState first = view64_.ReadPassPhraseSetting(buffer, bufferSize);
  const SettingState second = view32_.ReadPassPhraseSetting(other.get(), bufferSize);
  // Present leaves a NUL-ended text that fits the buffer in either one.
  const bool sameText = first == SettingState::kPresent && second == SettingState::kPresent &&
                        std::strcmp(buffer, other.get()) == 0;
  const SettingState state = Combined(first, second, sameText);
  if (state != SettingState::kPresent) {
    buffer[0] = '\0';
  } else if (first != SettingState::kPresent) {
    std::memcpy(buffer, other.get(), std::strlen(other.get()) + 1);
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
