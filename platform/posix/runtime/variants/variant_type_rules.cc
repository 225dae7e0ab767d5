#include "platform/posix/runtime/variants/variant_type_rules.h"

namespace kelvaron::runtime {
namespace {

using namespace platform;

// The types a variant's value may have: VT_EMPTY to VT_DECIMAL, VT_I1 to
// VT_UINT, and VT_RECORD.
bool IsBaseType(VARTYPE base) {
  return base <= VT_DECIMAL || (base >= VT_I1 && base <= VT_UINT) || base == VT_RECORD;
}

bool HasOnlyArrayOrByRef(VARTYPE vt) { return (vt & ~(VT_TYPEMASK | VT_ARRAY | VT_BYREF)) == 0; }

}  // namespace

bool IsVariantType(VARTYPE vt) {
  if (!HasOnlyArrayOrByRef(vt)) return false;
  const VARTYPE base = vt & VT_TYPEMASK;
  if ((vt & VT_BYREF) != 0 && (base == VT_EMPTY || base == VT_NULL)) return false;
  return IsBaseType(base) || base == VT_CLSID;
}

bool IsConversionTarget(VARTYPE vt) {
  return HasOnlyArrayOrByRef(vt) && IsBaseType(vt & VT_TYPEMASK);
}

}  // namespace kelvaron::runtime
