/*
 * Converts in two steps: NumberOf copies a variant's value into a Number, and ConvertNumber writes
 * that Number as the wanted type. Integer targets go through ToInteger, which settles range and
 * overflow before storing; the float, double and boolean targets use the other helpers. Since a
 * Number holds copies, the source variant is not needed after the first step. The output variant
 * is written only when the conversion succeeds.
 */
#include "platform/posix/runtime/variants/number_conversion.h"

#include <cmath>

#include "platform/automation/automation_results.h"
#include "platform/automation/runtime_services.h"
#include "platform/constants.h"
#include "platform/posix/runtime/variants/integer_types.h"

namespace kelvaron::runtime {
namespace {

using namespace platform;

Number Signed(std::int64_t value, int bytes) {
  Number n;
  n.negative = value < 0;
  n.bits = static_cast<std::uint64_t>(value);
  // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose magnitude 2^63
  // no int64_t can hold.
  n.magnitude = n.negative ? ~n.bits + 1 : n.bits;
  n.bytes = bytes;
  n.isSigned = true;
  return n;
}

Number Unsigned(std::uint64_t value, int bytes) {
  Number n;
  n.bits = n.magnitude = value;
  n.bytes = bytes;
  return n;
}

Number Real(double value, bool isFloat) {
  Number n;
  n.kind = Number::Kind::kReal;
  n.real = value;
  n.isFloat = isFloat;
  return n;
}

// Rounds half to even, without regard to the floating-point environment.
double RoundHalfToEven(double value) {
  const double floor = std::floor(value);
  const double fraction = value - floor;
  // The floor of a negative lies further from 0: -2.5 has floor -3 and fraction 0.5, and as -3 is
  // odd the result is -2; 2.5 gives 2.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0)) return floor + 1.0;
  return floor;
}

bool IsZero(const Number& n) {
  switch (n.kind) {
    case Number::Kind::kInteger:
      return n.magnitude == 0;
    case Number::Kind::kBoolean:
      return n.boolean == 0;
    case Number::Kind::kReal:
      return n.real == 0;
  }
  return false;
}

HRESULT ToInteger(const Number& n, VARTYPE vt, IntegerType type, VARIANT* out) {
  switch (n.kind) {
    case Number::Kind::kBoolean:
      // Sign extension makes VARIANT_TRUE (-1) all ones at any width: 255 as VT_UI1, 0xFFFFFFFF as
      // VT_UI4. No boolean overflows.
      StoreInteger(vt, static_cast<std::uint64_t>(std::int64_t{n.boolean}), out);
      return S_OK;
    case Number::Kind::kInteger:
      // The second test keeps the bits only between equal widths: -1 from VT_I2 becomes 65535 as
      // VT_UI2 but overflows as VT_UI4.
      if (FitsIntegerType(type, n.negative, n.magnitude) ||
          (type.bytes == n.bytes && type.isSigned != n.isSigned)) {
        StoreInteger(vt, n.bits, out);
        return S_OK;
      }
      return DISP_E_OVERFLOW;
    case Number::Kind::kReal: {
      if (!std::isfinite(n.real)) return DISP_E_OVERFLOW;
      const double rounded = std::fabs(RoundHalfToEven(n.real));
      // 2^64: no magnitude of 64 bits reaches it.
      if (rounded >= 18446744073709551616.0) return DISP_E_OVERFLOW;
      const bool negative = n.real < 0;
      // The cast is defined only below 2^64, hence the test before it.
      const auto magnitude = static_cast<std::uint64_t>(rounded);
      // The range is tested after rounding: for VT_UI1, 254.5 gives 254, but 255.5 rounds to 256
      // and overflows. -0.4 has magnitude 0 and so fits unsigned types.
      if (!FitsIntegerType(type, negative, magnitude)) return DISP_E_OVERFLOW;
      StoreInteger(vt, negative ? ~magnitude + 1 : magnitude, out);
      return S_OK;
    }
  }
  return DISP_E_OVERFLOW;
}

double AsDouble(const Number& n) {
  switch (n.kind) {
    case Number::Kind::kBoolean:
      return n.boolean;
    case Number::Kind::kInteger:
      // A negative number's bits are two's complement, so they must be read as signed; read as
      // unsigned, -1 would become about 1.8E+19.
      return n.negative ? static_cast<double>(static_cast<std::int64_t>(n.bits))
                        : static_cast<double>(n.bits);
    case Number::Kind::kReal:
      return n.real;
  }
  return 0;
}

HRESULT ToFloat(const Number& n, VARIANT* out) {
  float value = 0;
  if (n.kind == Number::Kind::kInteger) {
    // Straight from the integer, rounded once.
    value = n.negative ? static_cast<float>(static_cast<std::int64_t>(n.bits))
                       : static_cast<float>(n.bits);
  } else {
    const double real = AsDouble(n);
    value = static_cast<float>(real);
    if (std::isinf(value) && !std::isnan(real)) return DISP_E_OVERFLOW;
  }
  out->vt = VT_R4;
  out->fltVal = value;
  return S_OK;
}

}  // namespace

std::optional<Number> NumberOf(const VARIANT& v) {
  switch (v.vt) {
    case VT_I1:
      // Going through int8_t keeps the sign even where CHAR is an unsigned type.
      return Signed(static_cast<std::int8_t>(v.cVal), 1);
    case VT_I2:
      return Signed(v.iVal, 2);
    case VT_I4:
      return Signed(v.lVal, 4);
    case VT_INT:
      return Signed(v.intVal, 4);
    case VT_I8:
      return Signed(v.llVal, 8);
    case VT_UI1:
      return Unsigned(v.bVal, 1);
    case VT_UI2:
      return Unsigned(v.uiVal, 2);
    case VT_UI4:
      return Unsigned(v.ulVal, 4);
    case VT_UINT:
      return Unsigned(v.uintVal, 4);
    case VT_UI8:
      return Unsigned(v.ullVal, 8);
    case VT_R4:
      return Real(v.fltVal, true);
    case VT_R8:
      return Real(v.dblVal, false);
    case VT_BOOL: {
      Number n;
      n.kind = Number::Kind::kBoolean;
      n.boolean = v.boolVal;
      return n;
    }
    default:
      return std::nullopt;
  }
}

bool IsNumericType(VARTYPE vt) {
  return IntegerTypeOf(vt).has_value() || vt == VT_R4 || vt == VT_R8 || vt == VT_BOOL;
}

HRESULT ConvertNumber(const Number& number, VARTYPE vt, VARIANT* out) {
  if (std::optional<IntegerType> type = IntegerTypeOf(vt)) return ToInteger(number, vt, *type, out);
  switch (vt) {
    case VT_R4:
      return ToFloat(number, out);
    case VT_R8:
      out->vt = VT_R8;
      out->dblVal = AsDouble(number);
      return S_OK;
    case VT_BOOL:
      out->vt = VT_BOOL;
      // The result is normalized: a boolean of 1 becomes VARIANT_TRUE, and so does NaN, which does
      // not equal 0.
      out->boolVal = IsZero(number) ? VARIANT_FALSE : VARIANT_TRUE;
      return S_OK;
    default:
      return DISP_E_TYPEMISMATCH;
  }
}

}  // namespace kelvaron::runtime
