#include "platform/ansi_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace kelvaron::platform {
namespace {

TEST(CharNextATest, StepsOneWholeCharacter) {
  // A step is the length of a well-formed character, and 1 for anything malformed, so a walk
  // always moves on and never jumps the NUL. In E2 82 'x' the second byte fits but the third does
  // not, so the step is 1, not 2.
  const struct {
    const char* text;
    std::ptrdiff_t step;
  } cases[] = {
      {"a", 1},
      {"", 0},
      {"\xC3\xA9x", 2},         // é
      {"\xE2\x82\xAC", 3},      // €
      {"\xF0\x9F\x98\x80", 4},  // an emoji
      {"\xF4\x8F\xBF\xBF", 4},  // U+10FFFF
      {"\xC3", 1},              // cut short by the NUL
      {"\xE2\x82", 1},          // cut short by the NUL
      {"\xF0\x9F\x98", 1},      // cut short by the NUL
      {"\xE2\x82x", 1},         // cut short by another character
      {"\x80\x80", 1},          // a continuation byte alone
      {"\xC0\x80", 1},          // an overlong NUL
      {"\xE0\x80\xAF", 1},      // an overlong '/'
      {"\xF0\x8F\xBF\xBF", 1},  // an overlong U+FFFF
      {"\xED\xA0\x80", 1},      // a surrogate
      {"\xF4\x90\x80\x80", 1},  // past U+10FFFF
      {"\xFF", 1},
      {"\xF5\x80\x80\x80", 1},
  };
  for (const auto& sample : cases) {
    EXPECT_EQ(CharNextA(sample.text) - sample.text, sample.step) << sample.text;
  }
}

TEST(CharNextATest, WalksATextToItsEndAndStaysThere) {
  // Five characters of 1, 2, 3, 4 and 1 bytes, the last one malformed.
  const char* text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFF";
  const char* position = text;
  int characters = 0;
  while (*position != '\0') {
    position = CharNextA(position);
    ++characters;
  }
  EXPECT_EQ(characters, 5);
  EXPECT_EQ(position, text + std::strlen(text));
  EXPECT_EQ(CharNextA(position), position);
}

TEST(IsDBCSLeadByteTest, NoByteLeadsADoubleByteCharacter) {
  // The counter is an int because a BYTE would wrap from 255 to 0 and the loop would not end.
  for (int byte = 0; byte < 256; ++byte) EXPECT_FALSE(IsDBCSLeadByte(static_cast<BYTE>(byte)));
}

// Reduces a comparison to -1, 0 or 1, since the tests rely on its sign and not on its size.
int Sign(int value) { return (value > 0) - (value < 0); }

TEST(CompareTest, CaseInsensitiveComparisonFoldsTheLettersTheRegistryFolds) {
  const struct {
    const char* first;
    const char* second;
    int order;
  } cases[] = {
      {"notepad.exe", "NOTEPAD.EXE", 0},
      {"Notepad.Exe", "notepad.exe", 0},
      {"abc", "abd", -1},
      {"ABD", "abc", 1},
      {"a", "ab", -1},
      {"ab", "a", 1},
      {"", "", 0},
      {"", "a", -1},
      {"\xC3\xA9KVSLEEP", "\xC3\x89kvsleep", 0},  // éKVSLEEP, Ékvsleep
      {"\xC5\x81\xC3\xB3"
       "d\xC5\xBA",
       "\xC5\x82\xC3\x93"
       "D\xC5\xB9",
       0},                                                          // Łódź, łÓDŹ
      {"\xCE\xA3\xCE\x9F\xCE\xA6", "\xCF\x83\xCE\xBF\xCF\x86", 0},  // ΣΟΦ, σοφ
      {"\xD0\x81\xD0\x96", "\xD1\x91\xD0\xB6", 0},                  // ЁЖ, ёж
      {"\xC5\xB8", "\xC3\xBF", 0},                                  // Ÿ, ÿ
      {"\xC3\x97", "\xC3\xB7", -1},                                 // × and ÷ are no letters
      {"\xC3\x89", "\xC3\xA0", 1},                                  // É after à, as é is
      {"\xC3\xA9", "z", 1},                                         // bytes compare unsigned
      {"\xC3", "\xC3\x89", -1},  // a lone lead byte stays as it is
      // Cut sequences are bytes, not characters: they stay as they are.
      {"\xE2\x82", "\xE2\x83", -1},
      {"\xF0\x9F", "\xF0\x9E", 1},
      {"[", "A", -1},  // letters fold to lower case
      {"_", "a", -1},
  };
  for (const auto& sample : cases) {
    EXPECT_EQ(Sign(lstrcmpiA(sample.first, sample.second)), sample.order)
        << sample.first << " / " << sample.second;
  }
}

TEST(CompareTest, CaseSensitiveComparisonIsBytewise) {
  // The first byte of é is 0xC3, or 195, above 'z' at 122. Compared as signed chars it would be
  // -61 and come first.
  const struct {
    const char* first;
    const char* second;
    int order;
  } cases[] = {
      {"abc", "abc", 0}, {"abc", "ABC", 1},    {"ABC", "abc", -1},
      {"a", "ab", -1},   {"\xC3\xA9", "z", 1}, {"", "", 0},
  };
  for (const auto& sample : cases) {
    EXPECT_EQ(Sign(lstrcmpA(sample.first, sample.second)), sample.order)
        << sample.first << " / " << sample.second;
  }
}

TEST(CompareTest, NullComparesAsEmpty) {
  EXPECT_EQ(lstrcmpiA(nullptr, ""), 0);
  EXPECT_LT(lstrcmpiA(nullptr, "a"), 0);
  EXPECT_GT(lstrcmpA("a", nullptr), 0);
}

TEST(LstrcpynATest, CopiesWholeCharactersThatFitWithTheNul) {
  // maxLength counts bytes and includes the NUL. With 3, "h\xC3\xA9" has room for two bytes, which
  // would cut é in half, so only "h" is copied; with 4 it all fits.
  const struct {
    const char* source;
    int maxLength;
    const char* expected;
  } cases[] = {
      {"hello", 10, "hello"},
      {"hello", 6, "hello"},
      {"hello", 5, "hell"},
      {"hello", 1, ""},
      {"h\xC3\xA9", 3, "h"},
      {"h\xC3\xA9", 4, "h\xC3\xA9"},
      {"\xE2\x82\xAC", 3, ""},
      {"\xE2\x82\xAC"
       "a",
       4, "\xE2\x82\xAC"},
      {"\xF0\x9F\x98\x80", 4, ""},
      {"\xF0\x9F\x98\x80", 5, "\xF0\x9F\x98\x80"},
      {"a\x80"
       "b",
       3, "a\x80"},  // a malformed byte is a character of its own
      {"\xE2\x82"
       "b",
       3, "\xE2\x82"},
  };
  for (const auto& sample : cases) {
    char destination[16];
    // The filler shows where writing stopped: the byte after the NUL must still be '#', so the
    // rest of the buffer is not padded.
    std::memset(destination, '#', sizeof destination);
    EXPECT_EQ(lstrcpynA(destination, sample.source, sample.maxLength), destination);
    EXPECT_STREQ(destination, sample.expected) << sample.source << " " << sample.maxLength;
    EXPECT_EQ(destination[std::strlen(sample.expected) + 1], '#');
  }
}

TEST(LstrcpynATest, NoRoomWritesNothing) {
  // Without room even for the NUL the buffer stays as it was, but is still returned. A null source
  // returns null instead.
  for (int maxLength : {0, -1}) {
    char destination[4] = "xyz";
    EXPECT_EQ(lstrcpynA(destination, "abc", maxLength), destination);
    EXPECT_STREQ(destination, "xyz");
  }
  char destination[4] = "xyz";
  EXPECT_EQ(lstrcpynA(destination, nullptr, 4), nullptr);
  EXPECT_STREQ(destination, "xyz");
}

TEST(LengthTest, CountsUnitsBeforeTheNul) {
  EXPECT_EQ(lstrlenA("h\xC3\xA9"), 3);
  EXPECT_EQ(lstrlenA(""), 0);
  EXPECT_EQ(lstrlenA(nullptr), 0);
  // Counted in UTF-16 units: one each for h and é, and two for the emoji's surrogate pair.
  EXPECT_EQ(lstrlenW(u"h\u00E9\U0001F600"), 4);
  EXPECT_EQ(lstrlenW(u""), 0);
  EXPECT_EQ(lstrlenW(nullptr), 0);
}

}  // namespace
}  // namespace kelvaron::platform
