// Task memory and automation strings as every automation runtime gives them:
// the system's ole32 and oleaut32 on Windows (Wine's under test) and our
// runtime on Linux pass exactly these. Included by exactly one file of each
// test program.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/automation/runtime_services.h"

namespace kelvaron::fakes {

using namespace kelvaron::platform;

// Reads the four bytes just before the first character, so the pointer must be a live, non-null
// string. The memcpy avoids a cast that would break aliasing rules.
inline std::uint32_t BytePrefixOf(BSTR text) {
  std::uint32_t bytes = 0;
  std::memcpy(&bytes, reinterpret_cast<const char*>(text) - sizeof bytes, sizeof bytes);
  return bytes;
}

TEST(TaskMemory, GivesEvenAnEmptyBlockOfItsOwn) {
  void* first = CoTaskMemAlloc(0);
  void* second = CoTaskMemAlloc(0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Both blocks are still held here, so equal addresses would mean one was handed out twice.
  EXPECT_NE(first, second);
  CoTaskMemFree(first);
  CoTaskMemFree(second);
  CoTaskMemFree(nullptr);
}

TEST(TaskMemory, ResizesKeepingTheBytesAndFreesAtZero) {
  auto* block = static_cast<char*>(CoTaskMemRealloc(nullptr, 4));
  ASSERT_NE(block, nullptr);
  // Four bytes include the NUL, which EXPECT_STREQ needs after the move.
  std::memcpy(block, "abc", 4);
  block = static_cast<char*>(CoTaskMemRealloc(block, 4096));
  ASSERT_NE(block, nullptr);
  EXPECT_STREQ(block, "abc");
  // Size zero frees the block and returns null, so it must not be freed again; a null block with
  // size zero allocates instead.
  EXPECT_EQ(CoTaskMemRealloc(block, 0), nullptr);
  void* empty = CoTaskMemRealloc(nullptr, 0);
  EXPECT_NE(empty, nullptr);
  CoTaskMemFree(empty);
}

TEST(TaskMemory, RefusesWhatCannotBeHad) {
  // The cast wraps to 16 below 2^N for an N-bit SIZE_T, more than any address space can give.
  EXPECT_EQ(CoTaskMemAlloc(static_cast<SIZE_T>(-16)), nullptr);
}

TEST(AutomationStrings, HoldLengthUnitsWithTheirByteLengthBeforeAndANulAfter) {
  const std::u16string texts[] = {u"notepad.exe", u"", std::u16string(u"a\0b", 3), u"h\u00E9"};
  for (const std::u16string& text : texts) {
    BSTR copy = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(SysStringLen(copy), text.size());
    // The prefix counts bytes without the terminator: 11 units of "notepad.exe" give 22.
    EXPECT_EQ(BytePrefixOf(copy), 2 * text.size());
    EXPECT_EQ(std::u16string(copy, text.size() + 1), text + u'\0');
    SysFreeString(copy);
  }
}

TEST(AutomationStrings, CopyTextUpToItsNul) {
  BSTR copy = SysAllocString(u"ab\0cd");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(SysStringLen(copy), 2u);
  SysFreeString(copy);
  BSTR part = SysAllocStringLen(u"abcdef", 3);
  ASSERT_NE(part, nullptr);
  // The explicit 4 keeps the terminator in the comparison.
  EXPECT_EQ(std::u16string(part, 4), std::u16string(u"abc\0", 4));
  SysFreeString(part);
}

TEST(AutomationStrings, TreatNoStringAsNone) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
  BSTR unwritten = SysAllocStringLen(nullptr, 3);
  ASSERT_NE(unwritten, nullptr);
  // With no source the three units have no promised content, so only length and terminator are
  // checked.
  EXPECT_EQ(SysStringLen(unwritten), 3u);
  EXPECT_EQ(unwritten[3], u'\0');
  SysFreeString(unwritten);
}

TEST(AutomationStrings, RefuseALengthWhoseBytesDoNotFitThePrefix) {
  // Doubled, 0x80000000 units make 2^32 bytes, which wraps to 0 in 32 bits.
  EXPECT_EQ(SysAllocStringLen(u"x", 0x80000000u), nullptr);
  EXPECT_EQ(SysAllocStringLen(nullptr, 0xFFFFFFFFu), nullptr);
}

}  // namespace kelvaron::fakes
