// UTF-16 as UTF-8: an unpaired surrogate is U+FFFD where the text must be
// written whatever it holds, and refusal where it must come through whole.
#include "base/utf16.h"

#include <gtest/gtest.h>

#include <string>

#include "base/utf8.h"

namespace kelvaron::base {
namespace {

using namespace std::string_literals;

constexpr char16_t kHigh = 0xD83D;  // with kLow: U+1F600
constexpr char16_t kLow = 0xDE00;
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(Utf16ToUtf8, ReplacesOrRefusesAnUnpairedSurrogate) {
  struct Case {
    std::u16string units;
    std::string replaced;
    bool wellFormed;
  };
  const Case cases[] = {
      {u"", "", true},
      {u"A\u00E9\u20AC", "A\xC3\xA9\xE2\x82\xAC", true},
      {u"\uFFFF", "\xEF\xBF\xBF", true},
      {u"a\0b"s, "a\0b"s, true},
      {{kHigh, kLow}, "\xF0\x9F\x98\x80", true},
      {{u'a', kHigh}, "a" + kReplacement, false},
      {{kHigh, u'x'}, kReplacement + "x", false},
      {{kLow}, kReplacement, false},
      {{kLow, kHigh}, kReplacement + kReplacement, false},
      {{kHigh, kHigh, kLow}, kReplacement + "\xF0\x9F\x98\x80", false},
  };
  for (const Case& c : cases) {
    const std::string label = testing::PrintToString(c.replaced);
    EXPECT_EQ(Utf8FromUtf16(c.units), c.replaced) << label;
    std::string strict = "left over";
    EXPECT_EQ(WellFormedUtf16ToUtf8(c.units, strict), c.wellFormed) << label;
    EXPECT_EQ(strict, c.wellFormed ? c.replaced : "") << label;
  }
}

TEST(DecodeUtf16, ReadsAPairOnlyWhenBothUnitsAreAvailable) {
  struct Case {
    std::u16string units;
    std::size_t available;
    char32_t codePoint;
    std::size_t length;
    bool wellFormed;
  };
  const Case cases[] = {
      {{kHigh, kLow}, 2, 0x1F600, 2, true},
      {{kHigh, kLow}, 1, kReplacementCharacter, 1, false},
      {{0xDBFF, 0xDFFF}, 2, 0x10FFFF, 2, true},
      {{0xD800, 0xDC00}, 2, 0x10000, 2, true},
      {{kLow, kLow}, 2, kReplacementCharacter, 1, false},
      {{u'z'}, 1, U'z', 1, true},
      {{u'z'}, 0, kReplacementCharacter, 0, false},
  };
  for (const Case& c : cases) {
    const Utf16Character character = DecodeUtf16(c.units.data(), c.available);
    EXPECT_EQ(character.codePoint, c.codePoint) << std::hex << static_cast<unsigned>(c.codePoint);
    EXPECT_EQ(character.length, c.length) << std::hex << static_cast<unsigned>(c.codePoint);
    EXPECT_EQ(character.wellFormed, c.wellFormed) << std::hex << static_cast<unsigned>(c.codePoint);
  }
}

}  // namespace
}  // namespace kelvaron::base
