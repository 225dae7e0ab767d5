#include "tools/name_pattern.h"

#include <gtest/gtest.h>

namespace kelvaron::tools {
namespace {

TEST(NamePattern, MatchesAsAShellPatternCaseAside) {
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
      // Whole characters: "?" takes one of two bytes; letters beyond ASCII
      // fold as the component folds them.
      {"?", "\xC3\xA9", true},
      {"caf\xC3\x89", "caf\xC3\xA9", true},
      {"[\xC3\x80-\xC3\x9E]", "\xC3\xA9", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesNamePattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

}  // namespace
}  // namespace kelvaron::tools
