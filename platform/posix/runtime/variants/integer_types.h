// The integer types of variants (VT_I1 to VT_UINT): their widths and
// signedness, their ranges, and the storing of a value into a variant.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/automation/variant.h"

namespace kelvaron::runtime {

struct IntegerType {
  int bytes;
  bool isSigned;
};

// The type of VT_I1 to VT_UINT (VT_INT and VT_UINT being 4 bytes wide).
std::optional<IntegerType> IntegerTypeOf(platform::VARTYPE vt);

// Whether the value, given as its sign and magnitude, lies in the type's range.
bool FitsIntegerType(IntegerType type, bool negative, std::uint64_t magnitude);

// Makes out a variant of integer type vt holding the low bits of bits.
void StoreInteger(platform::VARTYPE vt, std::uint64_t bits, platform::VARIANT* out);

}  // namespace kelvaron::runtime
