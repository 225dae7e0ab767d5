// The tests of CLSIDFromString and StringFromGUID2: the table of
// guid_text_cases.h, no text, and buffers too small. Included by exactly one
// file of each test program, which instantiates the table.
#pragma once

#include <gtest/gtest.h>

#include "platform/constants.h"
#include "tests/cases/guid_text_cases.h"

namespace kelvaron::fakes {

TEST_P(GuidText, ReadsOnlyTheFormInBraces) {
  const GuidTextCase& c = GetParam();
  const std::u16string text(c.text);
  CLSID clsid = kAllOnesGuid;
  const HRESULT hr = CLSIDFromString(text.c_str(), &clsid);
  ASSERT_EQ(ResultName(hr), ResultName(c.result));
  if (hr == S_OK) {
    EXPECT_TRUE(IsEqualGUID(clsid, c.guid));
    // And written back, in capitals.
    OLECHAR written[39];
    ASSERT_EQ(StringFromGUID2(clsid, written, 39), 39);
    std::u16string upper(c.text);
    for (char16_t& unit : upper) {
      if (unit >= u'a' && unit <= u'f') unit = static_cast<char16_t>(unit - u'a' + u'A');
    }
    EXPECT_EQ(std::u16string(written), upper);
  }
}

// No text at all names no class.
TEST(GuidTextOfNothing, IsTheNullGuid) {
  CLSID clsid = kAllOnesGuid;
  EXPECT_EQ(CLSIDFromString(nullptr, &clsid), S_OK);
  EXPECT_TRUE(IsEqualGUID(clsid, GUID{}));
}

TEST(GuidTextWritten, NeedsRoomForAllThirtyNineUnits) {
  const struct {
    int units;
    int written;
  } cases[] = {{0, 0}, {1, 0}, {38, 0}, {39, 39}, {40, 39}, {64, 39}};
  for (const auto& c : cases) {
    std::u16string buffer(64, u'#');
    EXPECT_EQ(StringFromGUID2(kSampleGuid, buffer.data(), c.units), c.written) << c.units;
    const std::u16string expected =
        c.written == 0 ? std::u16string(64, u'#')
                       : std::u16string(u"{12345678-9ABC-DEF0-1234-56789ABCDEF0}") + u'\0' +
                             std::u16string(25, u'#');
    EXPECT_EQ(buffer, expected) << c.units;
  }
}

}  // namespace kelvaron::fakes
