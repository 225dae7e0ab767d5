// The store's parts on their own: name folding, paths, expansion, what
// RegGetValueA makes of a value, and the handle table.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/constants.h"
#include "platform/posix/registry/expand_strings.h"
#include "platform/posix/registry/get_value_rules.h"
#include "platform/posix/registry/key_path.h"
#include "platform/posix/registry/name_folding.h"
#include "platform/posix/registry/registry_handles.h"

namespace kelvaron::platform::posix::registry {
namespace {

// Folding works on UTF-8 byte sequences, and the cases sit at the edges of the letter ranges. ×
// (C3 97) lies among the capitals but has no lower form, Ÿ moves to another lead byte (C5 B8 to C3
// BF), C4 B0 stays as it is, and final ς becomes σ, so both sigmas match. In malformed input the
// stray bytes stay while ASCII letters beside them are still lowered; the explicit length 5 keeps
// the embedded NUL in the test.
TEST(NameFolding, LowersLettersAndLeavesEveryOtherByte) {
  const std::pair<std::string, std::string> cases[] = {
      {"Software\\Kelvaron", "software\\kelvaron"},
      {"[Z]_`@~", "[z]_`@~"},
      {"\xC3\x80\xC3\x9E\xC3\x97\xC3\x9F", "\xC3\xA0\xC3\xBE\xC3\x97\xC3\x9F"},  // À Þ × ß
      {"\xC5\xB8", "\xC3\xBF"},                                                  // Ÿ
      {"\xC4\x80\xC4\xB0\xC4\xB9\xC5\x8A\xC5\xBD", "\xC4\x81\xC4\xB0\xC4\xBA\xC5\x8B\xC5\xBE"},
      {"\xCE\x91\xCE\xA9\xCF\x82", "\xCE\xB1\xCF\x89\xCF\x83"},                  // Α Ω ς
      {"\xD0\x80\xD0\x8F\xD0\x90\xD0\xAF", "\xD1\x90\xD1\x9F\xD0\xB0\xD1\x8F"},  // Ѐ Џ А Я
      {"\xE2\x82\xAC\xF0\x9F\x98\x80", "\xE2\x82\xAC\xF0\x9F\x98\x80"},          // € and an emoji
      {std::string("\xC3\x41\xFF\x00Q", 5), std::string("\xC3\x61\xFF\x00q", 5)},  // not UTF-8
      {"\xC3", "\xC3"},
  };
  for (const auto& [name, folded] : cases) {
    EXPECT_EQ(FoldName(name), folded) << name;
  }
}

TEST(KeyPath, SplitsOnBackslashesAndRefusesALeadingOne) {
  struct Case {
    const char* path;
    LONG result;
    std::vector<std::string> names;
  };
  // 255 bytes is the longest name accepted. Both strings are named locals because the table keeps
  // only their c_str() pointers.
  const std::string longest(255, 'x');
  // The long name comes second, so the limit has to be checked for later names too, not just the
  // first.
  const std::string tooLong = "a\\" + std::string(256, 'x');
  const Case cases[] = {
      {nullptr, ERROR_SUCCESS, {}},
      {"", ERROR_SUCCESS, {}},
      {"A", ERROR_SUCCESS, {"A"}},
      {"A\\B\\C", ERROR_SUCCESS, {"A", "B", "C"}},
      {"A\\\\B\\", ERROR_SUCCESS, {"A", "B"}},
      {"a/b c", ERROR_SUCCESS, {"a/b c"}},
      {"\\A", ERROR_BAD_PATHNAME, {}},
      {"\\", ERROR_BAD_PATHNAME, {}},
      {longest.c_str(), ERROR_SUCCESS, {longest}},
      {tooLong.c_str(), ERROR_INVALID_PARAMETER, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path != nullptr ? c.path : "(null)");
    std::vector<std::string_view> names;
    EXPECT_EQ(SplitKeyPath(c.path, names), c.result);
    if (c.result == ERROR_SUCCESS) {
      // The names are views, so they are copied into strings to compare by content with the
      // expected list.
      EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), c.names);
    }
  }
}

// Stands in for the process environment, so results don't depend on the machine. An empty string
// means set but empty, nullptr means unset.
const char* TestVariables(const char* name) {
  if (std::strcmp(name, "HOME") == 0) return "/home/kv";
  if (std::strcmp(name, "EMPTY") == 0) return "";
  return nullptr;
}

TEST(ExpandStrings, PutsInTheVariablesThatAreSet) {
  // A reference to an unset variable stays as text, and its closing percent sign may open the next
  // one: in %UNSET%HOME% the part %UNSET is kept, then %HOME% expands.
  const std::pair<const char*, const char*> cases[] = {
      {"%HOME%\\bin", "/home/kv\\bin"},
      {"a%EMPTY%b", "ab"},
      {"%HOME%%HOME%", "/home/kv/home/kv"},
      {"%UNSET%x", "%UNSET%x"},
      {"%UNSET%HOME%", "%UNSET/home/kv"},
      {"100%", "100%"},
      {"%%", "%%"},
      {"no references", "no references"},
  };
  for (const auto& [text, expanded] : cases) {
    EXPECT_EQ(ExpandEnvironmentText(text, TestVariables), expanded) << text;
  }
}

TEST(GetValueRules, EndsStringsWithTheirNuls) {
  struct Case {
    DWORD type;
    std::string stored;
    std::string given;
  };
  // Lengths count the NULs. A REG_MULTI_SZ needs one NUL to end its last string and one to end the
  // list, so the 3 bytes a, NUL, b grow to 5. A REG_EXPAND_SZ is cut at its first NUL before the
  // result is ended: /home/kv is 8 bytes plus 1.
  const Case cases[] = {
      {REG_SZ, "abc", std::string("abc", 4)},
      {REG_SZ, std::string("abc", 4), std::string("abc", 4)},
      {REG_SZ, "", std::string(1, '\0')},
      {REG_MULTI_SZ, std::string("a\0b", 3), std::string("a\0b\0\0", 5)},
      {REG_MULTI_SZ, std::string("a\0b\0", 4), std::string("a\0b\0\0", 5)},
      {REG_MULTI_SZ, "", std::string(2, '\0')},
      {REG_EXPAND_SZ, "%HOME%", std::string("/home/kv", 9)},
      {REG_EXPAND_SZ, std::string("%HOME%\0junk", 11), std::string("/home/kv", 9)},
      {REG_BINARY, "ab", "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // ShapeGottenValue changes type and data in place, so each case works on copies.
    DWORD type = c.type;
    std::string data = c.stored;
    EXPECT_EQ(ShapeGottenValue(RRF_RT_ANY, type, data, TestVariables), ERROR_SUCCESS);
    EXPECT_EQ(data, c.given);
    // Expanded text is reported as plain REG_SZ, since no references are left for the caller to
    // expand.
    EXPECT_EQ(type, c.type == REG_EXPAND_SZ ? REG_SZ : c.type);
  }
  // Types without an RRF_RT_* flag are taken only by RRF_RT_ANY.
  DWORD type = REG_DWORD_BIG_ENDIAN;
  std::string data = "1234";
  // With one flag cleared the mask is no longer RRF_RT_ANY, so even a type unrelated to REG_NONE
  // is refused.
  EXPECT_EQ(ShapeGottenValue(RRF_RT_ANY & ~RRF_RT_REG_NONE, type, data, TestVariables),
            ERROR_UNSUPPORTED_TYPE);
  EXPECT_EQ(ShapeGottenValue(RRF_RT_ANY, type, data, TestVariables), ERROR_SUCCESS);
}

TEST(RegistryHandles, GivesEachOpenKeyAHandleOfItsOwn) {
  RegistryHandles handles;
  void* first = handles.Open(10);
  // The same key id opened twice must give two handles, so that closing one leaves the other open.
  void* second = handles.Open(10);
  EXPECT_NE(first, second);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 4, 0u);
  EXPECT_EQ(handles.Find(first), std::optional<KeyId>(10));
  EXPECT_TRUE(handles.Close(first));
  EXPECT_FALSE(handles.Close(first));
  EXPECT_EQ(handles.Find(first), std::nullopt);
  EXPECT_EQ(handles.Find(HKEY_CURRENT_USER), std::nullopt);
  EXPECT_EQ(handles.Size(), 1u);
}

TEST(RegistryHandles, StaysConsistentUnderThreadsOpeningAndClosing) {
  RegistryHandles handles;
  constexpr int kThreads = 8;
  constexpr int kRounds = 2000;
  // Sized before the threads start: each thread appends only to its own element, so this needs no
  // lock.
  std::vector<std::vector<void*>> kept(kThreads);
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        void* handle = handles.Open(t);
        // Aborts because a fatal gtest assertion in a worker thread would only return from that
        // function.
        if (handles.Find(handle) != std::optional<KeyId>(t)) std::abort();
        // Even rounds keep their handle and odd ones close it, so opens and closes interleave
        // across threads and each thread ends with 1000 open.
        if (i % 2 == 0) {
          kept[t].push_back(handle);
        } else if (!handles.Close(handle)) {
          std::abort();
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::set<void*> distinct;
  for (int t = 0; t < kThreads; ++t) {
    for (void* handle : kept[t]) {
      // A failed insert means two handles open at the same time were equal.
      EXPECT_TRUE(distinct.insert(handle).second);
      EXPECT_EQ(handles.Find(handle), std::optional<KeyId>(t));
    }
  }
  EXPECT_EQ(handles.Size(), distinct.size());
  // 8 threads times 2000 rounds, half of them kept, makes 8000.
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kThreads * kRounds / 2));
}

}  // namespace
}  // namespace kelvaron::platform::posix::registry
