/*
 * Maps integer VARTYPEs to a width and signedness, tests a sign and magnitude against that range,
 * and writes bits into the matching member of a variant. Storing does no range check, so a caller
 * that cares about overflow asks FitsIntegerType first.
 */
#include "platform/posix/runtime/variants/integer_types.h"

namespace kelvaron::runtime {

using namespace platform;

std::optional<IntegerType> IntegerTypeOf(VARTYPE vt) {
  switch (vt) {
    case VT_I1:
      return IntegerType{1, true};
    case VT_UI1:
      return IntegerType{1, false};
    case VT_I2:
      return IntegerType{2, true};
    case VT_UI2:
      return IntegerType{2, false};
    case VT_I4:
    case VT_INT:
      return IntegerType{4, true};
    case VT_UI4:
    case VT_UINT:
      return IntegerType{4, false};
    case VT_I8:
      return IntegerType{8, true};
    case VT_UI8:
      return IntegerType{8, false};
    default:
      return std::nullopt;
  }
}

bool FitsIntegerType(IntegerType type, bool negative, std::uint64_t magnitude) {
  const int bits = type.bytes * 8;
  if (!type.isSigned) {
    if (negative && magnitude != 0) return false;
    // A shift by 64 would be undefined, so 8-byte types skip it; any 64-bit magnitude fits them.
    return bits == 64 || magnitude >> bits == 0;
  }
  // A signed type reaches 2^(bits-1) - 1 above 0 and 2^(bits-1) below.
  const std::uint64_t half = std::uint64_t{1} << (bits - 1);
  // For VT_I1 half is 128: -128 fits, while 128 does not.
  return negative ? magnitude <= half : magnitude < half;
}

// Higher bits are cut off: 0xFFFF stored as VT_UI1 gives 255.
void StoreInteger(VARTYPE vt, std::uint64_t bits, VARIANT* out) {
  out->vt = vt;
  switch (vt) {
    case VT_I1:
      out->cVal = static_cast<CHAR>(static_cast<std::int8_t>(bits));
      break;
    case VT_UI1:
      out->bVal = static_cast<BYTE>(bits);
      break;
    case VT_I2:
      out->iVal = static_cast<SHORT>(bits);
      break;
    case VT_UI2:
      out->uiVal = static_cast<USHORT>(bits);
      break;
    case VT_I4:
      out->lVal = static_cast<LONG>(bits);
      break;
    case VT_INT:
      out->intVal = static_cast<INT>(bits);
      break;
    case VT_UI4:
      out->ulVal = static_cast<ULONG>(bits);
      break;
    case VT_UINT:
      out->uintVal = static_cast<UINT>(bits);
      break;
    case VT_I8:
      out->llVal = static_cast<LONGLONG>(bits);
      break;
    // VT_UI8 lands here, as would a vt that is no integer type, so vt must be one that
    // IntegerTypeOf knows.
    default:
      out->ullVal = bits;
      break;
  }
}

}  // namespace kelvaron::runtime
