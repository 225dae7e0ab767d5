// The pass-phrase setting over our registry: the same store as on Windows,
// on a private store in memory, and the system's at its real place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/constants.h"
#include "platform/posix/registry/sqlite_registry_services.h"
#include "platform/registry_settings_store.h"
#include "platform/scoped_key.h"
#include "platform/services.h"

namespace kelvaron::platform {
namespace {

constexpr char kSubkey[] = "SOFTWARE\\Kelvaron\\Programs";
// The store under test is never told this name, so it must match the one the store uses itself;
// otherwise the values put in directly would read as absent.
constexpr char kValueName[] = "SilentModePassPhrase";

// The tests work on one registry from two sides: through store_, and directly, to plant values the
// store would not write or to see what it wrote.
class SettingsOverRegistryTest : public ::testing::Test {
 protected:
  // Goes round the store to write any type and any bytes. The size is that of the string without
  // the NUL std::string keeps behind it, so a closing NUL is stored only when the caller put it
  // in.
  LONG PutRaw(DWORD type, const std::string& bytes) {
    ScopedKey key(registry_);
    const LONG created = registry_.RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSubkey, 0, nullptr, 0,
                                                   KEY_SET_VALUE, nullptr, key.Receive(), nullptr);
    // No key was received in this case, so there is nothing to set a value on.
    if (created != ERROR_SUCCESS) return created;
    return registry_.RegSetValueExA(key.Get(), kValueName, 0, type,
                                    reinterpret_cast<const BYTE*>(bytes.data()),
                                    static_cast<DWORD>(bytes.size()));
  }

  posix::registry::SqliteRegistryServices registry_{":memory:"};
  // Works on registry_, which must therefore be declared first and outlive it.
  RegistrySettingsStore store_{registry_, HKEY_LOCAL_MACHINE, kSubkey};
};

TEST_F(SettingsOverRegistryTest, ReadsEachKindOfStoredValue) {
  using enum SettingState;
  const std::string nul(1, '\0');
  struct Case {
    const char* what;
    DWORD type;  // REG_NONE: no value at all
    std::string bytes;
    // The text and its NUL must both fit. "1234567" with its NUL just fills 8 bytes; "12345678"
    // stored without one also fits as bytes, but leaves no room for the NUL the reader has to add.
    DWORD bufferSize;
    SettingState expected;
    const char* text;
  };
  const Case cases[] = {
      {"no value", REG_NONE, "", 64, kAbsent, ""},
      {"string", REG_SZ, "phrase" + nul, 64, kPresent, "phrase"},
      {"string stored without NUL", REG_SZ, "phrase", 64, kPresent, "phrase"},
      {"empty string", REG_SZ, nul, 64, kPresent, ""},
      {"string that just fits", REG_SZ, "1234567" + nul, 8, kPresent, "1234567"},
      {"one too long", REG_SZ, "12345678" + nul, 8, kUnusable, ""},
      {"too long without NUL", REG_SZ, "12345678", 8, kUnusable, ""},
      {"number", REG_DWORD, std::string("\x01\x02\x03\x04", 4), 64, kUnusable, ""},
      {"expandable string", REG_EXPAND_SZ, "phrase" + nul, 64, kUnusable, ""},
  };
  // Larger than the largest size passed, 64, so that there is always a byte just past the end the
  // store was told of.
  char buffer[80];
  std::memset(buffer, '#', sizeof buffer);
  // Has to come before the loop, which makes the key. The first row then covers the other kind of
  // absence, a key without the value.
  EXPECT_EQ(store_.ReadPassPhraseSetting(buffer, sizeof buffer), kAbsent);  // no key
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedKey key(registry_);
    ASSERT_EQ(registry_.RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSubkey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                        nullptr, key.Receive(), nullptr),
              ERROR_SUCCESS);
    // Clears what the row before left. The result is dropped because in the first round there is
    // nothing to delete.
    static_cast<void>(registry_.RegDeleteValueA(key.Get(), kValueName));
    if (c.type != REG_NONE) {
      ASSERT_EQ(PutRaw(c.type, c.bytes), ERROR_SUCCESS);
    }
    // Filled anew so that text from an earlier row cannot pass for this one's.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(store_.ReadPassPhraseSetting(buffer, c.bufferSize), c.expected);
    // Where no phrase can be given, the buffer must still hold an empty string and not the old
    // bytes.
    EXPECT_STREQ(buffer, c.text);
    // Shows that nothing was written beyond the size given.
    EXPECT_EQ(buffer[c.bufferSize], '#');
  }
}

TEST_F(SettingsOverRegistryTest, WritesOverwritesAndRemoves) {
  char buffer[64];
  EXPECT_EQ(store_.RemovePassPhraseSetting(), S_OK);  // no key yet
  ASSERT_EQ(store_.WritePassPhraseSetting("first phrase"), S_OK);
  ASSERT_EQ(store_.WritePassPhraseSetting("second phrase"), S_OK);
  EXPECT_EQ(store_.ReadPassPhraseSetting(buffer, sizeof buffer), SettingState::kPresent);
  EXPECT_STREQ(buffer, "second phrase");
  // Stored as a string with its NUL, where Windows keeps it.
  char raw[64];
  DWORD size = sizeof raw;
  // Asked for in lower case, since names in the registry are matched without regard to case. size
  // goes in as the room in raw and comes back as the bytes stored.
  EXPECT_EQ(registry_.RegGetValueA(HKEY_LOCAL_MACHINE, "software\\kelvaron\\programs",
                                   "silentmodepassphrase", RRF_RT_REG_SZ, nullptr, raw, &size),
            ERROR_SUCCESS);
  // 13 characters and the NUL make 14.
  EXPECT_EQ(size, sizeof "second phrase");
  EXPECT_EQ(store_.RemovePassPhraseSetting(), S_OK);
  EXPECT_EQ(store_.ReadPassPhraseSetting(buffer, sizeof buffer), SettingState::kAbsent);
  EXPECT_EQ(store_.RemovePassPhraseSetting(), S_OK);  // key without value
  EXPECT_EQ(store_.WritePassPhraseSetting(nullptr), E_POINTER);
}

TEST_F(SettingsOverRegistryTest, GivesTheRegistrysFailureAsAResultCode) {
  // Making the object reports no failure; it shows in the calls made through it.
  posix::registry::SqliteRegistryServices unopenable("/nonexistent-kelvaron-folder/registry.db");
  RegistrySettingsStore unreachable(unopenable, HKEY_LOCAL_MACHINE, kSubkey);
  char buffer[16];
  // The macro puts the Win32 code, 1016, in the low half of a failure result: 0x800703F8.
  EXPECT_EQ(unreachable.WritePassPhraseSetting("x"), HRESULT_FROM_WIN32(ERROR_REGISTRY_IO_FAILED));
  EXPECT_EQ(unreachable.RemovePassPhraseSetting(), HRESULT_FROM_WIN32(ERROR_REGISTRY_IO_FAILED));
  // Reading returns a state and no result code, and a registry that fails must not look like one
  // where no phrase was set.
  EXPECT_EQ(unreachable.ReadPassPhraseSetting(buffer, sizeof buffer), SettingState::kUnreadable);
}

// The system's services: the settings store keeps its value in the system's
// registry (a private store in memory under ctest, which sets
// KELVARON_REGISTRY=:memory:).
TEST(SystemSettings, KeepTheValueUnderTheMachinesKelvaronProgramsKey) {
  const char* store = std::getenv("KELVARON_REGISTRY");
  if (store == nullptr || std::string(store) != ":memory:") {
    GTEST_SKIP() << "run with KELVARON_REGISTRY=:memory:, so as not to touch the user's store";
  }
  SettingsStore& settings = *SystemServices().settings;
  RegistryServices& registry = *SystemServices().registry;
  // Both ways must lead to one object: two registries in memory would be two separate stores.
  EXPECT_EQ(&Registry(), &registry);
  ASSERT_EQ(settings.WritePassPhraseSetting("system phrase"), S_OK);
  char raw[64];
  DWORD size = sizeof raw;
  // Read through the registry and not through settings, to prove where the value went.
  ASSERT_EQ(registry.RegGetValueA(HKEY_LOCAL_MACHINE, kSubkey, kValueName, RRF_RT_REG_SZ, nullptr,
                                  raw, &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(raw, "system phrase");
  // Also clears the store shared by the whole process, so that no later test finds the phrase.
  ASSERT_EQ(settings.RemovePassPhraseSetting(), S_OK);
  char buffer[64];
  EXPECT_EQ(settings.ReadPassPhraseSetting(buffer, sizeof buffer), SettingState::kAbsent);
}

}  // namespace
}  // namespace kelvaron::platform
