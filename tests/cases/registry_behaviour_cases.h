// The registry's behaviour, as one set of cases that every registry must
// pass: the system's own on Windows (Wine's advapi32 under test) and our
// SQLite store on Linux run exactly these. Each test program instantiates
// the suite with a Backend of its own:
//
//   struct Backend {
//     kelvaron::platform::RegistryServices& registry();
//     // Sets a variable of the process's environment, for REG_EXPAND_SZ.
//     static void SetVariable(const char* name, const char* value);
//   };
//
// Every case works under a scratch key of its own,
// HKEY_CURRENT_USER\Software\KelvaronTest-<id>, deleted after it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/constants.h"
#include "platform/registry_services.h"
#include "platform/scoped_key.h"

namespace kelvaron::fakes {

using namespace kelvaron::platform;

// Deletes root\path and everything under it, deepest keys first.
inline void DeleteRegistryTree(RegistryServices& registry, HKEY root, const std::string& path) {
  ScopedKey key(registry);
  // A key that cannot be opened ends the call without a word, so deleting a tree that is not there
  // is no error. The caller gets no result and has to check for itself, as TearDown does.
  if (registry.RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS, key.Receive()) != 0) return;
  for (;;) {
    // Room for the longest key name, 255 characters, and its NUL. size is set again on each turn
    // because the call replaces it with the length of the name found.
    char name[256];
    DWORD size = sizeof name;
    // Index 0 is asked for every time, because each deletion moves the remaining sub-keys down by
    // one. With sub-keys a and b, deleting a makes b the new index 0; counting upwards would pass
    // over b.
    if (registry.RegEnumKeyExA(key.Get(), 0, name, &size, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    // The open key serves as the root of the next level, so the path there is a single name and
    // does not grow with depth.
    DeleteRegistryTree(registry, key.Get(), name);
  }
  // This has to follow the loop, since RegDeleteKeyA refuses a key that still has sub-keys.
  static_cast<void>(registry.RegDeleteKeyA(root, path.c_str()));
}

// A name for a scratch key that no other case, and no other test program,
// uses: the process's id and a count within it. Each test program defines
// it.
std::string UniqueScratchName();

// The fixture shared by all the cases. SetUp makes a scratch key and keeps a handle to it, the
// tests work relative to that handle through Scratch(), and TearDown closes it and deletes the
// tree. Create, Put, Query and the two listing methods wrap the registry's calls for steps that
// are not themselves under test; a test that examines arguments, sizes or handles calls registry_
// directly.
template <typename Backend>
class RegistryBehaviour : public ::testing::Test {
 protected:
  void SetUp() override {
    scratchPath_ = "Software\\KelvaronTest-" + UniqueScratchName();
    // A fatal failure here makes GoogleTest skip the test's body, so no test runs against a null
    // scratch handle.
    ASSERT_EQ(registry_.RegCreateKeyExA(HKEY_CURRENT_USER, scratchPath_.c_str(), 0, nullptr, 0,
                                        KEY_ALL_ACCESS, nullptr, scratch_.Receive(), nullptr),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    scratch_.Receive();  // closes it
    DeleteRegistryTree(registry_, HKEY_CURRENT_USER, scratchPath_);
    // DeleteRegistryTree reports nothing, so a failed clean-up would go unseen without this
    // opening. It also catches a tree that is only partly deleted, because the scratch key stays
    // as long as something is below it.
    ScopedKey gone(registry_);
    EXPECT_EQ(registry_.RegOpenKeyExA(HKEY_CURRENT_USER, scratchPath_.c_str(), 0, KEY_READ,
                                      gone.Receive()),
              ERROR_FILE_NOT_FOUND);
  }

  HKEY Scratch() const { return scratch_.Get(); }

  LONG Create(const char* path, HKEY under = nullptr) {
    // The handle belongs to this local ScopedKey, so the caller gets only the result and must open
    // the key itself to work in it. Missing parents are made on the way, which lets a test ask for
    // "X\\Y\\Z" in one call.
    ScopedKey key(registry_);
    return registry_.RegCreateKeyExA(under != nullptr ? under : Scratch(), path, 0, nullptr, 0,
                                     KEY_ALL_ACCESS, nullptr, key.Receive(), nullptr);
  }

  LONG Put(HKEY key, const char* name, DWORD type, const std::string& bytes) {
    // The bytes are stored exactly as given and no NUL is added. Text therefore has to bring its
    // own, as in std::string("text", 5) for four letters, and a null name passes through to mean
    // the default value.
    return registry_.RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                    static_cast<DWORD>(bytes.size()));
  }

  // The names of key's sub-keys, or of its values, in the registry's order.
  std::vector<std::string> SubKeyNames(HKEY key) {
    std::vector<std::string> names;
    for (DWORD i = 0;; ++i) {
      char name[256];
      DWORD size = sizeof name;
      const LONG got =
          registry_.RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
      // Any failure ends the list, but only ERROR_NO_MORE_ITEMS is the proper end. Another error
      // still fails the test instead of looking like a shorter list.
      if (got != ERROR_SUCCESS) {
        EXPECT_EQ(got, ERROR_NO_MORE_ITEMS);
        break;
      }
      // The length given back does not count the NUL: for "CaseKey" it is 7, though 8 bytes were
      // written.
      EXPECT_EQ(size, std::strlen(name));
      names.push_back(name);
    }
    return names;
  }
  std::vector<std::string> ValueNames(HKEY key) {
    std::vector<std::string> names;
    for (DWORD i = 0;; ++i) {
      // Enough for the value names that the tests list. A value name may be far longer than a key
      // name, and one of 256 characters or more would end this list with ERROR_MORE_DATA and a
      // failed expectation.
      char name[256];
      DWORD size = sizeof name;
      const LONG got =
          registry_.RegEnumValueA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
      if (got != ERROR_SUCCESS) {
        EXPECT_EQ(got, ERROR_NO_MORE_ITEMS);
        break;
      }
      names.push_back(name);
    }
    return names;
  }

  struct Stored {
    LONG result;
    DWORD type;
    std::string bytes;
  };
  Stored Query(HKEY key, const char* name) {
    // The type and bytes start with values that no test stores, so a call that succeeds without
    // filling them in is noticed. Values of up to 256 bytes can be read this way.
    Stored stored{0, 0xFFFF, std::string(256, '#')};
    DWORD size = static_cast<DWORD>(stored.bytes.size());
    stored.result = registry_.RegQueryValueExA(key, name, nullptr, &stored.type,
                                               reinterpret_cast<BYTE*>(stored.bytes.data()), &size);
    // On success the string is cut to the size reported, and on failure it is emptied, so the
    // filler never reaches a comparison and a failed query shows no bytes.
    stored.bytes.resize(stored.result == ERROR_SUCCESS ? size : 0);
    return stored;
  }

  // Members are constructed in this order and destroyed in reverse: registry_ is bound by a call
  // on backend_, and scratch_ further down is built from registry_. The backend therefore exists
  // before both and outlives the scratch handle.
  Backend backend_;
  RegistryServices& registry_ = backend_.Registry();

 private:
  std::string scratchPath_;
  ScopedKey scratch_{registry_};
};

TYPED_TEST_SUITE_P(RegistryBehaviour);

// How paths are taken, step by step on one tree: X\Y\Z is there first.
TYPED_TEST_P(RegistryBehaviour, ResolvesPathsAsThePlatformDoes) {
  enum class Call { kOpen, kCreate, kDelete };
  struct Step {
    Call call;
    const char* path;
    LONG result;
    DWORD disposition;  // for Create: what it reports
  };
  constexpr DWORD kNew = REG_CREATED_NEW_KEY;
  constexpr DWORD kOld = REG_OPENED_EXISTING_KEY;
  // A named variable because the step holds only its c_str(), which must stay valid until the loop
  // has run. 255 characters is the longest key name that is accepted.
  const std::string longestName(255, 'n');
  // The order of the steps is part of the test, for each one sees the tree left by those before
  // it. X\Y\Z cannot be deleted while W, created earlier in the list, is below it; once W is gone
  // the same call succeeds, and X\Y is still there. A trailing or doubled backslash is passed
  // over, but a leading one is refused.
  const Step steps[] = {
      {Call::kOpen, "X", ERROR_SUCCESS, 0},
      {Call::kOpen, "x\\Y\\z", ERROR_SUCCESS, 0},
      {Call::kOpen, "X\\Y\\Z\\", ERROR_SUCCESS, 0},
      {Call::kOpen, "X\\\\Y", ERROR_SUCCESS, 0},
      {Call::kOpen, "", ERROR_SUCCESS, 0},
      {Call::kOpen, nullptr, ERROR_SUCCESS, 0},
      {Call::kOpen, "Missing", ERROR_FILE_NOT_FOUND, 0},
      {Call::kOpen, "Missing\\Deeper", ERROR_FILE_NOT_FOUND, 0},
      {Call::kOpen, "X\\Missing", ERROR_FILE_NOT_FOUND, 0},
      {Call::kOpen, "\\X", ERROR_BAD_PATHNAME, 0},
      {Call::kOpen, "\\", ERROR_BAD_PATHNAME, 0},
      {Call::kCreate, "\\Lead", ERROR_BAD_PATHNAME, 0},
      {Call::kCreate, "x\\y", ERROR_SUCCESS, kOld},
      {Call::kCreate, "X\\Y\\Z\\W", ERROR_SUCCESS, kNew},
      {Call::kCreate, "New\\Deep\\Key", ERROR_SUCCESS, kNew},
      {Call::kCreate, "NEW\\deep", ERROR_SUCCESS, kOld},
      {Call::kCreate, "Trail\\", ERROR_SUCCESS, kNew},
      {Call::kCreate, "a/b *?.", ERROR_SUCCESS, kNew},
      {Call::kOpen, "A/B *?.", ERROR_SUCCESS, 0},
      {Call::kCreate, longestName.c_str(), ERROR_SUCCESS, kNew},
      {Call::kDelete, "\\X", ERROR_BAD_PATHNAME, 0},
      {Call::kDelete, nullptr, ERROR_INVALID_PARAMETER, 0},
      {Call::kDelete, "Missing", ERROR_FILE_NOT_FOUND, 0},
      {Call::kDelete, "Missing\\Deeper", ERROR_FILE_NOT_FOUND, 0},
      {Call::kDelete, "X", ERROR_ACCESS_DENIED, 0},
      {Call::kDelete, "X\\Y\\Z", ERROR_ACCESS_DENIED, 0},
      {Call::kDelete, "x\\y\\z\\w\\", ERROR_SUCCESS, 0},
      {Call::kOpen, "X\\Y\\Z\\W", ERROR_FILE_NOT_FOUND, 0},
      {Call::kDelete, "X\\Y\\Z", ERROR_SUCCESS, 0},
      {Call::kOpen, "X\\Y", ERROR_SUCCESS, 0},
  };
  ASSERT_EQ(this->Create("X\\Y\\Z"), ERROR_SUCCESS);
  int number = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE("step " + std::to_string(number++) + ": " +
                 (step.path != nullptr ? step.path : "(null)"));
    RegistryServices& registry = this->registry_;
    // A value that is not null, so that finding null after a failed call proves that the call
    // cleared the handle and did not just leave it alone.
    HKEY opened = reinterpret_cast<HKEY>(std::uintptr_t{0x7770});
    DWORD disposition = 0;
    LONG result = 0;
    switch (step.call) {
      case Call::kOpen:
        result = registry.RegOpenKeyExA(this->Scratch(), step.path, 0, KEY_READ, &opened);
        break;
      case Call::kCreate:
        result = registry.RegCreateKeyExA(this->Scratch(), step.path, 0, nullptr, 0, KEY_ALL_ACCESS,
                                          nullptr, &opened, &disposition);
        break;
      case Call::kDelete:
        result = registry.RegDeleteKeyA(this->Scratch(), step.path);
        // Deleting gives no handle. Clearing the preset value satisfies the check made after a
        // failure, and after a success keeps the loop from closing something that was never
        // opened.
        opened = nullptr;
        break;
    }
    EXPECT_EQ(result, step.result);
    if (step.call == Call::kCreate && result == ERROR_SUCCESS) {
      EXPECT_EQ(disposition, step.disposition);
    }
    if (result != ERROR_SUCCESS) {
      // A failed opening leaves no handle behind.
      EXPECT_EQ(opened, nullptr);
    } else if (opened != nullptr) {
      // Opening an empty or null path below the scratch key gives a second handle to the same key.
      // Closing it must not close the fixture's own, which later steps still use. A root key
      // behaves differently and gives back itself.
      EXPECT_NE(opened, this->Scratch());
      EXPECT_EQ(registry.RegCloseKey(opened), ERROR_SUCCESS);
    }
  }
}

TYPED_TEST_P(RegistryBehaviour, KeepsRootKeysInPlace) {
  RegistryServices& registry = this->registry_;
  HKEY opened = nullptr;
  ASSERT_EQ(registry.RegOpenKeyExA(HKEY_CURRENT_USER, "", 0, KEY_READ, &opened), ERROR_SUCCESS);
  EXPECT_EQ(opened, HKEY_CURRENT_USER);
  ASSERT_EQ(registry.RegOpenKeyExA(HKEY_CURRENT_USER, nullptr, 0, KEY_READ, &opened),
            ERROR_SUCCESS);
  EXPECT_EQ(opened, HKEY_CURRENT_USER);
  // Closing a root key succeeds but changes nothing: the calls after this one go on using
  // HKEY_CURRENT_USER. For the same reason the handles opened above need no closing of their own.
  EXPECT_EQ(registry.RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_EQ(registry.RegDeleteKeyA(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
  ScopedKey software(registry);
  EXPECT_EQ(registry.RegCreateKeyExA(HKEY_CURRENT_USER, "Software", 0, nullptr, 0, KEY_READ,
                                     nullptr, software.Receive(), nullptr),
            ERROR_SUCCESS);
  // One null handle and one value that no call here has returned. Each must be refused before
  // anything else about the call is considered, even for RegOpenKeyExA with a path that could not
  // be found.
  const HKEY notHandles[] = {nullptr, reinterpret_cast<HKEY>(std::uintptr_t{0x7FFF0000})};
  for (HKEY bad : notHandles) {
    DWORD count = 0;
    EXPECT_EQ(registry.RegCloseKey(bad), ERROR_INVALID_HANDLE);
    EXPECT_EQ(registry.RegOpenKeyExA(bad, "x", 0, KEY_READ, &opened), ERROR_INVALID_HANDLE);
    EXPECT_EQ(registry.RegQueryInfoKeyA(bad, nullptr, nullptr, nullptr, &count, nullptr, nullptr,
                                        nullptr, nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(registry.RegFlushKey(bad), ERROR_INVALID_HANDLE);
  }
  EXPECT_EQ(registry.RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_EQ(registry.RegFlushKey(this->Scratch()), ERROR_SUCCESS);
}

TYPED_TEST_P(RegistryBehaviour, MatchesNamesWithoutCaseAndKeepsTheirs) {
  RegistryServices& registry = this->registry_;
  DWORD disposition = 0;
  ScopedKey key(registry);
  ASSERT_EQ(registry.RegCreateKeyExA(this->Scratch(), "CaseKey", 0, nullptr, 0, KEY_ALL_ACCESS,
                                     nullptr, key.Receive(), &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  // A second handle to the same key, reached by another spelling. Below, values are written and
  // deleted through one handle and read through the other, so both must see a single key and not a
  // copy each.
  ScopedKey again(registry);
  ASSERT_EQ(registry.RegCreateKeyExA(this->Scratch(), "CASEKEY", 0, nullptr, 0, KEY_ALL_ACCESS,
                                     nullptr, again.Receive(), &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  EXPECT_EQ(this->SubKeyNames(this->Scratch()), std::vector<std::string>{"CaseKey"});

  ASSERT_EQ(this->Put(key.Get(), "Value", REG_SZ, std::string("text", 5)), ERROR_SUCCESS);
  // This replaces the type and bytes of the value but not its name: it is still listed as "Value",
  // the spelling it was first written with.
  ASSERT_EQ(this->Put(again.Get(), "VALUE", REG_DWORD, std::string("\x01\x02\x03\x04", 4)),
            ERROR_SUCCESS);
  EXPECT_EQ(this->ValueNames(key.Get()), std::vector<std::string>{"Value"});
  const auto stored = this->Query(key.Get(), "vALUE");
  EXPECT_EQ(stored.result, ERROR_SUCCESS);
  EXPECT_EQ(stored.type, REG_DWORD);
  EXPECT_EQ(stored.bytes, std::string("\x01\x02\x03\x04", 4));
  EXPECT_EQ(registry.RegDeleteValueA(again.Get(), "value"), ERROR_SUCCESS);
  EXPECT_EQ(this->ValueNames(key.Get()), std::vector<std::string>{});
}

TYPED_TEST_P(RegistryBehaviour, ListsSubKeysAndValuesByNameWithoutCase) {
  // In mixed order, so that a registry listing by time of creation would fail. In ASCII, [ _ and `
  // (0x5B, 0x5F, 0x60) lie between Z (0x5A) and a (0x61), so they show which case is compared: as
  // capitals, the letters would come before them.
  const char* names[] = {"b", "A", "_x", "c", "B2", "a1", "Zed", "[q", "`t", "~", "10", "9", "Ab"};
  // Letters compare as small letters, so [ _ ` come before them and ~ after.
  const std::vector<std::string> order = {"10", "9", "[q", "_x", "`t",  "A", "a1",
                                          "Ab", "b", "B2", "c",  "Zed", "~"};
  for (const char* name : names) {
    ASSERT_EQ(this->Create(name), ERROR_SUCCESS);
    ASSERT_EQ(this->Put(this->Scratch(), name, REG_BINARY, "v"), ERROR_SUCCESS);
  }
  EXPECT_EQ(this->SubKeyNames(this->Scratch()), order);
  EXPECT_EQ(this->ValueNames(this->Scratch()), order);
  // Deleting and adding keeps the order by name.
  ASSERT_EQ(this->registry_.RegDeleteKeyA(this->Scratch(), "A"), ERROR_SUCCESS);
  ASSERT_EQ(this->Create("a"), ERROR_SUCCESS);
  std::vector<std::string> renamed = order;
  // Index 5 is where "A" stood, after the two numbers and the three signs. The key made again
  // takes the same place but shows the new spelling, so nothing of the deleted key's name is kept.
  renamed[5] = "a";
  EXPECT_EQ(this->SubKeyNames(this->Scratch()), renamed);
}

TYPED_TEST_P(RegistryBehaviour, KeepsEachValuesTypeAndBytes) {
  struct Case {
    const char* name;
    DWORD type;
    std::string bytes;
  };
  // The bytes need not suit the type: a REG_DWORD of 3 bytes, a REG_NONE with data and a type
  // number without a name all come back as they were put. Lengths are explicit where data holds
  // NULs, for example 9 for "one\0two\0\0": 3 + 1 + 3 + 1 and the closing NUL.
  const Case cases[] = {
      {"string", REG_SZ, std::string("some text", 10)},
      {"empty string", REG_SZ, std::string(1, '\0')},
      {"expandable", REG_EXPAND_SZ, std::string("%PATH%\\x", 9)},
      {"several", REG_MULTI_SZ, std::string("one\0two\0\0", 9)},
      {"bytes", REG_BINARY, std::string("\x00\x01\xFF\x7F", 4)},
      {"no bytes", REG_BINARY, ""},
      {"number", REG_DWORD, std::string("\x78\x56\x34\x12", 4)},
      {"short number", REG_DWORD, std::string("\x01\x02\x03", 3)},
      {"big number", REG_QWORD, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
      {"nothing", REG_NONE, std::string("\x05", 1)},
      {"type of its own", 0x12345, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(this->Put(this->Scratch(), c.name, c.type, c.bytes), ERROR_SUCCESS);
    const auto stored = this->Query(this->Scratch(), c.name);
    EXPECT_EQ(stored.result, ERROR_SUCCESS);
    EXPECT_EQ(stored.type, c.type);
    EXPECT_EQ(stored.bytes, c.bytes);
  }
  // Writing again changes the type as well as the bytes.
  ASSERT_EQ(this->Put(this->Scratch(), "STRING", REG_BINARY, "\x09"), ERROR_SUCCESS);
  const auto changed = this->Query(this->Scratch(), "string");
  EXPECT_EQ(changed.type, REG_BINARY);
  EXPECT_EQ(changed.bytes, "\x09");

  RegistryServices& registry = this->registry_;
  // A null pointer with a size of 3 has to be refused before anything is stored, which the query
  // after it confirms: the value does not exist, not even empty.
  EXPECT_EQ(registry.RegSetValueExA(this->Scratch(), "no data", 0, REG_BINARY, nullptr, 3),
            ERROR_NOACCESS);
  EXPECT_EQ(this->Query(this->Scratch(), "no data").result, ERROR_FILE_NOT_FOUND);
  // 16383 characters is the longest value name. One more is refused with ERROR_INVALID_PARAMETER
  // rather than cut short.
  const std::string longest(16383, 'v');
  EXPECT_EQ(this->Put(this->Scratch(), longest.c_str(), REG_BINARY, "x"), ERROR_SUCCESS);
  EXPECT_EQ(this->Put(this->Scratch(), (longest + "v").c_str(), REG_BINARY, "x"),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(registry.RegDeleteValueA(this->Scratch(), "missing"), ERROR_FILE_NOT_FOUND);
}

TYPED_TEST_P(RegistryBehaviour, GivesTheDefaultValueTheEmptyName) {
  RegistryServices& registry = this->registry_;
  // A null name and an empty one are the same value. Each is used once to write and once to read
  // what the other wrote, and after a deletion by null there is nothing left for the empty name to
  // delete. In a listing it appears as "" and sorts first.
  ASSERT_EQ(this->Put(this->Scratch(), nullptr, REG_SZ, std::string("first", 6)), ERROR_SUCCESS);
  EXPECT_EQ(this->Query(this->Scratch(), "").bytes, std::string("first", 6));
  ASSERT_EQ(this->Put(this->Scratch(), "", REG_SZ, std::string("second", 7)), ERROR_SUCCESS);
  EXPECT_EQ(this->Query(this->Scratch(), nullptr).bytes, std::string("second", 7));
  ASSERT_EQ(this->Put(this->Scratch(), "named", REG_SZ, std::string("x", 2)), ERROR_SUCCESS);
  EXPECT_EQ(this->ValueNames(this->Scratch()), (std::vector<std::string>{"", "named"}));
  EXPECT_EQ(registry.RegDeleteValueA(this->Scratch(), nullptr), ERROR_SUCCESS);
  EXPECT_EQ(registry.RegDeleteValueA(this->Scratch(), ""), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(this->ValueNames(this->Scratch()), std::vector<std::string>{"named"});
}

TYPED_TEST_P(RegistryBehaviour, TellsSizesWhenBuffersAreTooSmall) {
  RegistryServices& registry = this->registry_;
  const std::string data = "0123456789A";  // 11 bytes
  ASSERT_EQ(this->Put(this->Scratch(), "abcdef", REG_BINARY, data), ERROR_SUCCESS);
  ASSERT_EQ(this->Create("subkey"), ERROR_SUCCESS);

  // RegQueryValueExA: the size with no buffer, ERROR_MORE_DATA and the size
  // for a small one, the bytes for one that fits.
  struct QueryCase {
    bool buffer;
    DWORD size;
    LONG result;
    DWORD sizeAfter;
  };
  // With no buffer the size passed in does not matter and the call succeeds with 11. With a
  // buffer, 10 is one byte short and 11 is just enough. The type is told in all six cases, even
  // when the data does not fit.
  const QueryCase queries[] = {
      {false, 0, ERROR_SUCCESS, 11},  {false, 3, ERROR_SUCCESS, 11},
      {true, 0, ERROR_MORE_DATA, 11}, {true, 10, ERROR_MORE_DATA, 11},
      {true, 11, ERROR_SUCCESS, 11},  {true, 64, ERROR_SUCCESS, 11},
  };
  for (const QueryCase& q : queries) {
    SCOPED_TRACE("query with " + std::to_string(q.size));
    BYTE buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    DWORD size = q.size;
    DWORD type = 0;
    EXPECT_EQ(registry.RegQueryValueExA(this->Scratch(), "abcdef", nullptr, &type,
                                        q.buffer ? buffer : nullptr, &size),
              q.result);
    EXPECT_EQ(size, q.sizeAfter);
    EXPECT_EQ(type, REG_BINARY);
    if (q.result == ERROR_SUCCESS && q.buffer) {
      EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 11), data);
    }
  }
  BYTE buffer[64];
  DWORD reserved = 0;
  // The combinations of pointers: a buffer without a size is refused, as is a reserved argument
  // that is not null. With neither buffer nor size the call only tells whether the value exists,
  // and so succeeds for "abcdef" and not for "missing".
  EXPECT_EQ(registry.RegQueryValueExA(this->Scratch(), "abcdef", nullptr, nullptr, buffer, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(
      registry.RegQueryValueExA(this->Scratch(), "abcdef", &reserved, nullptr, nullptr, nullptr),
      ERROR_INVALID_PARAMETER);
  EXPECT_EQ(
      registry.RegQueryValueExA(this->Scratch(), "abcdef", nullptr, nullptr, nullptr, nullptr),
      ERROR_SUCCESS);
  EXPECT_EQ(
      registry.RegQueryValueExA(this->Scratch(), "missing", nullptr, nullptr, nullptr, nullptr),
      ERROR_FILE_NOT_FOUND);

  // RegEnumKeyExA: room for the NUL is needed; the length given back has
  // none; a name that does not fit leaves the size as it was.
  struct NameCase {
    DWORD room;
    LONG result;
    DWORD after;
  };
  // "subkey" has 6 letters and needs 7 bytes with its NUL. Room for 6 therefore fails and leaves 6
  // as it was, while room for 7 succeeds and also gives 6, now as the length; only the result
  // tells the two apart.
  const NameCase keyNames[] = {{0, ERROR_MORE_DATA, 0},
                               {3, ERROR_MORE_DATA, 3},
                               {6, ERROR_MORE_DATA, 6},
                               {7, ERROR_SUCCESS, 6},
                               {64, ERROR_SUCCESS, 6}};
  for (const NameCase& n : keyNames) {
    SCOPED_TRACE("key name room " + std::to_string(n.room));
    char name[64] = {};
    DWORD room = n.room;
    EXPECT_EQ(
        registry.RegEnumKeyExA(this->Scratch(), 0, name, &room, nullptr, nullptr, nullptr, nullptr),
        n.result);
    EXPECT_EQ(room, n.after);
    if (n.result == ERROR_SUCCESS) {
      EXPECT_STREQ(name, "subkey");
    }
  }
  // RegEnumValueA: the same for names; the data's size is told whenever the
  // data does not fit, and then the name is not given.
  struct ValueCase {
    DWORD nameRoom;
    bool buffer;
    DWORD dataRoom;
    LONG result;
    DWORD nameAfter;
    DWORD dataAfter;
  };
  // The name "abcdef" needs 7 bytes and the data 11. Room of 7 and 4 fails because of the data, so
  // the name's size stays 7 and does not become 6, while the data's size becomes 11. With no data
  // buffer a data room of 0 is no failure, and the size is still told.
  const ValueCase values[] = {
      {6, false, 0, ERROR_MORE_DATA, 6, 11}, {7, false, 0, ERROR_SUCCESS, 6, 11},
      {7, true, 4, ERROR_MORE_DATA, 7, 11},  {3, true, 2, ERROR_MORE_DATA, 3, 11},
      {7, true, 11, ERROR_SUCCESS, 6, 11},   {64, true, 64, ERROR_SUCCESS, 6, 11},
      {0, false, 0, ERROR_MORE_DATA, 0, 11},
  };
  for (const ValueCase& v : values) {
    SCOPED_TRACE("value name room " + std::to_string(v.nameRoom) + ", data room " +
                 std::to_string(v.dataRoom));
    char name[64];
    std::memset(name, '#', sizeof name);
    BYTE bytes[64];
    DWORD nameRoom = v.nameRoom;
    DWORD dataRoom = v.dataRoom;
    DWORD type = 0;
    EXPECT_EQ(registry.RegEnumValueA(this->Scratch(), 0, name, &nameRoom, nullptr, &type,
                                     v.buffer ? bytes : nullptr, &dataRoom),
              v.result);
    EXPECT_EQ(nameRoom, v.nameAfter);
    EXPECT_EQ(dataRoom, v.dataAfter);
    if (v.result == ERROR_SUCCESS) {
      EXPECT_STREQ(name, "abcdef");
      EXPECT_EQ(type, REG_BINARY);
    }
    if (v.result == ERROR_SUCCESS && v.buffer) {
      EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 11), data);
    }
  }
  char name[64];
  // The room is set anew before each of these calls, since the one before may have changed it;
  // otherwise a failure could come from a small buffer and not from the index or the reserved
  // argument being tested. Index 1 is past the end, because the scratch key has one sub-key and
  // one value.
  DWORD room = sizeof name;
  EXPECT_EQ(
      registry.RegEnumKeyExA(this->Scratch(), 1, name, &room, nullptr, nullptr, nullptr, nullptr),
      ERROR_NO_MORE_ITEMS);
  room = sizeof name;
  EXPECT_EQ(
      registry.RegEnumValueA(this->Scratch(), 1, name, &room, nullptr, nullptr, nullptr, nullptr),
      ERROR_NO_MORE_ITEMS);
  room = sizeof name;
  EXPECT_EQ(
      registry.RegEnumKeyExA(this->Scratch(), 0, name, &room, &reserved, nullptr, nullptr, nullptr),
      ERROR_INVALID_PARAMETER);
  room = sizeof name;
  EXPECT_EQ(
      registry.RegEnumValueA(this->Scratch(), 0, name, &room, &reserved, nullptr, nullptr, nullptr),
      ERROR_INVALID_PARAMETER);
  EXPECT_EQ(
      registry.RegEnumValueA(this->Scratch(), 0, name, nullptr, nullptr, nullptr, nullptr, nullptr),
      ERROR_INVALID_PARAMETER);
}

TYPED_TEST_P(RegistryBehaviour, SumsUpAKeyWithoutTheNuls) {
  RegistryServices& registry = this->registry_;
  ScopedKey classy(registry);
  // An array and not a literal, because the class parameter of RegCreateKeyExA is a pointer to
  // characters that are not const.
  char className[] = "MyClass";
  ASSERT_EQ(registry.RegCreateKeyExA(this->Scratch(), "ClassKey", 0, className, 0, KEY_ALL_ACCESS,
                                     nullptr, classy.Receive(), nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(this->Create("subkey"), ERROR_SUCCESS);
  ASSERT_EQ(this->Put(this->Scratch(), "abcdef", REG_BINARY, std::string(11, 'x')), ERROR_SUCCESS);
  ASSERT_EQ(this->Put(this->Scratch(), "b", REG_BINARY, std::string(22, 'y')), ERROR_SUCCESS);

  DWORD subKeys = 0, longestSubKey = 0, longestClass = 0, values = 0, longestValueName = 0,
        longestValue = 0;
  char found[64] = "#";
  DWORD foundRoom = sizeof found;
  // The scratch key was made without a class, so the "#" in found must be replaced by an empty
  // string and the room by 0. The longest lengths are taken over all entries: ClassKey (8) beats
  // subkey (6), and 22 bytes beat 11, though that value has the shorter name.
  ASSERT_EQ(registry.RegQueryInfoKeyA(this->Scratch(), found, &foundRoom, nullptr, &subKeys,
                                      &longestSubKey, &longestClass, &values, &longestValueName,
                                      &longestValue, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_STREQ(found, "");
  EXPECT_EQ(foundRoom, 0u);
  EXPECT_EQ(subKeys, 2u);
  EXPECT_EQ(longestSubKey, 8u);  // ClassKey
  EXPECT_EQ(longestClass, 7u);   // MyClass
  EXPECT_EQ(values, 2u);
  EXPECT_EQ(longestValueName, 6u);  // abcdef
  EXPECT_EQ(longestValue, 22u);

  foundRoom = sizeof found;
  ASSERT_EQ(registry.RegQueryInfoKeyA(classy.Get(), found, &foundRoom, nullptr, &subKeys, nullptr,
                                      nullptr, &values, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_STREQ(found, "MyClass");
  EXPECT_EQ(foundRoom, 7u);
  EXPECT_EQ(subKeys, 0u);
  EXPECT_EQ(values, 0u);
  // "MyClass" is 7 letters, so room for 7 leaves none for the NUL and the call fails, just as it
  // does for the names of keys.
  foundRoom = 7;
  EXPECT_EQ(registry.RegQueryInfoKeyA(classy.Get(), found, &foundRoom, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            ERROR_MORE_DATA);

  char name[64];
  DWORD nameRoom = sizeof name;
  char classOf[64];
  DWORD classRoom = sizeof classOf;
  FILETIME written{};
  // ClassKey is at index 0 because it sorts before subkey. A FILETIME counts units of 100
  // nanoseconds from 1601 and its low half runs over about every seven minutes, so any present-day
  // time has a high half that is not 0.
  ASSERT_EQ(registry.RegEnumKeyExA(this->Scratch(), 0, name, &nameRoom, nullptr, classOf,
                                   &classRoom, &written),
            ERROR_SUCCESS);
  EXPECT_STREQ(name, "ClassKey");
  EXPECT_STREQ(classOf, "MyClass");
  EXPECT_EQ(classRoom, 7u);
  EXPECT_NE(written.dwHighDateTime, 0u);
}

TYPED_TEST_P(RegistryBehaviour, RefusesToDeleteAKeyThatHasSubKeys) {
  RegistryServices& registry = this->registry_;
  ASSERT_EQ(this->Create("Parent\\Child"), ERROR_SUCCESS);
  ScopedKey parent(registry);
  ASSERT_EQ(registry.RegOpenKeyExA(this->Scratch(), "Parent", 0, KEY_ALL_ACCESS, parent.Receive()),
            ERROR_SUCCESS);
  ASSERT_EQ(this->Put(parent.Get(), "kept", REG_SZ, std::string("yes", 4)), ERROR_SUCCESS);
  // The deletion is tried by name from above and by the empty path on the key's own handle;
  // neither may get round the sub-key. Both must fail as a whole, so the value and the child are
  // looked at afterwards.
  EXPECT_EQ(registry.RegDeleteKeyA(this->Scratch(), "Parent"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(registry.RegDeleteKeyA(parent.Get(), ""), ERROR_ACCESS_DENIED);
  // Nothing of it went.
  EXPECT_EQ(this->Query(parent.Get(), "kept").result, ERROR_SUCCESS);
  EXPECT_EQ(this->SubKeyNames(parent.Get()), std::vector<std::string>{"Child"});
  EXPECT_EQ(registry.RegDeleteKeyA(parent.Get(), "Child"), ERROR_SUCCESS);
  // With the child gone the key can be deleted, although it still holds a value and a handle to it
  // is open: only sub-keys stand in the way.
  EXPECT_EQ(registry.RegDeleteKeyA(this->Scratch(), "parent"), ERROR_SUCCESS);
  ScopedKey gone(registry);
  EXPECT_EQ(registry.RegOpenKeyExA(this->Scratch(), "Parent", 0, KEY_READ, gone.Receive()),
            ERROR_FILE_NOT_FOUND);
}

TYPED_TEST_P(RegistryBehaviour, AnswersKeyDeletedOnHandlesOfDeletedKeys) {
  RegistryServices& registry = this->registry_;
  // A plain handle and not a ScopedKey, because the test closes it itself and then closes it again
  // to see ERROR_INVALID_HANDLE.
  HKEY stale = nullptr;
  ASSERT_EQ(registry.RegCreateKeyExA(this->Scratch(), "Doomed", 0, nullptr, 0, KEY_ALL_ACCESS,
                                     nullptr, &stale, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(this->Put(stale, "v", REG_SZ, std::string("a", 2)), ERROR_SUCCESS);
  ASSERT_EQ(registry.RegDeleteKeyA(this->Scratch(), "Doomed"), ERROR_SUCCESS);
  // A key of the same name made afterwards is another key.
  ASSERT_EQ(this->Create("Doomed"), ERROR_SUCCESS);

  char name[64];
  DWORD room = sizeof name;
  BYTE data[16];
  DWORD size = sizeof data;
  DWORD count = 0;
  HKEY opened = nullptr;
  // The calls are made while this list is built, from top to bottom, and their results are judged
  // in the loop below. With a new Doomed in place, a registry that looked the key up again by its
  // name would answer some of them from the new key. An empty path, which normally opens the key
  // itself, fails here too.
  const std::pair<const char*, LONG> calls[] = {
      {"query", registry.RegQueryValueExA(stale, "v", nullptr, nullptr, nullptr, nullptr)},
      {"set", this->Put(stale, "v", REG_SZ, std::string("b", 2))},
      {"delete value", registry.RegDeleteValueA(stale, "v")},
      {"enum keys",
       registry.RegEnumKeyExA(stale, 0, name, &room, nullptr, nullptr, nullptr, nullptr)},
      {"enum values", registry.RegEnumValueA(stale, 0, name, &room, nullptr, nullptr, data, &size)},
      {"info", registry.RegQueryInfoKeyA(stale, nullptr, nullptr, nullptr, &count, nullptr, nullptr,
                                         nullptr, nullptr, nullptr, nullptr, nullptr)},
      {"open itself", registry.RegOpenKeyExA(stale, "", 0, KEY_READ, &opened)},
      {"open below", registry.RegOpenKeyExA(stale, "sub", 0, KEY_READ, &opened)},
      {"create below", registry.RegCreateKeyExA(stale, "sub", 0, nullptr, 0, KEY_ALL_ACCESS,
                                                nullptr, &opened, nullptr)},
      {"delete below", registry.RegDeleteKeyA(stale, "sub")},
      {"delete itself", registry.RegDeleteKeyA(stale, "")},
      {"flush", registry.RegFlushKey(stale)},
      {"get", registry.RegGetValueA(stale, nullptr, "v", RRF_RT_ANY, nullptr, nullptr, nullptr)},
  };
  for (const auto& [call, result] : calls) {
    EXPECT_EQ(result, ERROR_KEY_DELETED) << call;
  }
  EXPECT_EQ(opened, nullptr);
  // A deleted key's handle still has to be closed, and closing it once succeeds. It counts as open
  // until then, which is why the calls above answer ERROR_KEY_DELETED and not
  // ERROR_INVALID_HANDLE.
  EXPECT_EQ(registry.RegCloseKey(stale), ERROR_SUCCESS);
  EXPECT_EQ(registry.RegCloseKey(stale), ERROR_INVALID_HANDLE);

  // A key may delete itself through its own handle.
  HKEY self = nullptr;
  ASSERT_EQ(registry.RegOpenKeyExA(this->Scratch(), "Doomed", 0, KEY_ALL_ACCESS, &self),
            ERROR_SUCCESS);
  // This deletes the second Doomed. The empty list at the end shows that no key of that name is
  // left, and that writing through the stale handles did not bring one back.
  EXPECT_EQ(registry.RegDeleteKeyA(self, ""), ERROR_SUCCESS);
  EXPECT_EQ(this->Put(self, "v", REG_SZ, std::string("c", 2)), ERROR_KEY_DELETED);
  EXPECT_EQ(registry.RegCloseKey(self), ERROR_SUCCESS);
  EXPECT_EQ(this->SubKeyNames(this->Scratch()), std::vector<std::string>{});
}

TYPED_TEST_P(RegistryBehaviour, GetsValuesOfTheTypesAsked) {
  // Set before any reading, since RegGetValueA expands REG_EXPAND_SZ from the process's
  // environment when it is called. The stored bytes keep the variable's name.
  TypeParam::SetVariable("KELVARON_TEST_VARIABLE", "hello");
  struct Stored {
    const char* name;
    DWORD type;
    std::string bytes;
  };
  const std::string four("\x01\x02\x03\x04", 4);
  const std::string eight("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
  const Stored stored[] = {
      {"dw", REG_DWORD, four},
      {"bin4", REG_BINARY, four},
      {"bin3", REG_BINARY, "\x01\x02\x03"},
      {"dw3", REG_DWORD, "\x01\x02\x03"},
      {"qw", REG_QWORD, eight},
      {"bin8", REG_BINARY, eight},
      {"sz", REG_SZ, std::string("text", 5)},
      {"exp", REG_EXPAND_SZ, std::string("%KELVARON_TEST_VARIABLE%\\x", 27)},
      {"multi", REG_MULTI_SZ, std::string("a\0b\0\0", 5)},
  };
  for (const Stored& s : stored) {
    ASSERT_EQ(this->Put(this->Scratch(), s.name, s.type, s.bytes), ERROR_SUCCESS);
  }
  const std::string expanded("hello\\x", 8);
  // The bytes of "exp", the eighth entry, as stored: 27 with the NUL. Expanded they are "hello\\x"
  // and a NUL, 8 bytes. Which of the two comes back tells whether the value was expanded.
  const std::string raw = stored[7].bytes;
  struct Case {
    const char* name;
    DWORD flags;
    LONG result;
    DWORD type;         // when it succeeds
    std::string bytes;  // when it succeeds
  };
  // RRF_RT_DWORD admits REG_DWORD and also REG_BINARY of 4 bytes. bin4 therefore passes, bin3 is a
  // mismatch of size, and dw3 passes because a true REG_DWORD is not measured. A type outside the
  // mask is ERROR_UNSUPPORTED_TYPE. An expanded string counts as REG_SZ, so asking for
  // REG_EXPAND_SZ by name needs RRF_NOEXPAND; without it the flags are refused before the value is
  // looked up, even for "missing".
  const Case cases[] = {
      {"dw", RRF_RT_ANY, ERROR_SUCCESS, REG_DWORD, four},
      {"dw", RRF_RT_DWORD, ERROR_SUCCESS, REG_DWORD, four},
      {"dw", RRF_RT_REG_DWORD, ERROR_SUCCESS, REG_DWORD, four},
      {"dw", RRF_RT_QWORD, ERROR_UNSUPPORTED_TYPE, 0, ""},
      {"dw", RRF_RT_REG_SZ, ERROR_UNSUPPORTED_TYPE, 0, ""},
      {"dw", 0, ERROR_UNSUPPORTED_TYPE, 0, ""},
      {"dw3", RRF_RT_DWORD, ERROR_SUCCESS, REG_DWORD, "\x01\x02\x03"},
      {"bin4", RRF_RT_DWORD, ERROR_SUCCESS, REG_BINARY, four},
      {"bin4", RRF_RT_REG_DWORD, ERROR_UNSUPPORTED_TYPE, 0, ""},
      {"bin4", RRF_RT_QWORD, ERROR_DATATYPE_MISMATCH, 0, ""},
      {"bin3", RRF_RT_DWORD, ERROR_DATATYPE_MISMATCH, 0, ""},
      {"bin3", RRF_RT_REG_BINARY, ERROR_SUCCESS, REG_BINARY, "\x01\x02\x03"},
      {"bin3", RRF_RT_ANY, ERROR_SUCCESS, REG_BINARY, "\x01\x02\x03"},
      {"bin8", RRF_RT_QWORD, ERROR_SUCCESS, REG_BINARY, eight},
      {"bin8", RRF_RT_DWORD, ERROR_DATATYPE_MISMATCH, 0, ""},
      {"qw", RRF_RT_QWORD, ERROR_SUCCESS, REG_QWORD, eight},
      {"qw", RRF_RT_DWORD, ERROR_UNSUPPORTED_TYPE, 0, ""},
      {"sz", RRF_RT_REG_SZ, ERROR_SUCCESS, REG_SZ, std::string("text", 5)},
      {"sz", RRF_RT_REG_BINARY, ERROR_UNSUPPORTED_TYPE, 0, ""},
      {"exp", RRF_RT_ANY, ERROR_SUCCESS, REG_SZ, expanded},
      {"exp", RRF_RT_REG_SZ, ERROR_SUCCESS, REG_SZ, expanded},
      {"exp", RRF_RT_REG_EXPAND_SZ, ERROR_INVALID_PARAMETER, 0, ""},
      {"exp", RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ, ERROR_INVALID_PARAMETER, 0, ""},
      {"exp", RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, ERROR_SUCCESS, REG_EXPAND_SZ, raw},
      {"exp", RRF_RT_ANY | RRF_NOEXPAND, ERROR_SUCCESS, REG_EXPAND_SZ, raw},
      {"exp", RRF_RT_REG_SZ | RRF_NOEXPAND, ERROR_UNSUPPORTED_TYPE, 0, ""},
      {"multi", RRF_RT_REG_MULTI_SZ, ERROR_SUCCESS, REG_MULTI_SZ, std::string("a\0b\0\0", 5)},
      {"missing", RRF_RT_ANY, ERROR_FILE_NOT_FOUND, 0, ""},
      {"missing", RRF_RT_REG_EXPAND_SZ, ERROR_INVALID_PARAMETER, 0, ""},
  };
  RegistryServices& registry = this->registry_;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " with flags " + std::to_string(c.flags));
    char buffer[64];
    DWORD size = sizeof buffer;
    DWORD type = 0xFFFF;
    EXPECT_EQ(
        registry.RegGetValueA(this->Scratch(), nullptr, c.name, c.flags, &type, buffer, &size),
        c.result);
    // After a failure only the result is compared; the type and bytes in the table are
    // placeholders for those rows.
    if (c.result != ERROR_SUCCESS) continue;
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(std::string(buffer, size), c.bytes);
  }

  // Sizes: asked for, and too small; with RRF_ZEROONFAILURE the buffer is
  // cleared when the call fails.
  DWORD size = 0;
  EXPECT_EQ(
      registry.RegGetValueA(this->Scratch(), nullptr, "exp", RRF_RT_ANY, nullptr, nullptr, &size),
      ERROR_SUCCESS);
  // The size told is that of the expanded text, 8, and not of the 27 bytes stored, so a buffer
  // made from it fits what the next call would write.
  EXPECT_EQ(size, expanded.size());
  char buffer[8] = "#######";
  size = 3;
  EXPECT_EQ(
      registry.RegGetValueA(this->Scratch(), nullptr, "sz", RRF_RT_ANY, nullptr, buffer, &size),
      ERROR_MORE_DATA);
  EXPECT_EQ(size, 5u);
  // Set back to 3, because the failed call before left the needed size of 5 here, and with 5 this
  // call would succeed.
  size = 3;
  EXPECT_EQ(registry.RegGetValueA(this->Scratch(), nullptr, "sz", RRF_RT_ANY | RRF_ZEROONFAILURE,
                                  nullptr, buffer, &size),
            ERROR_MORE_DATA);
  // Only the 3 bytes that the caller said it had are cleared. The fourth is still "#", so the call
  // did not write past the size given, although the array is larger.
  EXPECT_EQ(std::string(buffer, 4), std::string("\0\0\0#", 4));
  EXPECT_EQ(
      registry.RegGetValueA(this->Scratch(), nullptr, "sz", RRF_RT_ANY, nullptr, buffer, nullptr),
      ERROR_INVALID_PARAMETER);

  // Through a sub-key path.
  ASSERT_EQ(this->Create("Below\\Deeper"), ERROR_SUCCESS);
  ScopedKey deeper(registry);
  ASSERT_EQ(
      registry.RegOpenKeyExA(this->Scratch(), "Below\\Deeper", 0, KEY_ALL_ACCESS, deeper.Receive()),
      ERROR_SUCCESS);
  ASSERT_EQ(this->Put(deeper.Get(), "dw", REG_DWORD, four), ERROR_SUCCESS);
  const std::pair<const char*, LONG> paths[] = {
      {"below\\deeper", ERROR_SUCCESS},
      {"Below\\Missing", ERROR_FILE_NOT_FOUND},
      {"\\Below\\Deeper", ERROR_BAD_PATHNAME},
  };
  for (const auto& [path, result] : paths) {
    // The call replaces the size, so each path starts again with all 8 bytes of the buffer; the
    // value needs 4. The sub-key path follows the same rules as an opening: case is ignored, a
    // missing part is not found, and a leading backslash is a bad path.
    size = sizeof buffer;
    EXPECT_EQ(
        registry.RegGetValueA(this->Scratch(), path, "dw", RRF_RT_DWORD, nullptr, buffer, &size),
        result)
        << path;
  }
}

// A new TYPED_TEST_P must be added to this list as well, since GoogleTest aborts the program when
// one of the suite is not registered. The suite's types come later, from the test program that
// instantiates it.
REGISTER_TYPED_TEST_SUITE_P(RegistryBehaviour, ResolvesPathsAsThePlatformDoes, KeepsRootKeysInPlace,
                            MatchesNamesWithoutCaseAndKeepsTheirs,
                            ListsSubKeysAndValuesByNameWithoutCase, KeepsEachValuesTypeAndBytes,
                            GivesTheDefaultValueTheEmptyName, TellsSizesWhenBuffersAreTooSmall,
                            SumsUpAKeyWithoutTheNuls, RefusesToDeleteAKeyThatHasSubKeys,
                            AnswersKeyDeletedOnHandlesOfDeletedKeys, GetsValuesOfTheTypesAsked);

}  // namespace kelvaron::fakes
