// GUIDs as text, read in the one form in braces (in either case) and written
// in capitals, alike in 8-bit text and in UTF-16.
#include "base/guid_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace kelvaron::base {
namespace {

constexpr GuidFields kSample = {
    0x0123ABCD, 0x4567, 0x89EF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
constexpr GuidFields kAllOnes = {
    0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};

bool SameFields(const GuidFields& a, const GuidFields& b) {
  if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3) return false;
  for (int i = 0; i < 8; ++i) {
    if (a.data4[i] != b.data4[i]) return false;
  }
  return true;
}

std::u16string Wide(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

struct ParseCase {
  const char* text;
  std::optional<GuidFields> fields;
};

const ParseCase kParseCases[] = {
    {"{0123ABCD-4567-89EF-0123-456789ABCDEF}", kSample},
    {"{0123abcd-4567-89ef-0123-456789abcdef}", kSample},
    {"{00000000-0000-0000-0000-000000000000}", GuidFields{}},
    {"{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}", kAllOnes},
    // Braces required, nothing before or after.
    {"0123ABCD-4567-89EF-0123-456789ABCDEF", std::nullopt},
    {"{0123ABCD-4567-89EF-0123-456789ABCDEF", std::nullopt},
    {"{0123ABCD-4567-89EF-0123-456789ABCDEF]", std::nullopt},
    {"{0123ABCD-4567-89EF-0123-456789ABCDEF}x", std::nullopt},
    {" {0123ABCD-4567-89EF-0123-456789ABCDEF}", std::nullopt},
    // Every group of its width, of hexadecimal digits only, between dashes.
    {"{0123ABCD-4567-89EF-0123456789ABCDEF-}", std::nullopt},
    {"{0123ABC-D4567-89EF-0123-456789ABCDEF}", std::nullopt},
    {"{0123ABCD+4567-89EF-0123-456789ABCDEF}", std::nullopt},
    {"{0123ABCD-4567-89EF-0123-456789ABCDEG}", std::nullopt},
    {"{g123ABCD-4567-89EF-0123-456789ABCDEF}", std::nullopt},
    {"{ 123ABCD-4567-89EF-0123-456789ABCDEF}", std::nullopt},
    {"{+123ABCD-4567-89EF-0123-456789ABCDEF}", std::nullopt},
    {"{0x23ABCD-4567-89EF-0123-456789ABCDEF}", std::nullopt},
    {"{}", std::nullopt},
    {"", std::nullopt},
    {"Kelvaron.Programs", std::nullopt},
};

TEST(ParseGuidText, ReadsOnlyTheFormInBracesInBothWidths) {
  for (const ParseCase& c : kParseCases) {
    const std::optional<GuidFields> narrow = ParseGuidText(std::string(c.text));
    const std::optional<GuidFields> wide = ParseGuidText(Wide(c.text));
    ASSERT_EQ(narrow.has_value(), c.fields.has_value()) << c.text;
    ASSERT_EQ(wide.has_value(), c.fields.has_value()) << c.text;
    if (c.fields) {
      EXPECT_TRUE(SameFields(*narrow, *c.fields)) << c.text;
      EXPECT_TRUE(SameFields(*wide, *c.fields)) << c.text;
    }
  }
}

TEST(ParseGuidText, TakesNoDigitBeyondAscii) {
  // U+FF11, a fullwidth digit one, where the first digit stands.
  std::u16string text = Wide("{0123ABCD-4567-89EF-0123-456789ABCDEF}");
  text[1] = 0xFF11;
  EXPECT_FALSE(ParseGuidText(text).has_value());
  // The same in the low byte alone: U+0130 is no '0'.
  text[1] = 0x0130;
  EXPECT_FALSE(ParseGuidText(text).has_value());
}

TEST(WriteGuidText, WritesCapitalsAndNothingPastTheText) {
  struct Case {
    GuidFields fields;
    const char* text;
  };
  const Case cases[] = {
      {kSample, "{0123ABCD-4567-89EF-0123-456789ABCDEF}"},
      {GuidFields{}, "{00000000-0000-0000-0000-000000000000}"},
      {kAllOnes, "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GuidText(c.fields), c.text);
    char16_t wide[kGuidTextLength + 1];
    wide[kGuidTextLength] = u'#';
    WriteGuidText(c.fields, wide);
    EXPECT_EQ(std::u16string(wide, kGuidTextLength + 1), Wide(std::string(c.text) + "#"));
  }
}

// A GUID of the platform's layout.
struct LayoutGuid {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
};

TEST(GuidFields, CarryEveryFieldOfAGuidOfThePlatformsLayout) {
  LayoutGuid guid{};
  AssignGuid(kSample, guid);
  EXPECT_EQ(guid.Data1, kSample.data1);
  EXPECT_EQ(guid.Data2, kSample.data2);
  EXPECT_EQ(guid.Data3, kSample.data3);
  EXPECT_EQ(guid.Data4[0], 0x01);
  EXPECT_EQ(guid.Data4[7], 0xEF);
  EXPECT_TRUE(SameFields(FieldsOfGuid(guid), kSample));
}

}  // namespace
}  // namespace kelvaron::base
