// The value of a decimal number read from text: rounded to an integer, half
// to even, from all of its digits; or the nearest double.
#pragma once

#include <cstdint>

#include "platform/posix/runtime/variants/number_text.h"

namespace kelvaron::runtime {

struct RoundedInteger {
  bool negative = false;
  std::uint64_t magnitude = 0;
  // The magnitude passed 64 bits.
  bool tooBig = false;
};

RoundedInteger RoundToInteger(const NumberText& number);

// The double nearest the number (correctly rounded); ±infinity beyond the
// largest double, ±0 or a subnormal below the smallest.
double ToDouble(const NumberText& number);

}  // namespace kelvaron::runtime
