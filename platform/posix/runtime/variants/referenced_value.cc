#include "platform/posix/runtime/variants/referenced_value.h"

#include <cstring>

#include "platform/automation/automation_results.h"
#include "platform/constants.h"

namespace kelvaron::runtime {
namespace {

using namespace platform;

// The bytes of a value of the base type, as a variant holds them.
std::size_t ValueSize(VARTYPE base) {
  switch (base) {
    case VT_I1:
    case VT_UI1:
      return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
      return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
      return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
      return 8;
    default:
      // Strings, objects and arrays: a pointer.
      return sizeof(void*);
  }
}

HRESULT CopyReferenced(const VARIANT& source, VARIANT* value) {
  const auto base = static_cast<VARTYPE>(source.vt & ~VT_BYREF);
  if (base == VT_DECIMAL) {
    // A decimal covers the whole variant but for its type.
    std::memcpy(&value->decVal, source.pdecVal, sizeof(DECIMAL));
  } else {
    // An array by reference points at the variant's array pointer.
    const std::size_t size =
        (base & VT_ARRAY) != 0
            ? sizeof(SAFEARRAY*)  // NOLINT(bugprone-sizeof-expression): a pointer is copied
            : ValueSize(base);
    value->llVal = 0;
    std::memcpy(&value->llVal, source.byref, size);
  }
  value->vt = base;
  return S_OK;
}

}  // namespace

HRESULT ReadReferencedValue(const VARIANT& source, VARIANT* value) {
  if ((source.vt & VT_BYREF) == 0) {
    *value = source;
    return S_OK;
  }
  if (source.byref == nullptr) return DISP_E_TYPEMISMATCH;
  if (source.vt != (VT_BYREF | VT_VARIANT)) return CopyReferenced(source, value);
  const VARIANT& inner = *source.pvarVal;
  if (inner.vt == (VT_BYREF | VT_VARIANT)) return E_INVALIDARG;
  if ((inner.vt & VT_BYREF) == 0) {
    *value = inner;
    return S_OK;
  }
  if (inner.byref == nullptr) return DISP_E_TYPEMISMATCH;
  return CopyReferenced(inner, value);
}

}  // namespace kelvaron::runtime
