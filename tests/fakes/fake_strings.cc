#include "tests/fakes/fake_strings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "base/utf16.h"

namespace kelvaron::fakes {

BSTR FakeStrings::SysAllocString(LPCOLESTR text) {
  if (text == nullptr || failAllocations) return nullptr;
  std::size_t units = 0;
  while (text[units] != 0) ++units;
  const std::uint32_t bytes = static_cast<std::uint32_t>(units * 2);
  // For "abc" the prefix holds 6 and the block takes 4 + 6 + 2 = 12 bytes.
  auto* block = static_cast<unsigned char*>(std::malloc(4 + bytes + 2));
  if (block == nullptr) return nullptr;
  std::memcpy(block, &bytes, 4);
  std::memcpy(block + 4, text, bytes + 2);
  auto* result = reinterpret_cast<BSTR>(block + 4);
  live_.insert(result);
  return result;
}

UINT FakeStrings::SysStringLen(BSTR text) {
  if (text == nullptr) return 0;
  std::uint32_t bytes;
  // The length comes from the prefix, not from a search for a NUL, so embedded NULs count.
  std::memcpy(&bytes, reinterpret_cast<unsigned char*>(text) - 4, 4);
  return bytes / 2;
}

void FakeStrings::SysFreeString(BSTR text) {
  if (text == nullptr) return;
  EXPECT_EQ(live_.erase(text), 1u) << "freed a string this runtime did not make";
  std::free(reinterpret_cast<unsigned char*>(text) - 4);
}

// The text becomes the storage: its length prefix goes before it, a NUL after.
TestBstr::TestBstr(std::u16string text) : storage_(std::move(text)) {
  const std::uint32_t bytes = static_cast<std::uint32_t>(storage_.size() * 2);
  // Two 16-bit units make the 4 bytes of the prefix, which is why Get skips 2 units.
  storage_.insert(0, 2, u'\0');
  std::memcpy(storage_.data(), &bytes, 4);
  storage_.push_back(u'\0');
}

std::string Utf8(BSTR text, UINT length) {
  return base::Utf8FromUtf16(std::u16string_view(text, length));
}

}  // namespace kelvaron::fakes
