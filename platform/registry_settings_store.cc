#include "platform/registry_settings_store.h"

#include <cstring>

#include "contract/programs_setting.h"
#include "platform/constants.h"
#include "platform/scoped_key.h"

namespace kelvaron::platform {
namespace {

using contract::kPassPhraseValueName;

// The buffer must have room for at least one byte. Emptying it drops whatever the query may have
// left there.
SettingState Unusable(char* buffer) {
  buffer[0] = '\0';
  return SettingState::kUnusable;
}

}  // namespace

SettingState RegistrySettingsStore::ReadPassPhraseSetting(char* buffer, DWORD bufferSize) {
  bool const hasRoom = buffer != nullptr && bufferSize > 0;
  if (hasRoom) buffer[0] = '\0';
  ScopedKey key(registry_);
  LONG const opened =
      registry_.RegOpenKeyExA(root_, subkey_, 0, KEY_QUERY_VALUE | view_, key.Receive());
  if (opened == ERROR_FILE_NOT_FOUND) return SettingState::kAbsent;
  if (opened != ERROR_SUCCESS) return SettingState::kUnreadable;
  if (!hasRoom) {
    // Not even a NUL fits: all that can be told is whether there is a value.
    LONG const found = registry_.RegQueryValueExA(key.Get(), kPassPhraseValueName, nullptr, nullptr,
                                                  nullptr, nullptr);
    return found == ERROR_FILE_NOT_FOUND ? SettingState::kAbsent : SettingState::kUnusable;
  }

  DWORD type = REG_NONE;
  DWORD size = bufferSize;
  LONG const queried = registry_.RegQueryValueExA(key.Get(), kPassPhraseValueName, nullptr, &type,
                                                  reinterpret_cast<BYTE*>(buffer), &size);
  if (queried == ERROR_FILE_NOT_FOUND) return SettingState::kAbsent;
  if (queried == ERROR_MORE_DATA || (queried == ERROR_SUCCESS && type != REG_SZ)) {
    return Unusable(buffer);  // too long, or not a string
  }
  if (queried != ERROR_SUCCESS) {
    buffer[0] = '\0';
    return SettingState::kUnreadable;
  }
  // A string may have been stored without its NUL; then one is added, when
  // there is room for it.
  if (size > 0 && buffer[size - 1] == '\0') return SettingState::kPresent;
  if (size >= bufferSize) return Unusable(buffer);
  buffer[size] = '\0';
  return SettingState::kPresent;
}

HRESULT RegistrySettingsStore::WritePassPhraseSetting(LPCSTR value) {
  if (value == nullptr) return E_POINTER;
  ScopedKey key(registry_);
  LONG const created =
      registry_.RegCreateKeyExA(root_, subkey_, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_SET_VALUE | view_, nullptr, key.Receive(), nullptr);
  if (created != ERROR_SUCCESS) return HRESULT_FROM_WIN32(created);
  DWORD const bytes = static_cast<DWORD>(std::strlen(value)) + 1;
  return HRESULT_FROM_WIN32(registry_.RegSetValueExA(key.Get(), kPassPhraseValueName, 0, REG_SZ,
                                                     reinterpret_cast<const BYTE*>(value), bytes));
}

HRESULT RegistrySettingsStore::RemovePassPhraseSetting() {
  ScopedKey key(registry_);
  LONG const opened =
      registry_.RegOpenKeyExA(root_, subkey_, 0, KEY_SET_VALUE | view_, key.Receive());
  if (opened == ERROR_FILE_NOT_FOUND) return S_OK;
  if (opened != ERROR_SUCCESS) return HRESULT_FROM_WIN32(opened);
  LONG const deleted = registry_.RegDeleteValueA(key.Get(), kPassPhraseValueName);
  if (deleted == ERROR_FILE_NOT_FOUND) return S_OK;
  return HRESULT_FROM_WIN32(deleted);
}

}  // namespace kelvaron::platform
