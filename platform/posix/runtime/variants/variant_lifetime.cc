// The life of a variant in the Linux runtime: made empty, cleared (what it
// owns freed) and copied (strings copied, objects shared by reference).
// Arrays and records have no implementation in this runtime: a variant that
// holds one (not a null one) cannot be cleared or copied here.
#include "platform/automation/runtime_services.h"
#include "platform/automation/unknown.h"
#include "platform/constants.h"
#include "platform/posix/runtime/variants/variant_type_rules.h"

namespace kelvaron::platform {
namespace {

using runtime::IsVariantType;

bool HoldsArrayOrRecord(const VARIANTARG& variant) {
  if ((variant.vt & VT_BYREF) != 0) return false;
  if ((variant.vt & VT_ARRAY) != 0) return variant.parray != nullptr;
  return variant.vt == VT_RECORD && variant.pRecInfo != nullptr;
}

}  // namespace

void KELVARON_STDCALL VariantInit(VARIANTARG* variant) {
  if (variant != nullptr) variant->vt = VT_EMPTY;
}

HRESULT KELVARON_STDCALL VariantClear(VARIANTARG* variant) {
  if (variant == nullptr) return E_INVALIDARG;
  if (!IsVariantType(variant->vt) || HoldsArrayOrRecord(*variant)) return DISP_E_BADVARTYPE;
  switch (variant->vt) {
    case VT_BSTR:
      SysFreeString(variant->bstrVal);
      break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
      if (variant->punkVal != nullptr) variant->punkVal->Release();
      break;
    default:
      break;
  }
  variant->vt = VT_EMPTY;
  return S_OK;
}

HRESULT KELVARON_STDCALL VariantCopy(VARIANTARG* destination, const VARIANTARG* source) {
  if (destination == nullptr || source == nullptr) return E_INVALIDARG;
  if (destination == source) return S_OK;
  if (!IsVariantType(source->vt) || HoldsArrayOrRecord(*source)) return DISP_E_BADVARTYPE;
  // The copy is made first, so that a failure leaves destination unchanged.
  VARIANTARG copy = *source;
  if (source->vt == VT_BSTR) {
    copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
    if (copy.bstrVal == nullptr) return E_OUTOFMEMORY;
  }
  HRESULT hr = VariantClear(destination);
  if (FAILED(hr)) {
    if (copy.vt == VT_BSTR) SysFreeString(copy.bstrVal);
    return hr;
  }
  if ((copy.vt == VT_DISPATCH || copy.vt == VT_UNKNOWN) && copy.punkVal != nullptr) {
    copy.punkVal->AddRef();
  }
  *destination = copy;
  return S_OK;
}

}  // namespace kelvaron::platform
