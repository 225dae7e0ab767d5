// Conversions between the numeric types of variants (VT_I1 to VT_UINT,
// VT_R4, VT_R8 and VT_BOOL), with the platform's rules:
// - an integer becomes an integer type that holds its value, or one of the
//   same width and the other signedness as the same bits (-1 as VT_I2 is
//   65535 as VT_UI2); else DISP_E_OVERFLOW;
// - a boolean becomes any integer type as its 16 bits, cut or extended;
// - a real is rounded half to even, and overflows when the result does not
//   fit (NaN and infinity do not fit any integer);
// - a double overflows a float when it rounds past the float's range;
// - anything but 0 becomes VARIANT_TRUE.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/automation/variant.h"
#include "platform/types.h"

namespace kelvaron::runtime {

struct Number {
  enum class Kind { kInteger, kBoolean, kReal };
  Kind kind = Kind::kInteger;
  // An integer: its sign and magnitude, its bits and its type's width and
  // signedness.
  bool negative = false;
  std::uint64_t magnitude = 0;
  std::uint64_t bits = 0;
  int bytes = 0;
  bool isSigned = false;
  // A boolean's VARIANT_BOOL.
  std::int16_t boolean = 0;
  // A real, and whether it was a float.
  double real = 0;
  bool isFloat = false;
};

// The number in a variant of a numeric type (not VT_BYREF), if it holds one.
std::optional<Number> NumberOf(const platform::VARIANT& variant);

// VT_I1 to VT_UINT, VT_R4, VT_R8 and VT_BOOL.
bool IsNumericType(platform::VARTYPE vt);

// Makes out the number as numeric type vt, or gives DISP_E_OVERFLOW.
platform::HRESULT ConvertNumber(const Number& number, platform::VARTYPE vt, platform::VARIANT* out);

}  // namespace kelvaron::runtime
