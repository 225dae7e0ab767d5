// The pass-phrase setting over our registry: the same store as on Windows,
// on a private store in memory (with the two views of a 64-bit Windows made
// by a fake over it), and the system's at its real place.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/both_views_settings_store.h"
#include "platform/constants.h"
#include "platform/posix/registry/sqlite_registry_services.h"
#include "platform/registry_settings_store.h"
#include "platform/scoped_key.h"
#include "platform/services.h"
#include "survey/pass_phrase.h"
#include "tests/fakes/failed_setting_reads.h"
#include "tests/fakes/two_view_registry.h"

namespace kelvaron::platform {
namespace {

// The stores under test are given this path, and the raw helpers use it too, so a test can lay
// down or look up the value without going through the store. In the two-view tests it stands for
// the 64-bit view.
constexpr char kSubkey[] = "SOFTWARE\\Kelvaron\\Programs";
// Where a 64-bit Windows keeps the 32-bit view's key, as the fake does.
constexpr char kSubkey32[] = "SOFTWARE\\WOW6432Node\\Kelvaron\\Programs";
constexpr char kValueName[] = "SilentModePassPhrase";
constexpr const char* kShipped = survey::kShippedPassPhrase;

// One registry in memory lies under everything here: store_ works on it directly, both_ through
// views_. PutRaw and RawText go straight to registry_, so faults set in views_ do not touch them.
// Each test gets a new fixture and so starts with no key.
class SettingsOverRegistryTest : public ::testing::Test {
 protected:
  // Stores the bytes exactly as given, under any type and with no NUL added, so that a test can
  // set up values the store itself would not write. Gives the first error, or ERROR_SUCCESS; a key
  // that already exists is simply opened.
  LONG PutRaw(DWORD type, const std::string& bytes, const char* subkey = kSubkey) {
    ScopedKey key(registry_);
    const LONG created = registry_.RegCreateKeyExA(HKEY_LOCAL_MACHINE, subkey, 0, nullptr, 0,
                                                   KEY_SET_VALUE, nullptr, key.Receive(), nullptr);
    if (created != ERROR_SUCCESS) return created;
    // The size leaves out the NUL that std::string keeps for itself: "phrase" stores 6 bytes, and
    // 7 only when the caller has appended one.
    return registry_.RegSetValueExA(key.Get(), kValueName, 0, type,
                                    reinterpret_cast<const BYTE*>(bytes.data()),
                                    static_cast<DWORD>(bytes.size()));
  }

  // The string that subkey of the registry within holds, or none.
  std::optional<std::string> RawText(const char* subkey) {
    char text[survey::kPassPhraseSettingSize];
    DWORD size = sizeof text;
    // Any failure gives none, be it a missing key, a value of another type or a text too long for
    // the buffer. On success RegGetValueA has ended the text with a NUL, so it can be read as a C
    // string.
    if (registry_.RegGetValueA(HKEY_LOCAL_MACHINE, subkey, kValueName, RRF_RT_REG_SZ, nullptr, text,
                               &size) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    return std::string(text);
  }

  // The order of these members matters: registry_ has to exist before store_ and views_ are built
  // on it, and views_ before both_. They are destroyed in the reverse order.
  posix::registry::SqliteRegistryServices registry_{":memory:"};
  RegistrySettingsStore store_{registry_, HKEY_LOCAL_MACHINE, kSubkey};
  fakes::TwoViewRegistry views_{registry_};
  BothViewsSettingsStore both_{views_, HKEY_LOCAL_MACHINE, kSubkey};
};

TEST_F(SettingsOverRegistryTest, ReadsEachKindOfStoredValue) {
  using enum SettingState;
  // Appended as a string of its own, because a NUL written inside a literal would end the
  // conversion to std::string there.
  const std::string nul(1, '\0');
  struct Case {
    const char* what;
    DWORD type;  // REG_NONE: no value at all
    std::string bytes;
    // The size the store is told, not that of the real buffer, which is larger so that a write
    // past the end can be seen.
    DWORD bufferSize;
    SettingState expected;
    const char* text;
  };
  // The limit counts the NUL. With a buffer of 8, "1234567" and its NUL just fit; "12345678"
  // stored without one is also 8 bytes, but would need a ninth for the terminator, so it is
  // unusable.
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
  char buffer[80];
  std::memset(buffer, '#', sizeof buffer);
  // Has to come before the loop, whose first pass creates the key.
  EXPECT_EQ(store_.ReadPassPhraseSetting(buffer, sizeof buffer), kAbsent);  // no key
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedKey key(registry_);
    ASSERT_EQ(registry_.RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSubkey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                        nullptr, key.Receive(), nullptr),
              ERROR_SUCCESS);
    // The result is ignored because the first case has nothing to delete. In later cases this
    // clears what the case before left, since REG_NONE writes nothing over it.
    static_cast<void>(registry_.RegDeleteValueA(key.Get(), kValueName));
    if (c.type != REG_NONE) {
      ASSERT_EQ(PutRaw(c.type, c.bytes), ERROR_SUCCESS);
    }
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(store_.ReadPassPhraseSetting(buffer, c.bufferSize), c.expected);
    // For an absent or unusable value the expected text is empty, so the store must end the buffer
    // at its first byte even when it has nothing to give.
    EXPECT_STREQ(buffer, c.text);
    // The first byte beyond the size given, index 8 or 64 of 80, must still hold its filler.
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
  // Both names are in lower case here, so this also checks that keys and values are found whatever
  // their case.
  EXPECT_EQ(registry_.RegGetValueA(HKEY_LOCAL_MACHINE, "software\\kelvaron\\programs",
                                   "silentmodepassphrase", RRF_RT_REG_SZ, nullptr, raw, &size),
            ERROR_SUCCESS);
  // 14 bytes: 13 characters and the NUL.
  EXPECT_EQ(size, sizeof "second phrase");
  EXPECT_EQ(store_.RemovePassPhraseSetting(), S_OK);
  EXPECT_EQ(store_.ReadPassPhraseSetting(buffer, sizeof buffer), SettingState::kAbsent);
  EXPECT_EQ(store_.RemovePassPhraseSetting(), S_OK);  // key without value
  EXPECT_EQ(store_.WritePassPhraseSetting(nullptr), E_POINTER);
}

TEST_F(SettingsOverRegistryTest, GivesTheRegistrysFailureAsAResultCode) {
  // Building the services on a path that cannot be opened reports nothing; the error comes from
  // the calls below.
  posix::registry::SqliteRegistryServices unopenable("/nonexistent-kelvaron-folder/registry.db");
  RegistrySettingsStore unreachable(unopenable, HKEY_LOCAL_MACHINE, kSubkey);
  char buffer[16];
  EXPECT_EQ(unreachable.WritePassPhraseSetting("x"), HRESULT_FROM_WIN32(ERROR_REGISTRY_IO_FAILED));
  // A removal succeeds when the key is missing, but not when the registry itself fails.
  EXPECT_EQ(unreachable.RemovePassPhraseSetting(), HRESULT_FROM_WIN32(ERROR_REGISTRY_IO_FAILED));
  EXPECT_EQ(unreachable.ReadPassPhraseSetting(buffer, sizeof buffer), SettingState::kUnreadable);
}

// A value read that fails locks silent mode: the store's state, and what the
// component makes of it.
TEST_F(SettingsOverRegistryTest, AValueReadThatFailsLocksSilentMode) {
  char stored[survey::kPassPhraseSettingSize];
  // Made from the same phrase that is tried below, so a refusal there comes from the failed read
  // and not from a wrong phrase.
  ASSERT_TRUE(survey::MakePassPhraseSetting("night shift", 10, stored, sizeof stored));
  fakes::ExpectFailedReadsUnreadable(registry_, HKEY_LOCAL_MACHINE, kSubkey, stored,
                                     [](SettingsStore& failing) {
                                       Services replaced{};
                                       replaced.settings = &failing;
                                       // Needs a name: a temporary would be gone before the two
                                       // checks run.
                                       const ScopedServices inPlace(replaced);
                                       EXPECT_FALSE(survey::IsSilentModePassPhrase("night shift"));
                                       // An unreadable setting must not count as an absent one, so
                                       // the shipped phrase is refused as well.
                                       EXPECT_FALSE(survey::IsSilentModePassPhrase(kShipped));
                                     });
}

// The setting in the two views of a 64-bit Windows, each written as it may
// be found there: by this version in both, by an earlier one in its own
// view only, or by hand.
TEST_F(SettingsOverRegistryTest, BothViewsGiveOneSettingOrLock) {
  using enum SettingState;
  struct View {
    std::optional<std::string> text;  // none: no value
    LONG readFault = 0;
    bool number = false;  // a REG_DWORD instead of text
  };
  struct Case {
    const char* what;
    View view64;
    View view32;
    SettingState expected;
    const char* text;
  };
  // An empty text is a value, unlike none: alone it is present, beside "phrase" it differs. A read
  // error outweighs a difference between the texts. The reads are given 16 bytes, so 15 characters
  // fit and 16 do not.
  const Case cases[] = {
      {"in neither", {}, {}, kAbsent, ""},
      {"in the 64-bit view only", {"phrase"}, {}, kPresent, "phrase"},
      {"in the 32-bit view only", {}, {"phrase"}, kPresent, "phrase"},
      {"the same in both", {"phrase"}, {"phrase"}, kPresent, "phrase"},
      {"different in each", {"phrase"}, {"another"}, kViewsDiffer, ""},
      {"different in case only", {"phrase"}, {"Phrase"}, kViewsDiffer, ""},
      {"empty in the 32-bit view only", {}, {""}, kPresent, ""},
      {"empty in one, text in the other", {"phrase"}, {""}, kViewsDiffer, ""},
      {"the 32-bit view unreadable", {"phrase"}, {"phrase", ERROR_ACCESS_DENIED}, kUnreadable, ""},
      {"the 64-bit view unreadable", {std::nullopt, ERROR_ACCESS_DENIED}, {}, kUnreadable, ""},
      {"unreadable beside different texts",
       {"phrase", ERROR_ACCESS_DENIED},
       {"another"},
       kUnreadable,
       ""},
      {"a number in the 32-bit view", {"phrase"}, {std::nullopt, 0, true}, kUnusable, ""},
      {"too long in the 32-bit view", {"phrase"}, {std::string(16, 'x')}, kUnusable, ""},
      {"just fits in both",
       {std::string(15, 'x')},
       {std::string(15, 'x')},
       kPresent,
       "xxxxxxxxxxxxxxx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* subkey : {kSubkey, kSubkey32}) {
      const View& view = subkey == kSubkey ? c.view64 : c.view32;
      // Writes a value first so that the key exists and the delete below always finds something to
      // remove, whatever the last case left.
      ASSERT_EQ(PutRaw(REG_SZ, "", subkey), ERROR_SUCCESS);
      ScopedKey key(registry_);
      ASSERT_EQ(
          registry_.RegOpenKeyExA(HKEY_LOCAL_MACHINE, subkey, 0, KEY_SET_VALUE, key.Receive()),
          ERROR_SUCCESS);
      ASSERT_EQ(registry_.RegDeleteValueA(key.Get(), kValueName), ERROR_SUCCESS);
      if (view.text) {
        ASSERT_EQ(PutRaw(REG_SZ, *view.text + '\0', subkey), ERROR_SUCCESS);
      }
      if (view.number) {
        ASSERT_EQ(PutRaw(REG_DWORD, std::string(4, '\1'), subkey), ERROR_SUCCESS);
      }
    }
    // Set anew for each case, so a 0 also clears the fault of the case before.
    views_.faults64.read = c.view64.readFault;
    views_.faults32.read = c.view32.readFault;
    char buffer[32];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(both_.ReadPassPhraseSetting(buffer, 16), c.expected);
    EXPECT_STREQ(buffer, c.text);
    EXPECT_EQ(buffer[16], '#');
  }
}

TEST_F(SettingsOverRegistryTest, BothViewsAreWrittenAndAFailureInEitherIsGiven) {
  const HRESULT denied = HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
  ASSERT_EQ(both_.WritePassPhraseSetting("first"), S_OK);
  EXPECT_EQ(RawText(kSubkey), "first");
  EXPECT_EQ(RawText(kSubkey32), "first");

  views_.faults32.change = ERROR_ACCESS_DENIED;
  // The 64-bit view is written first and is not rolled back when the 32-bit one then fails: the
  // views are left holding "second" and "first".
  EXPECT_EQ(both_.WritePassPhraseSetting("second"), denied);
  EXPECT_EQ(RawText(kSubkey), "second");
  EXPECT_EQ(RawText(kSubkey32), "first");
  char buffer[32];
  EXPECT_EQ(both_.ReadPassPhraseSetting(buffer, sizeof buffer), SettingState::kViewsDiffer)
      << "half written, the setting locks silent mode";
  // The removal takes the same order, so the 64-bit value goes although the call reports a
  // failure.
  EXPECT_EQ(both_.RemovePassPhraseSetting(), denied);
  EXPECT_EQ(RawText(kSubkey), std::nullopt);
  EXPECT_EQ(RawText(kSubkey32), "first");

  views_.faults32.change = 0;
  views_.faults64.change = ERROR_ACCESS_DENIED;
  EXPECT_EQ(both_.WritePassPhraseSetting("third"), denied);
  EXPECT_EQ(both_.RemovePassPhraseSetting(), denied);
  EXPECT_EQ(RawText(kSubkey), std::nullopt) << "a failure in the first view changes nothing";
  // Neither the write nor the removal went on to the 32-bit view after the first had failed.
  EXPECT_EQ(RawText(kSubkey32), "first");

  views_.faults64.change = 0;
  // The 64-bit view holds no value by now; that counts as success there, and the 32-bit value is
  // still removed.
  ASSERT_EQ(both_.RemovePassPhraseSetting(), S_OK);
  EXPECT_EQ(RawText(kSubkey), std::nullopt);
  EXPECT_EQ(RawText(kSubkey32), std::nullopt);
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
  // The raw read below has to look into the same registry that the rest of the program is given.
  EXPECT_EQ(&Registry(), &registry);
  ASSERT_EQ(settings.WritePassPhraseSetting("system phrase"), S_OK);
  char raw[64];
  DWORD size = sizeof raw;
  ASSERT_EQ(registry.RegGetValueA(HKEY_LOCAL_MACHINE, kSubkey, kValueName, RRF_RT_REG_SZ, nullptr,
                                  raw, &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(raw, "system phrase");
  // No fixture discards this store, so the test takes its value out again.
  ASSERT_EQ(settings.RemovePassPhraseSetting(), S_OK);
  char buffer[64];
  EXPECT_EQ(settings.ReadPassPhraseSetting(buffer, sizeof buffer), SettingState::kAbsent);
}

}  // namespace
}  // namespace kelvaron::platform
