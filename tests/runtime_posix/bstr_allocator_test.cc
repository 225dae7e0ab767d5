#include "platform/posix/runtime/strings/bstr_allocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace kelvaron::runtime {
namespace {

std::uint32_t PrefixOf(BSTR text) {
  std::uint32_t bytes;
  std::memcpy(&bytes, reinterpret_cast<const char*>(text) - 4, 4);
  return bytes;
}

TEST(BstrAllocatorTest, LengthPrefixUnitsAndTerminator) {
  const std::u16string texts[] = {u"IPrograms", u"", std::u16string(u"a\0b", 3), u"h\u00E9"};
  for (const std::u16string& text : texts) {
    BSTR copy = AllocateBstr(text);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(PrefixOf(copy), text.size() * 2);
    EXPECT_EQ(BstrLength(copy), text.size());
    EXPECT_EQ(std::u16string(copy, BstrLength(copy)), text);
    EXPECT_EQ(copy[text.size()], u'\0');
    FreeBstr(copy);
  }
}

TEST(BstrAllocatorTest, NullStrings) {
  EXPECT_EQ(BstrLength(nullptr), 0u);
  FreeBstr(nullptr);
  BSTR empty = AllocateBstr(nullptr, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(BstrLength(empty), 0u);
  FreeBstr(empty);
  EXPECT_EQ(AllocateBstr(nullptr, 3), nullptr);
  // A length whose byte count does not fit the prefix.
  EXPECT_EQ(AllocateBstr(u"x", 0x80000000u), nullptr);
}

}  // namespace
}  // namespace kelvaron::runtime
