/*
 * Runs a settings store through a registry fake whose reads can be made to fail, while a second
 * store over the same key, without the fake, prepares and removes the setting. For each error the
 * faulty store must report an unreadable setting, and the caller's check then runs with the fault
 * still in place.
 */
#include "tests/fakes/failed_setting_reads.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/constants.h"
#include "platform/registry_settings_store.h"
#include "tests/fakes/two_view_registry.h"

namespace kelvaron::fakes {

void ExpectFailedReadsUnreadable(RegistryServices& registry, HKEY root, const char* subkey,
                                 const char* value,
                                 const std::function<void(SettingsStore&)>& locked) {
  const LONG errors[] = {ERROR_ACCESS_DENIED, ERROR_REGISTRY_IO_FAILED, ERROR_INVALID_HANDLE,
                         ERROR_NOT_ENOUGH_MEMORY};
  RegistrySettingsStore plain(registry, root, subkey);
  TwoViewRegistry failing(registry, RegistryView::k64);
  RegistrySettingsStore store(failing, root, subkey);
  for (const bool valueThere : {true, false}) {
    ASSERT_EQ(plain.WritePassPhraseSetting(value), S_OK);
    if (!valueThere) {
      ASSERT_EQ(plain.RemovePassPhraseSetting(), S_OK);  // the key alone
    }
    for (const LONG error : errors) {
      SCOPED_TRACE(std::string(valueThere ? "a value, " : "no value, ") + std::to_string(error));
      failing.faults64.read = error;
      char buffer[256];
      // Filled with a marker so that the empty string below proves that the failed read cleared
      // the buffer.
      std::memset(buffer, '#', sizeof buffer);
      EXPECT_EQ(store.ReadPassPhraseSetting(buffer, sizeof buffer), SettingState::kUnreadable);
      EXPECT_STREQ(buffer, "");
      locked(store);
    }
    // Clearing the fault shows that the failures came from it and left the stored state untouched.
    failing.faults64.read = 0;
    char buffer[256];
    EXPECT_EQ(store.ReadPassPhraseSetting(buffer, sizeof buffer),
              valueThere ? SettingState::kPresent : SettingState::kAbsent);
  }
  EXPECT_EQ(plain.RemovePassPhraseSetting(), S_OK);
}

}  // namespace kelvaron::fakes
