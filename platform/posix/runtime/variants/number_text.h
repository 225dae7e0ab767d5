// Numbers in text, read as the platform's automation runtime reads them for
// locale 0 (U.S. English): blanks, signs, a currency sign and parentheses
// around decimal digits with thousands separators, a decimal point and an
// exponent, or &H hexadecimal and &O octal digits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/types.h"

namespace kelvaron::runtime {

struct NumberText {
  // Significant digits kept; more make no difference to any result but
  // through sticky, which tells whether a dropped one was not 0.
  static constexpr int kMaxDigits = 800;

  // &H or &O digits, whose value is integer (sign and parentheses do not
  // change it); else decimal digits.
  bool hexOrOctal = false;
  std::uint64_t integer = 0;
  // The &H or &O digits stand for more than 64 bits.
  bool integerTooBig = false;

  // A decimal number: digits (each 0 to 9, without leading zeros; none for
  // 0) times ten to the power exponent, negative when a minus sign or
  // parentheses say so.
  bool negative = false;
  std::array<std::uint8_t, kMaxDigits> digits{};
  int digitCount = 0;
  std::int64_t exponent = 0;
  bool sticky = false;
};

// Reads text (length units, or up to a NUL before that) as a number. false
// when it is none: nothing but blanks, a character that no number has, a
// sign repeated, an unclosed parenthesis on a number that is not negative.
bool ReadNumberText(const platform::OLECHAR* text, std::size_t length, NumberText* number);

}  // namespace kelvaron::runtime
