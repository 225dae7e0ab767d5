// UTF-8 read strictly: only Unicode's well-formed sequences are characters,
// and a malformed one is taken as the longest start of a well-formed
// sequence found there, so that a reader can go on after it.
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace kelvaron::base {
namespace {

using namespace std::string_literals;

TEST(DecodeUtf8, TakesWellFormedSequencesAndTheLongestStartOfAMalformedOne) {
  struct Case {
    std::string bytes;
    char32_t codePoint;
    std::size_t length;
    bool wellFormed;
  };
  const Case cases[] = {
      {"A", U'A', 1, true},
      {"\0"s, 0, 1, true},
      {"\xC3\xA9", 0xE9, 2, true},
      {"\xDF\xBF", 0x7FF, 2, true},
      {"\xE0\xA0\x80", 0x800, 3, true},
      {"\xE2\x82\xAC", 0x20AC, 3, true},
      {"\xEF\xBF\xBF", 0xFFFF, 3, true},
      {"\xF0\x90\x80\x80", 0x10000, 4, true},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
      // Overlong forms.
      {"\xC0\xAF", kReplacementCharacter, 1, false},
      {"\xC1\xBF", kReplacementCharacter, 1, false},
      {"\xE0\x80\xAF", kReplacementCharacter, 1, false},
      {"\xF0\x8F\xBF\xBF", kReplacementCharacter, 1, false},
      // A surrogate, and code points past U+10FFFF.
      {"\xED\xA0\x80", kReplacementCharacter, 1, false},
      {"\xF4\x90\x80\x80", kReplacementCharacter, 1, false},
      {"\xF5\x80\x80\x80", kReplacementCharacter, 1, false},
      // A lone continuation byte and bytes that never begin a sequence.
      {"\x80", kReplacementCharacter, 1, false},
      {"\xFF", kReplacementCharacter, 1, false},
      // Sequences cut short, by the end or by a byte that does not continue.
      {"\xE2\x82", kReplacementCharacter, 2, false},
      {"\xE2\x82X", kReplacementCharacter, 2, false},
      {"\xF0\x9F\x98", kReplacementCharacter, 3, false},
      {"\xC3", kReplacementCharacter, 1, false},
  };
  for (const Case& c : cases) {
    const Utf8Character character = DecodeUtf8(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(character.codePoint, c.codePoint) << testing::PrintToString(c.bytes);
    EXPECT_EQ(character.length, c.length) << testing::PrintToString(c.bytes);
    EXPECT_EQ(character.wellFormed, c.wellFormed) << testing::PrintToString(c.bytes);
  }
}

TEST(DecodeUtf8, StopsAtTheNulOfATextOfUnknownLength) {
  const char text[] = "\xF0\x9F";
  const Utf8Character character = DecodeUtf8(text, static_cast<std::size_t>(-1));
  EXPECT_FALSE(character.wellFormed);
  EXPECT_EQ(character.length, 2u);
  EXPECT_EQ(DecodeUtf8(text, 0).length, 0u);
}

TEST(EncodeUtf8, WritesTheShortestFormAndU_FFFDForWhatHasNone) {
  struct Case {
    char32_t codePoint;
    std::string bytes;
  };
  const Case cases[] = {
      {U'A', "A"},
      {0, "\0"s},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0xD800, "\xEF\xBF\xBD"},
      {0xDFFF, "\xEF\xBF\xBD"},
      {0x110000, "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    char bytes[4];
    const std::size_t length = EncodeUtf8(c.codePoint, bytes);
    EXPECT_EQ(std::string(bytes, length), c.bytes)
        << std::hex << static_cast<unsigned>(c.codePoint);
    std::string appended = "x";
    AppendUtf8(c.codePoint, appended);
    EXPECT_EQ(appended, "x" + c.bytes) << std::hex << static_cast<unsigned>(c.codePoint);
  }
}

TEST(IsWellFormedUtf8, IsFalseForAnyMalformedSequenceAnywhere) {
  struct Case {
    std::string text;
    bool wellFormed;
  };
  const Case cases[] = {
      {"", true},
      {"nul\0inside"s, true},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true},
      {"cut\xC3", false},
      {"\xED\xBF\xBF surrogate", false},
      {"overlong \xC0\xAF", false},
      {"ok\xFF", false},
      {"\x80", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsWellFormedUtf8(c.text), c.wellFormed) << testing::PrintToString(c.text);
  }
}

TEST(WholeCharactersPrefix, DropsOnlyACharacterCutShortAtTheEnd) {
  struct Case {
    std::string text;
    std::size_t prefix;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 3},
      {"ab\xC3", 2},
      {"ab\xC3\xA9", 4},
      {"a\xE2\x82", 1},
      {"a\xE2\x82\xAC", 4},
      {"\xF0\x9F\x98", 0},
      // Malformed, but not cut short: kept for the reader to refuse.
      {"ab\xFF", 3},
      {"a\x80", 2},
      {"a\xE2(", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WholeCharactersPrefix(c.text.data(), c.text.size()), c.prefix)
        << testing::PrintToString(c.text);
  }
}

}  // namespace
}  // namespace kelvaron::base
