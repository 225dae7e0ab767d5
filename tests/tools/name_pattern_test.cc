/*
 * Checks shell-style name matching through tables of pattern, name and expected answer. A pattern
 * must cover the whole name, and letters match in either case. The first table uses ASCII only and
 * runs under any ANSI code page; the second holds two-byte characters and is skipped unless that
 * code page is UTF-8.
 */
#include "tools/list/name_pattern.h"

#include <gtest/gtest.h>

#include "platform/ansi_text.h"
#include "platform/constants.h"

namespace kelvaron::tools {
namespace {

TEST(NamePattern, MatchesAsAShellPatternCaseAside) {
  // Right after "[" or "[!" a "]" is a member and does not close the set, and "-" at either end of
  // a set stands for itself. "s*r" fails on "sleepers" because the final s is left over.
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"sleeper", "sleeper", true},
      {"SLEEPER", "sleeper", true},
      {"sleeper", "sleeper2", false},
      {"sleep", "sleeper", false},
      {"*", "", true},
      {"*", "anything", true},
      {"s*r", "sleeper", true},
      {"s*r", "sleepers", false},
      {"*er*er", "sleeperer", true},
      {"**er", "sleeper", true},
      {"?", "", false},
      {"sl??per", "sleeper", true},
      {"sl?per", "sleeper", false},
      {"[sk]leeper", "Kleeper", true},
      {"[!s]leeper", "sleeper", false},
      {"[^s]leeper", "kleeper", true},
      {"[a-f]x", "Dx", true},
      {"[a-f]x", "gx", false},
      {"[]a]", "]", true},
      {"[!]a]", "b", true},
      {"[-a]", "-", true},
      {"[a-]", "-", true},
      // An unclosed "[" is itself; "\" takes what follows as it is.
      {"[ab", "[ab", true},
      {"\\*x", "*x", true},
      {"\\*x", "ax", false},
      {"a\\?", "a?", true},
      {"a\\", "a\\", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesNamePattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

TEST(NamePattern, TakesWholeCharactersOfUtf8AndFoldsLettersBeyondAscii) {
  if (platform::GetACP() != platform::CP_UTF8) {
    GTEST_SKIP() << "the ANSI code page is not UTF-8 here: its characters are single bytes";
  }
  // The range runs from U+00C0 to U+00DE, and the name is U+00E9, outside it as written. In lower
  // case the ends are U+00E0 and U+00FE, which take it in.
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      // "?" takes one character of two bytes; letters fold as the component
      // folds them, the ends of a range too.
      {"?", "\xC3\xA9", true},
      {"??", "\xC3\xA9", false},
      {"caf\xC3\x89", "caf\xC3\xA9", true},
      {"[\xC3\x80-\xC3\x9E]", "\xC3\xA9", true},
      {"[\xC3\x80-\xC3\x9E]", "z", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesNamePattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

}  // namespace
}  // namespace kelvaron::tools
