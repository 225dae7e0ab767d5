/*
 * Converts between a GUID and its registry text by way of 16 bytes held in text order. Writing
 * splits the integer fields into bytes, high byte first, and prints two digits for each; parsing
 * gathers digits into the same layout and rebuilds the fields. Shifts do the splitting and
 * joining, so the machine's byte order does not matter.
 */
#include "platform/posix/runtime/registration/component_guid_text.h"

#include <cstdint>

namespace kelvaron::runtime {
namespace {

// The text's 32 hex digits in order, between the braces and dashes.
constexpr std::size_t kLength = 38;
// Positions in the whole text, with the opening brace at 0: eight digits fill 1 to 8, so the first
// dash is at 9.
constexpr std::size_t kDashes[] = {9, 14, 19, 24};

constexpr char kDigits[] = "0123456789ABCDEF";

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsDashPosition(std::size_t position) {
  for (std::size_t dash : kDashes) {
    if (dash == position) return true;
  }
  return false;
}

// The 16 bytes in the order in which the text shows them.
void TextOrderBytes(const platform::GUID& guid, std::uint8_t (&bytes)[16]) {
  // The shifts are 24, 16, 8 and 0, so 0x00020424 gives 00 02 04 24.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(guid.Data1 >> (24 - 8 * i));
  bytes[4] = static_cast<std::uint8_t>(guid.Data2 >> 8);
  bytes[5] = static_cast<std::uint8_t>(guid.Data2);
  bytes[6] = static_cast<std::uint8_t>(guid.Data3 >> 8);
  bytes[7] = static_cast<std::uint8_t>(guid.Data3);
  for (int i = 0; i < 8; ++i) bytes[8 + i] = guid.Data4[i];
}

}  // namespace

std::string GuidKeyName(const platform::GUID& guid) {
  std::uint8_t bytes[16];
  TextOrderBytes(guid, bytes);
  std::string text = "{";
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0xF];
  }
  text += '}';
  return text;
}

bool ParseGuidKeyName(std::string_view text, platform::GUID* guid) {
  // The length is tested first, which keeps front, back and the indexing below within the text.
  if (text.size() != kLength || text.front() != '{' || text.back() != '}') return false;
  std::uint8_t bytes[16] = {};
  int digit = 0;
  for (std::size_t position = 1; position + 1 < kLength; ++position) {
    if (IsDashPosition(position)) {
      if (text[position] != '-') return false;
      continue;
    }
    const int value = DigitValue(text[position]);
    if (value < 0) return false;
    // The first digit of a pair moves up when the second arrives: for "24" the byte is 0x02, then
    // 0x24. The 36 places between the braces less 4 dashes give 32 digits, which fill the 16 bytes
    // exactly.
    bytes[digit / 2] = static_cast<std::uint8_t>(bytes[digit / 2] << 4 | value);
    ++digit;
  }
  guid->Data1 = static_cast<platform::DWORD>(bytes[0]) << 24 |
                static_cast<platform::DWORD>(bytes[1]) << 16 |
                static_cast<platform::DWORD>(bytes[2]) << 8 | bytes[3];
  guid->Data2 = static_cast<platform::WORD>(bytes[4] << 8 | bytes[5]);
  guid->Data3 = static_cast<platform::WORD>(bytes[6] << 8 | bytes[7]);
  for (int i = 0; i < 8; ++i) guid->Data4[i] = bytes[8 + i];
  return true;
}

}  // namespace kelvaron::runtime
