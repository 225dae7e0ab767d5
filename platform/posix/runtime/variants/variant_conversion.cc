// VariantChangeType in the Linux runtime: the types that scripts pass
// (VT_EMPTY, VT_NULL, the integers, VT_R4, VT_R8, VT_BOOL, VT_BSTR,
// VT_ERROR, objects, and all of these VT_BYREF), converted as the platform
// converts them for locale 0. VT_CY, VT_DATE and VT_DECIMAL are held and
// copied but not converted: to or from another type they are a mismatch.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/automation/runtime_services.h"
#include "platform/constants.h"
#include "platform/posix/runtime/common/guarded_call.h"
#include "platform/posix/runtime/variants/boolean_text.h"
#include "platform/posix/runtime/variants/number_conversion.h"
#include "platform/posix/runtime/variants/number_to_text.h"
#include "platform/posix/runtime/variants/object_conversion.h"
#include "platform/posix/runtime/variants/referenced_value.h"
#include "platform/posix/runtime/variants/text_conversion.h"
#include "platform/posix/runtime/variants/variant_type_rules.h"

namespace kelvaron::platform {
namespace {

using namespace runtime;

std::u16string TextOfNumber(const Number& n, USHORT flags) {
  switch (n.kind) {
    case Number::Kind::kInteger:
      return n.negative ? SignedToText(static_cast<std::int64_t>(n.bits))
                        : UnsignedToText(n.magnitude);
    case Number::Kind::kBoolean:
      if ((flags & (VARIANT_ALPHABOOL | VARIANT_LOCALBOOL)) != 0) {
        return BooleanWord(n.boolean != 0);
      }
      return SignedToText(n.boolean);
    case Number::Kind::kReal:
      return n.isFloat ? FloatToText(static_cast<float>(n.real)) : DoubleToText(n.real);
  }
  return u"";
}

HRESULT StoreText(const std::u16string& text, VARIANT* out) {
  BSTR string = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  if (string == nullptr) return E_OUTOFMEMORY;
  out->vt = VT_BSTR;
  out->bstrVal = string;
  return S_OK;
}

// What becomes VT_EMPTY or VT_NULL: any value but an error code and a record
// (and VT_NULL, which becomes only VT_NULL).
HRESULT ToEmptyOrNull(VARTYPE source, VARTYPE vt, VARIANT* out) {
  if (source == VT_ERROR || source == VT_RECORD || (source == VT_NULL && vt == VT_EMPTY)) {
    return DISP_E_TYPEMISMATCH;
  }
  out->vt = vt;
  return S_OK;
}

// How many objects deep a value property may lead to another object's.
constexpr int kMaxObjectDepth = 16;

HRESULT Convert(const VARIANT& value, VARTYPE vt, USHORT flags, LCID locale, int depth,
                VARIANT* out);

// An object becomes another type through its value property (which may be
// another object, read in turn), unless the caller rules that out. An
// object without one, or whose property fails, is a mismatch.
HRESULT ConvertThroughValueProperty(const VARIANT& value, VARTYPE vt, USHORT flags, LCID locale,
                                    int depth, VARIANT* out) {
  if ((flags & VARIANT_NOVALUEPROP) != 0) return DISP_E_TYPEMISMATCH;
  if (value.pdispVal == nullptr) return DISP_E_BADVARTYPE;
  if (depth >= kMaxObjectDepth) return DISP_E_TYPEMISMATCH;
  VARIANT property;
  if (FAILED(ReadValueProperty(value, locale, &property))) return DISP_E_TYPEMISMATCH;
  VARIANT inner;
  HRESULT hr = ReadReferencedValue(property, &inner);
  if (SUCCEEDED(hr)) hr = Convert(inner, vt, flags, locale, depth + 1, out);
  VariantClear(&property);
  return hr;
}

HRESULT Convert(const VARIANT& value, VARTYPE vt, USHORT flags, LCID locale, int depth,
                VARIANT* out) {
  const VARTYPE source = value.vt;
  if ((vt & VT_BYREF) != 0) return DISP_E_TYPEMISMATCH;
  if (source == vt) return VariantCopy(out, &value);
  if ((vt & VT_ARRAY) != 0 || (source & VT_ARRAY) != 0) return DISP_E_TYPEMISMATCH;
  if (vt == VT_EMPTY || vt == VT_NULL) return ToEmptyOrNull(source, vt, out);
  if (vt == VT_DISPATCH || vt == VT_UNKNOWN) {
    if (source != VT_DISPATCH && source != VT_UNKNOWN) return DISP_E_TYPEMISMATCH;
    return ConvertObject(value, vt, out);
  }
  const bool toNumber = IsNumericType(vt);
  if (!toNumber && vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
  if (source == VT_DISPATCH) {
    return ConvertThroughValueProperty(value, vt, flags, locale, depth, out);
  }
  if (source == VT_EMPTY) {
    if (vt == VT_BSTR) return StoreText(u"", out);
    return ConvertNumber(Number{}, vt, out);
  }
  if (source == VT_BSTR) {
    if (value.bstrVal == nullptr) return DISP_E_TYPEMISMATCH;
    return ConvertText(value.bstrVal, SysStringLen(value.bstrVal), vt, out);
  }
  std::optional<Number> number = NumberOf(value);
  if (!number) return DISP_E_TYPEMISMATCH;
  if (toNumber) return ConvertNumber(*number, vt, out);
  return StoreText(TextOfNumber(*number, flags), out);
}

}  // namespace

HRESULT KELVARON_STDCALL VariantChangeTypeEx(VARIANTARG* destination, const VARIANTARG* source,
                                             LCID locale, USHORT flags, VARTYPE type) {
  if (destination == nullptr || source == nullptr) return E_INVALIDARG;
  if (!IsConversionTarget(type) || !IsVariantType(source->vt)) return DISP_E_BADVARTYPE;
  VARIANT value;
  HRESULT hr = ReadReferencedValue(*source, &value);
  if (FAILED(hr)) return hr;
  // The result is made apart, so that a failure leaves destination as it
  // was, and destination may be source.
  VARIANT result;
  VariantInit(&result);
  hr = CatchingOutOfMemory([&] { return Convert(value, type, flags, locale, 0, &result); });
  if (FAILED(hr)) return hr;
  hr = VariantClear(destination);
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  *destination = result;
  return S_OK;
}

HRESULT KELVARON_STDCALL VariantChangeType(VARIANTARG* destination, const VARIANTARG* source,
                                           USHORT flags, VARTYPE type) {
  return VariantChangeTypeEx(destination, source, 0, flags, type);
}

}  // namespace kelvaron::platform
