// The registry's text form of GUIDs, which every key name of a class,
// interface, library and category is made of.
#include <gtest/gtest.h>

#include "platform/posix/runtime/registration/component_guid_text.h"

namespace kelvaron::runtime {
namespace {

using platform::GUID;

constexpr GUID kSample = {
    0x0123ABCD, 0x4567, 0x89EF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

TEST(GuidTextTest, WrittenInCapitalsAsTheRegistryHoldsThem) {
  EXPECT_EQ(GuidKeyName(kSample), "{0123ABCD-4567-89EF-0123-456789ABCDEF}");
  EXPECT_EQ(GuidKeyName(GUID{}), "{00000000-0000-0000-0000-000000000000}");
}

TEST(GuidTextTest, ReadInEitherCaseAndOnlyInThatForm) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {"{0123ABCD-4567-89EF-0123-456789ABCDEF}", true},
      {"{0123abcd-4567-89ef-0123-456789abcdef}", true},
      {"0123ABCD-4567-89EF-0123-456789ABCDEF", false},
      {"{0123ABCD-4567-89EF-0123-456789ABCDEF", false},
      {"{0123ABCD-4567-89EF-0123-456789ABCDEF}x", false},
      {"{0123ABCD-4567-89EF-0123456789ABCDEF-}", false},
      {"{0123ABCD-4567-89EF-0123-456789ABCDEG}", false},
      {"{0123ABCD+4567-89EF-0123-456789ABCDEF}", false},
      {"{ 123ABCD-4567-89EF-0123-456789ABCDEF}", false},
      {"", false},
  };
  for (const Case& c : cases) {
    GUID parsed{};
    ASSERT_EQ(ParseGuidKeyName(c.text, &parsed), c.valid) << c.text;
    if (c.valid) {
      EXPECT_TRUE(platform::IsEqualGUID(parsed, kSample)) << c.text;
    }
  }
}

}  // namespace
}  // namespace kelvaron::runtime
