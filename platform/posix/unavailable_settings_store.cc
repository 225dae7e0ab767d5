/*
 * Stands in for a settings store with nothing behind it: a read reports no value and leaves the
 * buffer untouched, while writing and removing return E_NOTIMPL.
 */
#include "platform/posix/unavailable_settings_store.h"

#include "platform/constants.h"

namespace kelvaron::platform::posix {

SettingState UnavailableSettingsStore::ReadPassPhraseSetting(char* /*buffer*/,
                                                             DWORD /*bufferSize*/) {
  return SettingState::Absent;
}

HRESULT UnavailableSettingsStore::WritePassPhraseSetting(LPCSTR /*value*/) { return E_NOTIMPL; }

HRESULT UnavailableSettingsStore::RemovePassPhraseSetting() { return E_NOTIMPL; }

}  // namespace kelvaron::platform::posix
