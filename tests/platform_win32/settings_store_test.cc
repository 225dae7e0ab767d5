// The pass-phrase setting in the real registry of the prefix: most cases on a
// key of this test program's own (so that no other program sees them), a
// read that fails through a fake over it, and the system's store at its real
// place, in each registry view.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "platform/registry_settings_store.h"
#include "platform/services.h"
#include "platform/win32/scoped_registry_key.h"
#include "platform/win32/windows_registry_services.h"
#include "survey/pass_phrase.h"
#include "tests/fakes/failed_setting_reads.h"

// Outside namespace kelvaron::platform, whose HKEY (a void*) would stand in
// the system's HKEY_* macros for the system's own.
namespace kelvaron::settings_store_tests {
namespace {

using platform::RegistrySettingsStore;
using platform::ScopedServices;
using platform::Services;
using platform::SettingsStore;
using platform::SettingState;
using platform::SystemKey;
using platform::SystemServices;
using platform::WindowsRegistryServices;

// The raw registry calls here and the store under test must use the same value name, or neither
// would see what the other wrote.
constexpr char kValueName[] = "SilentModePassPhrase";
constexpr char kShippedPhrase[] = "Quiet mode for batch jobs";

// A raw value put in place with the registry's own calls.
struct RawValue {
  ::DWORD type;
  // Stored exactly as given: a string value has a closing NUL only if it is among these bytes.
  std::string bytes;
};

// view: KEY_WOW64_64KEY or KEY_WOW64_32KEY, or 0 for this program's own.
::LONG PutRawValue(::HKEY root, const char* subkey, const RawValue& value, ::REGSAM view = 0) {
  SystemKey key;
  ::LONG const created = ::RegCreateKeyExA(root, subkey, 0, nullptr, 0, KEY_SET_VALUE | view,
                                           nullptr, key.Receive(), nullptr);
  if (created != ERROR_SUCCESS) return created;
  return ::RegSetValueExA(key.Get(), kValueName, 0, value.type,
                          reinterpret_cast<const ::BYTE*>(value.bytes.data()),
                          static_cast<::DWORD>(value.bytes.size()));
}

// Gives each test a store on a key named after the process id, so that test programs running side
// by side do not meet. The key is not made here: a test that needs it makes it or lets the store
// do so.
class ScratchKeyTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The subkey goes first, since RegDeleteKeyA refuses a key that still has keys under it. The
    // result is ignored because a test may have left no key.
    static_cast<void>(::RegDeleteKeyA(HKEY_CURRENT_USER, subkey_.c_str()));
    // Goes only when no other test program still has a key under it.
    static_cast<void>(::RegDeleteKeyA(HKEY_CURRENT_USER, kParent));
  }

  static constexpr char kParent[] = "Software\\KelvaronPlatformTests";
  // Members are built in the order of declaration, and store_ takes this text and registry_, so
  // both must stand before it.
  const std::string subkey_ = std::string(kParent) + "\\" + std::to_string(::GetCurrentProcessId());
  WindowsRegistryServices registry_;
  RegistrySettingsStore store_{registry_, HKEY_CURRENT_USER, subkey_.c_str()};
};

// One stored state and what reading it must give. The value is used only with putValue, and a
// bufferSize of 0 also means that a null buffer is passed.
struct ReadCase {
  const char* what;
  bool makeKey;
  bool putValue;
  RawValue value;
  DWORD bufferSize;
  SettingState expected;
  const char* text;
};

TEST_F(ScratchKeyTest, ReadsEachKindOfStoredValue) {
  using enum SettingState;
  const std::string phrase = kShippedPhrase;
  const std::string nul(1, '\0');
  // The room must hold the text and a NUL, whether or not the NUL was stored: seven characters fit
  // a buffer of 8, while eight need 9 and are unusable. A missing value is absent even with no
  // room, and a value of another type is unusable, not absent.
  const ReadCase cases[] = {
      {"no key", false, false, {}, 64, kAbsent, ""},
      {"key without value", true, false, {}, 64, kAbsent, ""},
      {"string", true, true, {REG_SZ, phrase + nul}, 64, kPresent, kShippedPhrase},
      {"string stored without NUL", true, true, {REG_SZ, phrase}, 64, kPresent, kShippedPhrase},
      {"empty string", true, true, {REG_SZ, nul}, 64, kPresent, ""},
      {"empty string without NUL", true, true, {REG_SZ, ""}, 64, kPresent, ""},
      {"string that just fits", true, true, {REG_SZ, "1234567" + nul}, 8, kPresent, "1234567"},
      {"string one too long", true, true, {REG_SZ, "12345678" + nul}, 8, kUnusable, ""},
      {"too long without NUL", true, true, {REG_SZ, "12345678"}, 8, kUnusable, ""},
      {"string, no room at all", true, true, {REG_SZ, phrase + nul}, 0, kUnusable, ""},
      {"no value, no room at all", true, false, {}, 0, kAbsent, ""},
      {"number", true, true, {REG_DWORD, std::string("\x01\x02\x03\x04", 4)}, 64, kUnusable, ""},
      {"expandable string", true, true, {REG_EXPAND_SZ, phrase + nul}, 64, kUnusable, ""},
      {"bytes", true, true, {REG_BINARY, "abc"}, 64, kUnusable, ""},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without the key, so that no value of the case before it is read.
    static_cast<void>(::RegDeleteKeyA(HKEY_CURRENT_USER, subkey_.c_str()));
    if (c.makeKey) {
      SystemKey key;
      ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, subkey_.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                  nullptr, key.Receive(), nullptr),
                ERROR_SUCCESS);
    }
    if (c.putValue) {
      ASSERT_EQ(PutRawValue(HKEY_CURRENT_USER, subkey_.c_str(), c.value), 0);
    }
    // Larger than the largest bufferSize, 64, so that the byte just past the stated size can be
    // checked.
    char buffer[80];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(store_.ReadPassPhraseSetting(c.bufferSize == 0 ? nullptr : buffer, c.bufferSize),
              c.expected);
    if (c.bufferSize > 0) {
      // An absent or unusable value must leave an empty string, not the marks put in above.
      EXPECT_STREQ(buffer, c.text);
    }
    // The first byte past the stated size must be untouched: with a size of 8 that is buffer[8].
    // With size 0 it is buffer[0], which the store was not given.
    EXPECT_EQ(buffer[c.bufferSize], '#');
  }
}

TEST_F(ScratchKeyTest, WritesOverwritesAndRemoves) {
  char buffer[64];
  // Removing what is not there succeeds, both without the key, as here, and with the key but no
  // value, as further down.
  EXPECT_EQ(store_.RemovePassPhraseSetting(), S_OK);  // no key yet
  ASSERT_EQ(store_.WritePassPhraseSetting("first phrase"), S_OK);
  ASSERT_EQ(store_.WritePassPhraseSetting(kShippedPhrase), S_OK);
  EXPECT_EQ(store_.ReadPassPhraseSetting(buffer, sizeof buffer), SettingState::kPresent);
  EXPECT_STREQ(buffer, kShippedPhrase);
  EXPECT_EQ(store_.RemovePassPhraseSetting(), S_OK);
  EXPECT_EQ(store_.ReadPassPhraseSetting(buffer, sizeof buffer), SettingState::kAbsent);
  EXPECT_EQ(store_.RemovePassPhraseSetting(), S_OK);  // key without value
  // An empty phrase is a stored value, so it reads as present, unlike a removed one.
  ASSERT_EQ(store_.WritePassPhraseSetting(""), S_OK);
  EXPECT_EQ(store_.ReadPassPhraseSetting(buffer, sizeof buffer), SettingState::kPresent);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(store_.WritePassPhraseSetting(nullptr), E_POINTER);
}

// A value read that fails locks silent mode: the store's state, and what the
// component makes of it.
TEST_F(ScratchKeyTest, AValueReadThatFailsLocksSilentMode) {
  char stored[survey::kPassPhraseSettingSize];
  ASSERT_TRUE(survey::MakePassPhraseSetting("night shift", 10, stored, sizeof stored));
  fakes::ExpectFailedReadsUnreadable(registry_, HKEY_CURRENT_USER, subkey_.c_str(), stored,
                                     [](SettingsStore& failing) {
                                       Services replaced{};
                                       replaced.settings = &failing;
                                       const ScopedServices inPlace(replaced);
                                       EXPECT_FALSE(survey::IsSilentModePassPhrase("night shift"));
                                       EXPECT_FALSE(survey::IsSilentModePassPhrase(kShippedPhrase));
                                     });
}

TEST(SettingsStore, GivesTheRegistrysFailureAsAResultCode) {
  WindowsRegistryServices registry;
  // The number is not a handle to an open key, so the registry's calls fail with
  // ERROR_INVALID_HANDLE.
  RegistrySettingsStore unreachable(registry, reinterpret_cast<::HKEY>(std::uintptr_t{0x1230}),
                                    "Software\\Kelvaron");
  char buffer[16];
  EXPECT_EQ(unreachable.WritePassPhraseSetting("x"), HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE));
  EXPECT_EQ(unreachable.RemovePassPhraseSetting(), HRESULT_FROM_WIN32(ERROR_INVALID_HANDLE));
  // Reading has no result code to carry the error; a failure gives a state of its own, so that it
  // is not taken for a missing value.
  EXPECT_EQ(unreachable.ReadPassPhraseSetting(buffer, sizeof buffer), SettingState::kUnreadable);
}

// The system's store keeps the value at its real place, in each registry
// view. Whatever was there before the test is put back after it.
class MachineSettingTest : public ::testing::Test {
 protected:
  static constexpr char kSubkey[] = "SOFTWARE\\Kelvaron\\Programs";
  static constexpr ::REGSAM kViews[] = {KEY_WOW64_64KEY, KEY_WOW64_32KEY};

  void SetUp() override {
    for (int i = 0; i < 2; ++i) saved_[i] = Stored(kViews[i]);
  }
  void TearDown() override {
    for (int i = 0; i < 2; ++i) {
      if (saved_[i]) {
        EXPECT_EQ(PutRawValue(HKEY_LOCAL_MACHINE, kSubkey, {REG_SZ, *saved_[i] + '\0'}, kViews[i]),
                  0);
      } else {
        DeleteIn(kViews[i]);
      }
      EXPECT_EQ(Stored(kViews[i]), saved_[i]);
    }
  }

  // The value as the registry itself has it in view, or none.
  static std::optional<std::string> Stored(::REGSAM view = 0) {
    SystemKey key;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSubkey, 0, KEY_QUERY_VALUE | view, key.Receive()) !=
        ERROR_SUCCESS) {
      return std::nullopt;
    }
    char text[256] = {};
    ::DWORD size = sizeof text - 1;
    ::DWORD type = REG_NONE;
    if (::RegQueryValueExA(key.Get(), kValueName, nullptr, &type, reinterpret_cast<::BYTE*>(text),
                           &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
      return std::nullopt;
    }
    return std::string(text);
  }
  static void DeleteIn(::REGSAM view) {
    SystemKey key;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSubkey, 0, KEY_SET_VALUE | view, key.Receive()) ==
        ERROR_SUCCESS) {
      static_cast<void>(::RegDeleteValueA(key.Get(), kValueName));
    }
  }
  // Whether this Windows keeps two registry views: a 64-bit one, where
  // this program runs as x64 or under WOW64.
  static bool TwoViews() {
    if (sizeof(void*) == 8) return true;
    ::BOOL wow64 = FALSE;
    return ::IsWow64Process(::GetCurrentProcess(), &wow64) != 0 && wow64 != FALSE;
  }

  SettingsStore& settings_ = *SystemServices().settings;

 private:
  std::optional<std::string> saved_[2];
};

TEST_F(MachineSettingTest, KeepsTheValueUnderTheMachinesKelvaronProgramsKeyInEachView) {
  char buffer[64];
  ASSERT_EQ(settings_.WritePassPhraseSetting("platform test phrase"), S_OK);
  EXPECT_EQ(Stored(), "platform test phrase");
  EXPECT_EQ(Stored(KEY_WOW64_64KEY), "platform test phrase");
  EXPECT_EQ(Stored(KEY_WOW64_32KEY), "platform test phrase");
  EXPECT_EQ(settings_.ReadPassPhraseSetting(buffer, sizeof buffer), SettingState::kPresent);
  EXPECT_STREQ(buffer, "platform test phrase");

  ASSERT_EQ(settings_.RemovePassPhraseSetting(), S_OK);
  EXPECT_EQ(Stored(KEY_WOW64_64KEY), std::nullopt);
  EXPECT_EQ(Stored(KEY_WOW64_32KEY), std::nullopt);
  EXPECT_EQ(settings_.ReadPassPhraseSetting(buffer, sizeof buffer), SettingState::kAbsent);

  ASSERT_EQ(PutRawValue(HKEY_LOCAL_MACHINE, kSubkey, {REG_DWORD, std::string(4, '\x01')}), 0);
  EXPECT_EQ(settings_.ReadPassPhraseSetting(buffer, sizeof buffer), SettingState::kUnusable);
}

// Where there are two views, each may hold a value that the other lacks or
// differs from: one written by an earlier version into its own view only,
// or by hand.
TEST_F(MachineSettingTest, AValueInOneViewHoldsForBothAndDifferentValuesLock) {
  if (!TwoViews()) {
    GTEST_SKIP() << "a 32-bit Windows keeps one registry view: nothing can differ between two";
  }
  struct Case {
    const char* what;
    const char* view64;  // nullptr: no value
    const char* view32;
    SettingState expected;
    const char* text;
  };
  const Case cases[] = {
      {"in the 64-bit view only", "phrase one", nullptr, SettingState::kPresent, "phrase one"},
      {"in the 32-bit view only", nullptr, "phrase one", SettingState::kPresent, "phrase one"},
      {"the same in both", "phrase one", "phrase one", SettingState::kPresent, "phrase one"},
      {"different in each", "phrase one", "phrase two", SettingState::kViewsDiffer, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const ::REGSAM view : kViews) {
      const char* text = view == KEY_WOW64_64KEY ? c.view64 : c.view32;
      DeleteIn(view);
      if (text != nullptr) {
        ASSERT_EQ(
            PutRawValue(HKEY_LOCAL_MACHINE, kSubkey, {REG_SZ, std::string(text) + '\0'}, view), 0);
      }
    }
    char buffer[64];
    EXPECT_EQ(settings_.ReadPassPhraseSetting(buffer, sizeof buffer), c.expected);
    EXPECT_STREQ(buffer, c.text);
  }
}

}  // namespace
}  // namespace kelvaron::settings_store_tests
