// The one policy for what a terminal is given as it is: well-formed
// characters that are no control; controls (C0 with line breaks and tabs,
// DEL, C1) and bytes that are no UTF-8 are held back.
#include "base/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvaron::base {
namespace {

using namespace std::string_literals;

TEST(ReadTerminalCharacter, HoldsBackControlsAndBytesThatAreNoUtf8) {
  struct Case {
    std::string text;
    TerminalKind kind;
    char32_t codePoint;
    std::size_t length;
  };
  constexpr auto kShown = TerminalKind::kShown;
  constexpr auto kControl = TerminalKind::kControl;
  constexpr auto kNotText = TerminalKind::kNotText;
  const Case cases[] = {
      {"a", kShown, U'a', 1},
      {" ", kShown, U' ', 1},
      {"~", kShown, U'~', 1},
      {"\\", kShown, U'\\', 1},
      {"\xC2\xA0", kShown, 0xA0, 2},
      {"\xC3\xA9x", kShown, 0xE9, 2},
      {"\xF0\x9F\x98\x80", kShown, 0x1F600, 4},
      {"\0"s, kControl, 0, 1},
      {"\t", kControl, U'\t', 1},
      {"\n", kControl, U'\n', 1},
      {"\r\n", kControl, U'\r', 1},
      {"\x1B[2J", kControl, 0x1B, 1},
      {"\x1F", kControl, 0x1F, 1},
      {"\x7F", kControl, 0x7F, 1},
      {"\xC2\x80", kControl, 0x80, 2},
      {"\xC2\x9B", kControl, 0x9B, 2},
      {"\xC2\x9F", kControl, 0x9F, 2},
      {"\xFF", kNotText, 0, 1},
      {"\x80", kNotText, 0, 1},
      {"\xC0\xAF", kNotText, 0, 1},
      {"\xED\xA0\x80", kNotText, 0, 1},
      {"\xE2\x82", kNotText, 0, 2},
      {"\xE2\x82Z", kNotText, 0, 2},
  };
  for (const Case& c : cases) {
    const TerminalCharacter character = ReadTerminalCharacter(c.text);
    const std::string label = testing::PrintToString(c.text);
    EXPECT_EQ(character.kind, c.kind) << label;
    EXPECT_EQ(character.length, c.length) << label;
    if (c.kind != kNotText) {
      EXPECT_EQ(character.codePoint, c.codePoint) << label;
    }
  }
}

}  // namespace
}  // namespace kelvaron::base
