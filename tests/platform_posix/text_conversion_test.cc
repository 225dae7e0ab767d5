/*
 * Checks the conversions between UTF-8 and UTF-16 with the calling rules of the Windows functions.
 * The two helpers convert as callers do, asking for the size first and then filling a buffer of
 * just that size. Tables cover well-formed and broken text under both code pages, further tests
 * cover refused arguments, and the last one sends every code point there and back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ansi_text.h"
#include "platform/constants.h"

namespace kelvaron::platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Failure comes back as a marker text, so a comparison in a test prints what went wrong. A
// sourceLength of -1 means up to and including the NUL, which then is part of the result.
std::u16string ToWide(UINT codePage, const std::string& text, int sourceLength) {
  int needed = MultiByteToWideChar(codePage, 0, text.data(), sourceLength, nullptr, 0);
  if (needed <= 0) return u"<failed>";
  std::u16string wide(static_cast<std::size_t>(needed), u'#');
  int written = MultiByteToWideChar(codePage, 0, text.data(), sourceLength, wide.data(), needed);
  // The measuring call and the writing call must agree, or callers would allocate the wrong size.
  if (written != needed) return u"<sizes differ>";
  return wide;
}

// The counterpart of ToWide, with the same two calls and the same markers.
std::string ToNarrow(UINT codePage, const std::u16string& text, int sourceLength) {
  int needed =
      WideCharToMultiByte(codePage, 0, text.data(), sourceLength, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return "<failed>";
  std::string narrow(static_cast<std::size_t>(needed), '#');
  int written = WideCharToMultiByte(codePage, 0, text.data(), sourceLength, narrow.data(), needed,
                                    nullptr, nullptr);
  if (written != needed) return "<sizes differ>";
  return narrow;
}

TEST(MultiByteToWideCharTest, ConvertsUtf8) {
  using namespace std::string_literals;
  // Lengths count bytes. "abc" with -1 gives four units, the NUL among them, hence the s suffix
  // that keeps it in the literal. A cut but so far valid sequence such as E2 82 gives one
  // replacement; bytes that can never begin a valid sequence, as in C0 80, ED A0 80 or F4 90 80
  // 80, give one each. Literals are split before a letter that the hex escape would otherwise
  // swallow.
  const struct {
    std::string text;
    int sourceLength;
    std::u16string wide;
  } cases[] = {
      {"abc", -1, u"abc\0"s},
      {"abc", 3, u"abc"},
      {"abc", 2, u"ab"},
      {"h\xC3\xA9", -1, u"h\u00E9\0"s},
      {"\xE2\x82\xAC", 3, u"\u20AC"},
      {"\xF0\x9F\x98\x80", 4, u"\xD83D\xDE00"},
      {"\xF4\x8F\xBF\xBF", 4, u"\xDBFF\xDFFF"},
      {"a\0b"s, 3, u"a\0b"s},
      {"\xFF", 1, {kReplacement}},
      {"\xE2\x82"
       "A",
       3,
       {kReplacement, u'A'}},  // one for the cut-short sequence
      {"\xF0\x9F\x98", 3, {kReplacement}},
      {"\xC0\x80", 2, {kReplacement, kReplacement}},                    // overlong: each byte
      {"\xED\xA0\x80", 3, {kReplacement, kReplacement, kReplacement}},  // a surrogate
      {"\xF4\x90\x80\x80", 4, {kReplacement, kReplacement, kReplacement, kReplacement}},
      {"\x80"
       "a",
       2,
       {kReplacement, u'a'}},
  };
  for (UINT codePage : {CP_ACP, CP_UTF8}) {
    for (const auto& sample : cases) {
      EXPECT_EQ(ToWide(codePage, sample.text, sample.sourceLength), sample.wide)
          << codePage << " " << sample.text;
    }
  }
}

// Each refusal returns 0, never a partial count. A null destination is allowed only with size 0,
// which asks for the size needed; a source length must be -1 or positive.
TEST(MultiByteToWideCharTest, RefusesWhatItCannotDo) {
  char16_t small[2];
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, small, 2), 0);  // too small
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, small, 2), 0);
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", 3, nullptr, 0), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 0, nullptr, 0), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -2, nullptr, 0), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, nullptr, 3, nullptr, 0), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, nullptr, 3), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, small, -1), 0);
  // A surrogate pair does not fit one unit.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xF0\x9F\x98\x80", 4, small, 1), 0);
  // The same call with one unit more of room succeeds, so the refusal above was about room alone.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xF0\x9F\x98\x80", 4, small, 2), 2);
}

TEST(WideCharToMultiByteTest, ConvertsToUtf8) {
  using namespace std::string_literals;
  // Lengths count 16-bit units, so a surrogate pair has length 2 and becomes four bytes. A
  // surrogate without its partner becomes EF BF BD, the replacement character, and a reversed pair
  // becomes two of them. U+FFFF is no surrogate and passes unchanged.
  const struct {
    std::u16string text;
    int sourceLength;
    std::string narrow;
  } cases[] = {
      {u"abc", -1, "abc\0"s},
      {u"abc", 2, "ab"},
      {u"h\u00E9", 2, "h\xC3\xA9"},
      {u"\u20AC", 1, "\xE2\x82\xAC"},
      {u"\xD83D\xDE00", 2, "\xF0\x9F\x98\x80"},
      {u"\xD83D", 1, "\xEF\xBF\xBD"},  // a high surrogate alone
      {u"\xD83D"
       "a",
       2,
       "\xEF\xBF\xBD"
       "a"},
      {u"\xDE00\xD83D", 2, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // the wrong way round
      {u"a\0b"s, 3, "a\0b"s},
      {u"\xFFFF", 1, "\xEF\xBF\xBF"},
  };
  for (UINT codePage : {CP_ACP, CP_UTF8}) {
    for (const auto& sample : cases) {
      EXPECT_EQ(ToNarrow(codePage, sample.text, sample.sourceLength), sample.narrow)
          << codePage << " " << sample.narrow;
    }
  }
}

TEST(WideCharToMultiByteTest, RefusesWhatItCannotDo) {
  char small[3];
  // The euro sign takes three bytes: two are refused and, on the next line, three are just enough.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u20AC", 1, small, 2, nullptr, nullptr), 0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u20AC", 1, small, 3, nullptr, nullptr), 3);
  // Three letters and the NUL that -1 includes need four bytes.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"abc", -1, small, 3, nullptr, nullptr), 0);
  EXPECT_EQ(WideCharToMultiByte(437, 0, u"abc", 3, nullptr, 0, nullptr, nullptr), 0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"abc", 0, nullptr, 0, nullptr, nullptr), 0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, nullptr, 3, nullptr, 0, nullptr, nullptr), 0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"abc", 3, nullptr, 3, nullptr, nullptr), 0);
}

TEST(WideCharToMultiByteTest, DefaultCharacterArguments) {
  // UTF-8 refuses them; the ANSI page (UTF-8 too) takes them and never needs
  // the default character.
  BOOL used = 1;
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, nullptr, 0, "?", nullptr), 0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, nullptr, 0, nullptr, &used), 0);
  // One byte for the letter and three for the replacement of the lone surrogate make 4. used
  // started as 1, so the 0 below shows that the call wrote it.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a\xD800", 2, nullptr, 0, "?", &used), 4);
  EXPECT_EQ(used, 0);
}

TEST(TextConversionTest, EveryCodePointSurvivesTheRoundTrip) {
  std::u16string all;
  for (char32_t codePoint = 1; codePoint <= 0x10FFFF; ++codePoint) {
    // Surrogates are no characters and would come back as replacements.
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) continue;
    if (codePoint < 0x10000) {
      all += static_cast<char16_t>(codePoint);
    } else {
      // Splits the 20 bits above 0x10000: U+1F600 leaves 0xF600, whose upper ten bits are 0x3D and
      // lower ten 0x200, giving D83D DE00.
      all += static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
      all += static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
    }
  }
  // About 2.2 million units and 4.4 million bytes, so both lengths fit an int.
  auto length = static_cast<int>(all.size());
  std::string narrow = ToNarrow(CP_UTF8, all, length);
  EXPECT_EQ(ToWide(CP_UTF8, narrow, static_cast<int>(narrow.size())), all);
}

}  // namespace
}  // namespace kelvaron::platform
