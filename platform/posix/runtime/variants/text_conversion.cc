/*
 * ConvertText parses the text once into a NumberText, then the wanted type decides whether
 * ToInteger or ToReal finishes the job. The integer path works from the parsed digits and not from
 * RealOf's double, which cannot hold every 64-bit value exactly. A failure returns before out is
 * given a value, and nothing here clears what out held before.
 */
#include "platform/posix/runtime/variants/text_conversion.h"

#include <cmath>
#include <limits>
#include <optional>

#include "platform/automation/automation_results.h"
#include "platform/automation/runtime_services.h"
#include "platform/constants.h"
#include "platform/posix/runtime/variants/boolean_text.h"
#include "platform/posix/runtime/variants/integer_types.h"
#include "platform/posix/runtime/variants/number_text.h"
#include "platform/posix/runtime/variants/number_text_values.h"

namespace kelvaron::runtime {
namespace {

using namespace platform;

constexpr std::uint64_t kTwoTo31 = std::uint64_t{1} << 31;

// The real that &H or &O digits stand for, if they reach at most 2^31.
std::optional<double> HexOrOctalReal(const NumberText& number) {
  // The low 32 bits are read as signed: &H7FFFFFFF gives 2147483647, while &H80000000, exactly
  // 2^31, gives -2147483648. Without the limit the cast would drop the upper bits of larger
  // values.
  if (number.integerTooBig || number.integer > kTwoTo31) return std::nullopt;
  return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(number.integer)));
}

// The real that the text stands for, or nothing when it overflows a double.
std::optional<double> RealOf(const NumberText& number) {
  if (number.hexOrOctal) return HexOrOctalReal(number);
  const double value = ToDouble(number);
  if (std::isinf(value)) return std::nullopt;
  return value;
}

HRESULT ToInteger(const NumberText& number, VARTYPE vt, IntegerType type, VARIANT* out) {
  if (number.hexOrOctal) {
    const std::uint64_t value = number.integer;
    // Eight bytes are let through first, since shifting by 64 is undefined. For two bytes, &HFFFF
    // >> 16 is 0 and fits, while &H10000 >> 16 is 1 and overflows.
    const bool fits = type.bytes == 8 || value >> (type.bytes * 8) == 0;
    if (number.integerTooBig || !fits) return DISP_E_OVERFLOW;
    StoreInteger(vt, value, out);
    return S_OK;
  }
  const RoundedInteger rounded = RoundToInteger(number);
  if (rounded.tooBig || !FitsIntegerType(type, rounded.negative, rounded.magnitude)) {
    return DISP_E_OVERFLOW;
  }
  // Unsigned negation gives the two's complement bits: magnitude 5 becomes 0xFFFFFFFFFFFFFFFB.
  StoreInteger(vt, rounded.negative ? ~rounded.magnitude + 1 : rounded.magnitude, out);
  return S_OK;
}

HRESULT ToFloat(const NumberText& number, VARIANT* out) {
  const std::optional<double> real = RealOf(number);
  if (!real) return DISP_E_OVERFLOW;
  // This must come before the cast, which would quietly turn 1e-46 into 0.
  if (*real != 0 && std::fabs(*real) < std::numeric_limits<float>::denorm_min()) {
    return DISP_E_OVERFLOW;
  }
  const auto value = static_cast<float>(*real);
  if (std::isinf(value)) return DISP_E_OVERFLOW;
  out->vt = VT_R4;
  out->fltVal = value;
  return S_OK;
}

HRESULT ToReal(const NumberText& number, VARTYPE vt, VARIANT* out) {
  if (vt == VT_R4) return ToFloat(number, out);
  const std::optional<double> real = RealOf(number);
  if (!real) return DISP_E_OVERFLOW;
  // A number too big for a double has already failed as an overflow, so it never counts as true.
  if (vt == VT_BOOL) {
    out->vt = VT_BOOL;
    out->boolVal = *real != 0 ? VARIANT_TRUE : VARIANT_FALSE;
  } else {
    out->vt = VT_R8;
    out->dblVal = *real;
  }
  return S_OK;
}

}  // namespace

HRESULT ConvertText(const OLECHAR* text, std::size_t length, VARTYPE vt, VARIANT* out) {
  if (vt == VT_BOOL) {
    if (std::optional<bool> word = ReadBooleanWord(text, length)) {
      out->vt = VT_BOOL;
      out->boolVal = *word ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    }
  }
  NumberText number;
  if (!ReadNumberText(text, length, &number)) return DISP_E_TYPEMISMATCH;
  if (std::optional<IntegerType> type = IntegerTypeOf(vt)) {
    return ToInteger(number, vt, *type, out);
  }
  return ToReal(number, vt, out);
}

}  // namespace kelvaron::runtime
