#include "platform/posix/runtime/variants/number_text_values.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kelvaron::runtime {
namespace {

// More integer digits than any 64-bit magnitude has.
constexpr std::int64_t kMaxIntegerDigits = 20;
// Decimal exponents beyond which every double is infinite or 0.
constexpr std::int64_t kDoubleExponentBound = 400;

bool MultiplyAdd(std::uint64_t* value, unsigned digit) {
  if (*value > (UINT64_MAX - digit) / 10) return false;
  *value = *value * 10 + digit;
  return true;
}

}  // namespace

RoundedInteger RoundToInteger(const NumberText& number) {
  RoundedInteger result;
  result.negative = number.negative;
  if (number.digitCount == 0) return result;
  // The digits before the point: digitCount + exponent of them.
  const std::int64_t integerDigits = number.digitCount + number.exponent;
  if (integerDigits > kMaxIntegerDigits) {
    result.tooBig = true;
    return result;
  }
  for (std::int64_t i = 0; i < integerDigits; ++i) {
    const unsigned digit = i < number.digitCount ? number.digits[static_cast<std::size_t>(i)] : 0;
    if (!MultiplyAdd(&result.magnitude, digit)) {
      result.tooBig = true;
      return result;
    }
  }
  // A value below 0.1 rounds to 0; else the first digit after the point
  // and any digit after it decide.
  if (integerDigits < 0 || integerDigits >= number.digitCount) return result;
  const auto first = static_cast<std::size_t>(integerDigits);
  const unsigned next = number.digits[first];
  bool beyondHalf = number.sticky;
  for (std::size_t i = first + 1; i < static_cast<std::size_t>(number.digitCount); ++i) {
    if (number.digits[i] != 0) beyondHalf = true;
  }
  const bool odd = (result.magnitude & 1) != 0;
  if (next > 5 || (next == 5 && (beyondHalf || odd))) {
    if (result.magnitude == UINT64_MAX) {
      result.tooBig = true;
    } else {
      ++result.magnitude;
    }
  }
  return result;
}

double ToDouble(const NumberText& number) {
  double magnitude = 0.0;
  const std::int64_t integerDigits = number.digitCount + number.exponent;
  if (number.digitCount == 0 || integerDigits < -kDoubleExponentBound) {
    magnitude = 0.0;
  } else if (integerDigits > kDoubleExponentBound) {
    magnitude = HUGE_VAL;
  } else {
    // The digits, then a 1 for the sticky digits that stood beyond them, in
    // the form that strtod reads alike in every locale: no point.
    char text[NumberText::kMaxDigits + 32];
    int at = 0;
    for (int i = 0; i < number.digitCount; ++i) {
      text[at++] = static_cast<char>('0' + number.digits[static_cast<std::size_t>(i)]);
    }
    std::int64_t exponent = number.exponent;
    if (number.sticky) {
      text[at++] = '1';
      --exponent;
    }
    std::snprintf(text + at, sizeof text - static_cast<std::size_t>(at), "e%lld",
                  static_cast<long long>(exponent));
    magnitude = std::strtod(text, nullptr);
  }
  return number.negative ? -magnitude : magnitude;
}

}  // namespace kelvaron::runtime
