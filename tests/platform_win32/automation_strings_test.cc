// Automation strings from oleaut32: the length prefix before the text, and
// the NUL after it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/services.h"

namespace kelvaron::platform {
namespace {

std::uint32_t LengthPrefix(BSTR text) {
  std::uint32_t bytes = 0;
  // The prefix is the four bytes just before the first character, so the pointer steps back in
  // bytes, not in 16-bit units, and memcpy reads it without asking for alignment.
  std::memcpy(&bytes, reinterpret_cast<const char*>(text) - sizeof bytes, sizeof bytes);
  return bytes;
}

TEST(AutomationStrings, HoldTheTextWithItsByteLengthBeforeItAndANulAfter) {
  AutomationStrings& strings = *SystemServices().strings;
  for (const std::u16string text : {u"notepad.exe", u"", u"Gr\u00FC\u00DFe \u4E2D"}) {
    BSTR const copy = strings.SysAllocString(text.c_str());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, text.c_str());
    EXPECT_EQ(strings.SysStringLen(copy), text.size());
    // Two bytes for each UTF-16 unit, the NUL left out: "notepad.exe" has 11 units, so 22.
    EXPECT_EQ(LengthPrefix(copy), 2 * text.size());
    // One unit more than the length is read, so the NUL is compared too.
    EXPECT_EQ(std::u16string(copy, text.size() + 1), text + u'\0');
    strings.SysFreeString(copy);
  }
}

TEST(AutomationStrings, TreatNoStringAsEmpty) {
  AutomationStrings& strings = *SystemServices().strings;
  EXPECT_EQ(strings.SysAllocString(nullptr), nullptr);
  EXPECT_EQ(strings.SysStringLen(nullptr), 0u);
  strings.SysFreeString(nullptr);
}

}  // namespace
}  // namespace kelvaron::platform
