// The pass-phrase setting in the real registry of the prefix: most cases on a
// key of this test program's own (so that no other program sees them), one
// through the system's store at its real place.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/registry_settings_store.h"
#include "platform/services.h"
#include "platform/win32/scoped_registry_key.h"
#include "platform/win32/windows_registry_services.h"

// Outside namespace kelvaron::platform, whose HKEY (a void*) would stand in
// the system's HKEY_* macros for the system's own.
namespace kelvaron::settings_store_tests {
namespace {

using platform::RegistrySettingsStore;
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

::LONG PutRawValue(::HKEY root, const char* subkey, const RawValue& value) {
  // Holds the opened key until the function returns, on the early return as well.
  SystemKey key;
  ::LONG const created = ::RegCreateKeyExA(root, subkey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                           key.Receive(), nullptr);
  if (created != ERROR_SUCCESS) return created;
  // The size comes from the bytes and not from a search for a NUL, which lets the tests store
  // strings without one.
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

// The system's store keeps the value at its real place. Whatever was there
// before the test is put back after it.
class MachineSettingTest : public ::testing::Test {
 protected:
  static constexpr char kSubkey[] = "SOFTWARE\\Kelvaron\\Programs";

  void SetUp() override {
    ::DWORD size = sizeof saved_;
    // Asks the registry directly and not the store, so that saving does not depend on the code
    // under test. A missing value makes this false.
    savedOk_ = ::RegGetValueA(HKEY_LOCAL_MACHINE, kSubkey, kValueName, RRF_RT_REG_SZ, nullptr,
                              saved_, &size) == ERROR_SUCCESS;
  }
  void TearDown() override {
    if (savedOk_) {
      // PutRawValue adds no NUL, so it is appended here to store a properly ended string.
      EXPECT_EQ(PutRawValue(HKEY_LOCAL_MACHINE, kSubkey, {REG_SZ, std::string(saved_) + '\0'}), 0);
    } else {
      // The result is ignored because the test may have removed the value already; the check after
      // it shows that none is left.
      static_cast<void>(::RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kSubkey, kValueName));
      EXPECT_EQ(Stored(), "");
    }
  }

  // The value as the registry itself has it, or "" when there is none.
  static std::string Stored() {
    char text[128] = {};
    ::DWORD size = sizeof text;
    if (::RegGetValueA(HKEY_LOCAL_MACHINE, kSubkey, kValueName, RRF_RT_REG_SZ, nullptr, text,
                       &size) != ERROR_SUCCESS) {
      return "";
    }
    return text;
  }

  SettingsStore& settings_ = *SystemServices().settings;

 private:
  char saved_[256] = {};
  bool savedOk_ = false;
};

TEST_F(MachineSettingTest, KeepsTheValueUnderTheMachinesKelvaronProgramsKey) {
  char buffer[64];
  ASSERT_EQ(settings_.WritePassPhraseSetting("platform test phrase"), S_OK);
  // Checked past the store first: if it wrote and read at the same wrong place, its own reading
  // would still agree.
  EXPECT_EQ(Stored(), "platform test phrase");
  EXPECT_EQ(settings_.ReadPassPhraseSetting(buffer, sizeof buffer), SettingState::kPresent);
  EXPECT_STREQ(buffer, "platform test phrase");

  ASSERT_EQ(settings_.RemovePassPhraseSetting(), S_OK);
  EXPECT_EQ(Stored(), "");
  EXPECT_EQ(settings_.ReadPassPhraseSetting(buffer, sizeof buffer), SettingState::kAbsent);

  // Four bytes make a valid number, so only the type is wrong, and the store must call the value
  // unusable rather than absent. TearDown then replaces or deletes it.
  ASSERT_EQ(PutRawValue(HKEY_LOCAL_MACHINE, kSubkey, {REG_DWORD, std::string(4, '\x01')}), 0);
  EXPECT_EQ(settings_.ReadPassPhraseSetting(buffer, sizeof buffer), SettingState::kUnusable);
}

}  // namespace
}  // namespace kelvaron::settings_store_tests
