/*
 * Checks that allocated automation strings are copies with a byte length in front and a NUL
 * behind, and that null is accepted throughout.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/posix/automation/heap_automation_strings.h"

namespace kelvaron::platform::posix {
namespace {

std::uint32_t PrefixOf(BSTR text) {
  std::uint32_t bytes;
  // The length sits in the four bytes just before the first character, where the BSTR itself
  // points.
  std::memcpy(&bytes, reinterpret_cast<const char*>(text) - 4, 4);
  return bytes;
}

TEST(AutomationStringsTest, LengthPrefixUnitsAndTerminator) {
  HeapAutomationStrings strings;
  const char16_t* texts[] = {u"notepad.exe", u"", u"h\u00E9\U0001F600"};
  for (const char16_t* text : texts) {
    // Units, not characters: the last text has 4, so its prefix must be 8 bytes, without the
    // terminator.
    auto units = std::char_traits<char16_t>::length(text);
    BSTR copy = strings.SysAllocString(text);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, text);
    EXPECT_EQ(PrefixOf(copy), units * 2);
    EXPECT_EQ(strings.SysStringLen(copy), units);
    EXPECT_EQ(std::memcmp(copy, text, units * 2), 0);
    EXPECT_EQ(copy[units], u'\0');
    strings.SysFreeString(copy);
  }
}

TEST(AutomationStringsTest, NullStrings) {
  HeapAutomationStrings strings;
  EXPECT_EQ(strings.SysAllocString(nullptr), nullptr);
  EXPECT_EQ(strings.SysStringLen(nullptr), 0u);
  strings.SysFreeString(nullptr);
}

}  // namespace
}  // namespace kelvaron::platform::posix
