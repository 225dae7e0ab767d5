// What our store does where the shared cases leave off: where it keeps to the
// documented behaviour rather than Wine's, names beyond ASCII, and keys that
// it does not have.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/constants.h"
#include "platform/posix/registry/sqlite_registry_services.h"
#include "platform/scoped_key.h"

namespace kelvaron::platform::posix::registry {
namespace {

// The store is a member of the fixture, so each test starts with a new in-memory database; keys
// need no cleaning up, only the handles to them do.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One call makes both levels of the path. If it fails, the assertion ends SetUp and the test's
    // body does not run.
    ASSERT_EQ(store_.RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, nullptr, 0,
                                     KEY_ALL_ACCESS, nullptr, key_.Receive(), nullptr),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    // Receive is called for its effect alone: key_ gives up its handle, and the address that comes
    // back goes unused. Without this the fixture's own key would still count as open below.
    key_.Receive();
    // The test's own ScopedKeys went when its body returned, so a count above zero means that a
    // handle was opened and not closed.
    EXPECT_EQ(store_.OpenKeyCount(), 0u);
  }

  // Lists the subkeys of key_ in the store's order. The number of names gathered so far serves as
  // the next index, and the first result other than success ends the list, whatever the error is.
  std::vector<std::string> SubKeyNames() {
    std::vector<std::string> names;
    char name[256];
    DWORD size = sizeof name;
    while (store_.RegEnumKeyExA(key_.Get(), static_cast<DWORD>(names.size()), name, &size, nullptr,
                                nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
      names.push_back(name);
      // The call replaces size with the length of the name it gave, so the full buffer size must
      // be put back. After "T0" the next call would otherwise be told that it has room for two
      // bytes.
      size = sizeof name;
    }
    return names;
  }

  // Declared before key_, which holds on to it: members are destroyed in reverse order, so the key
  // closes while the store still exists.
  SqliteRegistryServices store_{":memory:"};
  ScopedKey key_{store_};
};

TEST_F(StoreTest, KeepsAStringAsGivenEvenWithoutItsNul) {
  // The length of 3 leaves out the NUL that ends the literal.
  ASSERT_EQ(
      store_.RegSetValueExA(key_.Get(), "bare", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 3),
      ERROR_SUCCESS);
  // Seven marks and a NUL fill the eight bytes, so any byte that the query writes past the data
  // shows up.
  char buffer[8] = "#######";
  DWORD size = sizeof buffer;
  DWORD type = 0;
  ASSERT_EQ(store_.RegQueryValueExA(key_.Get(), "bare", nullptr, &type,
                                    reinterpret_cast<BYTE*>(buffer), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(size, 3u);
  // Compares one byte more than the value holds: the mark in fourth place shows that the query
  // added no NUL.
  EXPECT_EQ(std::string(buffer, 4), "abc#");
  // RegGetValueA completes it.
  size = sizeof buffer;
  ASSERT_EQ(store_.RegGetValueA(key_.Get(), nullptr, "bare", RRF_RT_REG_SZ, &type, buffer, &size),
            ERROR_SUCCESS);
  // The three stored letters and the NUL that the raw query did not give.
  EXPECT_EQ(size, 4u);
  EXPECT_STREQ(buffer, "abc");
}

TEST_F(StoreTest, RefusesKeyNamesLongerThanTheDocumentedLimit) {
  ScopedKey made(store_);
  // 256 letters are one more than the limit of 255 for one key name.
  EXPECT_EQ(store_.RegCreateKeyExA(key_.Get(), std::string(256, 'k').c_str(), 0, nullptr, 0,
                                   KEY_ALL_ACCESS, nullptr, made.Receive(), nullptr),
            ERROR_INVALID_PARAMETER);
  // The limit holds for each part of a path. Key "a" does not exist either, so this result, and
  // not ERROR_FILE_NOT_FOUND, shows that the length decides before the missing key does.
  EXPECT_EQ(store_.RegOpenKeyExA(key_.Get(), ("a\\" + std::string(256, 'k')).c_str(), 0, KEY_READ,
                                 made.Receive()),
            ERROR_INVALID_PARAMETER);
  // The refused creation left no key behind.
  EXPECT_EQ(SubKeyNames(), std::vector<std::string>{});
}

TEST_F(StoreTest, MatchesLettersBeyondAsciiWithoutCase) {
  struct Case {
    const char* made;
    const char* found;  // the same key, in another case
  };
  // Names are given as UTF-8 bytes. A literal is split where the next letter is itself a hex
  // digit, since "\xB3d" would be read as one escape.
  const Case cases[] = {
      {"\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89"},                // Été, éTÉ
      {"\xD0\x9C\xD0\xB8\xD1\x80", "\xD0\xBC\xD0\x98\xD0\xA0"},  // Мир, мИР
      {"\xCE\xA3\xCE\xBF\xCF\x86", "\xCF\x83\xCE\x9F\xCE\xA6"},  // Σοφ, σΟΦ
      {"\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       "\xC5\x82\xC3\x93"
       "D\xC5\xB9"},  // Łódź, łÓDŹ
  };
  for (const Case& c : cases) {
    // Names the pair in any failure message, as all the pairs run through the same lines.
    SCOPED_TRACE(c.made);
    ScopedKey made(store_);
    DWORD disposition = 0;
    ASSERT_EQ(store_.RegCreateKeyExA(key_.Get(), c.made, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                     made.Receive(), &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    // Asks to create under the other spelling. Receive is used a second time on the same
    // ScopedKey, which then holds the new handle.
    ASSERT_EQ(store_.RegCreateKeyExA(key_.Get(), c.found, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                     made.Receive(), &disposition),
              ERROR_SUCCESS);
    // The change from created to opened is the proof that both spellings reach one key; success
    // alone would also come from making a second one.
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  }
  // Kept as made, and listed in the byte order of their folded names:
  // é (C3 A9), ł (C5 82), σ (CF 83), м (D0 BC).
  EXPECT_EQ(SubKeyNames(),
            (std::vector<std::string>{"\xC3\x89t\xC3\xA9",
                                      "\xC5\x81\xC3\xB3"
                                      "d\xC5\xBA",
                                      "\xCE\xA3\xCE\xBF\xCF\x86", "\xD0\x9C\xD0\xB8\xD1\x80"}));
}

TEST_F(StoreTest, KeepsAKeysClassFromItsMaking) {
  // Arrays and not literals, because the class parameter takes a pointer to non-const characters.
  char first[] = "First";
  char second[] = "Second";
  ScopedKey made(store_);
  ASSERT_EQ(store_.RegCreateKeyExA(key_.Get(), "Classy", 0, first, 0, KEY_ALL_ACCESS, nullptr,
                                   made.Receive(), nullptr),
            ERROR_SUCCESS);
  // The key exists by now, so this call only opens it, and the class passed here has no effect.
  ASSERT_EQ(store_.RegCreateKeyExA(key_.Get(), "Classy", 0, second, 0, KEY_ALL_ACCESS, nullptr,
                                   made.Receive(), nullptr),
            ERROR_SUCCESS);
  char className[16];
  DWORD size = sizeof className;
  ASSERT_EQ(store_.RegQueryInfoKeyA(made.Get(), className, &size, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_STREQ(className, "First");
}

TEST_F(StoreTest, HasNoPerformanceOrDynamicDataKeys) {
  for (HKEY root : {HKEY_PERFORMANCE_DATA, HKEY_DYN_DATA}) {
    ScopedKey made(store_);
    EXPECT_EQ(store_.RegCreateKeyExA(root, "x", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                     made.Receive(), nullptr),
              ERROR_INVALID_HANDLE);
    // Even the empty path, which on another key opens that same key again, is refused on these
    // roots.
    EXPECT_EQ(store_.RegOpenKeyExA(root, "", 0, KEY_READ, made.Receive()), ERROR_INVALID_HANDLE);
  }
  // The other roots are trees of their own: HKEY_CLASSES_ROOT is no view of
  // HKEY_LOCAL_MACHINE\Software\Classes here.
  ScopedKey classes(store_);
  ASSERT_EQ(store_.RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Classes\\.kv", 0, nullptr, 0,
                                   KEY_ALL_ACCESS, nullptr, classes.Receive(), nullptr),
            ERROR_SUCCESS);
  // The key just made under HKEY_LOCAL_MACHINE must not be found here.
  EXPECT_EQ(store_.RegOpenKeyExA(HKEY_CLASSES_ROOT, ".kv", 0, KEY_READ, classes.Receive()),
            ERROR_FILE_NOT_FOUND);
}

TEST_F(StoreTest, OpensTheSameKeyAgainWithAnEmptyPath) {
  ScopedKey again(store_);
  DWORD disposition = 0;
  ASSERT_EQ(store_.RegCreateKeyExA(key_.Get(), "", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                   again.Receive(), &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  // Written through one handle and looked for through the other, which finds it only if both stand
  // for the same key.
  ASSERT_EQ(
      store_.RegSetValueExA(again.Get(), "v", 0, REG_BINARY, reinterpret_cast<const BYTE*>("1"), 1),
      ERROR_SUCCESS);
  // With no type, data or size asked for, the result tells only whether the value exists.
  EXPECT_EQ(store_.RegQueryValueExA(key_.Get(), "v", nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  HKEY* none = nullptr;
  // There must be somewhere to put the handle, even when the path is valid.
  EXPECT_EQ(store_.RegOpenKeyExA(key_.Get(), "", 0, KEY_READ, none), ERROR_INVALID_PARAMETER);
  // The 1 goes to the reserved parameter, which must be zero.
  EXPECT_EQ(store_.RegCreateKeyExA(key_.Get(), "x", 1, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                   again.Receive(), nullptr),
            ERROR_INVALID_PARAMETER);
}

// The store keeps no position between calls: an index counts through the names as they stand at
// that moment. The steps below follow one list: b d f h, then a b d f h, then a d f h.
TEST_F(StoreTest, ListsByIndexAsThoughAfreshWhenKeysChangeBetweenCalls) {
  for (const char* name : {"b", "d", "f", "h"}) {
    ScopedKey made(store_);
    ASSERT_EQ(store_.RegCreateKeyExA(key_.Get(), name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                     made.Receive(), nullptr),
              ERROR_SUCCESS);
  }
  // Gives the name or the error as text, so that one comparison checks both the result and what
  // was listed.
  auto at = [&](DWORD index) {
    char name[16];
    DWORD size = sizeof name;
    const LONG result =
        store_.RegEnumKeyExA(key_.Get(), index, name, &size, nullptr, nullptr, nullptr, nullptr);
    return result == ERROR_SUCCESS ? std::string(name) : "error " + std::to_string(result);
  };
  EXPECT_EQ(at(0), "b");
  EXPECT_EQ(at(1), "d");
  // A key before the last one listed moves every later one along.
  ScopedKey added(store_);
  ASSERT_EQ(store_.RegCreateKeyExA(key_.Get(), "a", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                   added.Receive(), nullptr),
            ERROR_SUCCESS);
  // "d" was at index 1 and comes up again at 2, since "a" now stands before it.
  EXPECT_EQ(at(2), "d");
  EXPECT_EQ(at(3), "f");
  ASSERT_EQ(store_.RegDeleteKeyA(key_.Get(), "b"), ERROR_SUCCESS);
  // Four keys are left, a d f h, so index 4 is past the end; 259 is ERROR_NO_MORE_ITEMS. The calls
  // after it go back and jump about, to show that neither an error nor the order of asking
  // disturbs later answers.
  EXPECT_EQ(at(4), "error 259");
  EXPECT_EQ(at(3), "h");
  EXPECT_EQ(at(1), "d");
  EXPECT_EQ(at(2), "f");
  // The same for values.
  for (const char* name : {"x", "z"}) {
    ASSERT_EQ(store_.RegSetValueExA(key_.Get(), name, 0, REG_BINARY,
                                    reinterpret_cast<const BYTE*>("1"), 1),
              ERROR_SUCCESS);
  }
  auto valueAt = [&](DWORD index) {
    char name[16];
    DWORD size = sizeof name;
    const LONG result =
        store_.RegEnumValueA(key_.Get(), index, name, &size, nullptr, nullptr, nullptr, nullptr);
    return result == ERROR_SUCCESS ? std::string(name) : "error " + std::to_string(result);
  };
  EXPECT_EQ(valueAt(0), "x");
  ASSERT_EQ(
      store_.RegSetValueExA(key_.Get(), "w", 0, REG_BINARY, reinterpret_cast<const BYTE*>("1"), 1),
      ERROR_SUCCESS);
  // With "w" put in front the list is w x z, so "x" moves from index 0 to 1.
  EXPECT_EQ(valueAt(1), "x");
  EXPECT_EQ(valueAt(2), "z");
}

// Threads share the store and the parent handle, but each makes keys under a name of its own, so
// the expected contents do not depend on how the threads interleave.
TEST_F(StoreTest, TakesCallsFromSeveralThreadsAtOnce) {
  constexpr int kThreads = 4;
  constexpr int kKeys = 200;
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  // Atomic because the threads add to it together.
  std::atomic<int> failures{0};
  for (int t = 0; t < kThreads; ++t) {
    // t is copied, as the loop changes it while the thread runs. The rest is taken by reference,
    // which holds because every thread is joined before those variables go.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kKeys; ++i) {
        ScopedKey made(store_);
        const std::string name = "T" + std::to_string(t) + "\\K" + std::to_string(i);
        // The first round creates both T and K levels; later rounds find T there. If creation
        // fails, the value is not attempted on a handle that was never received.
        if (store_.RegCreateKeyExA(key_.Get(), name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                   made.Receive(), nullptr) != ERROR_SUCCESS ||
            store_.RegSetValueExA(made.Get(), "i", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&i),
                                  sizeof i) != ERROR_SUCCESS) {
          ++failures;
        }
      }
    });
  }
  // The count and the keys are read only after every thread has ended.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(SubKeyNames(), (std::vector<std::string>{"T0", "T1", "T2", "T3"}));
  for (int t = 0; t < kThreads; ++t) {
    ScopedKey group(store_);
    ASSERT_EQ(store_.RegOpenKeyExA(key_.Get(), ("T" + std::to_string(t)).c_str(), 0, KEY_READ,
                                   group.Receive()),
              ERROR_SUCCESS);
    DWORD count = 0;
    ASSERT_EQ(store_.RegQueryInfoKeyA(group.Get(), nullptr, nullptr, nullptr, &count, nullptr,
                                      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    // Every key of the thread must be there: a lost creation would lower the count even if each
    // call had reported success.
    EXPECT_EQ(count, static_cast<DWORD>(kKeys));
  }
}

}  // namespace
}  // namespace kelvaron::platform::posix::registry
