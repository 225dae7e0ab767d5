/*
 * Obtains another interface of a variant's object, or the value of its default property; what is
 * obtained belongs to the caller, who must release or clear it.
 */
#include "platform/posix/runtime/variants/object_conversion.h"

#include "platform/automation/dispatch.h"
#include "platform/automation/runtime_services.h"
#include "platform/constants.h"

namespace kelvaron::runtime {

using namespace platform;

HRESULT ConvertObject(const VARIANT& value, VARTYPE vt, VARIANT* out) {
  void* object = nullptr;
  if (value.punkVal == nullptr) {
    // No object is no object of either kind.
    out->vt = vt;
    out->punkVal = nullptr;
    return S_OK;
  }
  const IID& iid = vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown;
  // The object is queried even when the type stays the same, so out gets a reference of its own
  // and value keeps its.
  HRESULT hr = value.punkVal->QueryInterface(iid, &object);
  if (FAILED(hr)) return hr;
  if (object == nullptr) return E_NOINTERFACE;
  out->vt = vt;
  if (vt == VT_DISPATCH) {
    out->pdispVal = static_cast<IDispatch*>(object);
  } else {
    out->punkVal = static_cast<IUnknown*>(object);
  }
  return S_OK;
}

HRESULT ReadValueProperty(const VARIANT& value, LCID locale, VARIANT* property) {
  // Overwrites without releasing, so property must not hold anything that needs clearing; it also
  // leaves VT_EMPTY for the early return below.
  VariantInit(property);
  if (value.pdispVal == nullptr) return DISP_E_BADVARTYPE;
  static constexpr IID kNoInterface = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
  DISPPARAMS noArguments = {nullptr, nullptr, 0, 0};
  HRESULT hr = value.pdispVal->Invoke(DISPID_VALUE, kNoInterface, locale, kDispatchPropertyget,
                                      &noArguments, property, nullptr, nullptr);
  if (FAILED(hr)) {
    // Whatever the object left there is not the caller's.
    VariantClear(property);
    // Leaves VT_EMPTY even if the clearing failed.
    VariantInit(property);
  }
  return hr;
}

}  // namespace kelvaron::runtime
