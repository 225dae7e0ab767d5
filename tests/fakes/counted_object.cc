/*
 * A reference-counted automation object whose Release only lowers the count and never deletes, so
 * the test owns it and must keep it alive while others hold it. Invoke serves one property from
 * value_, which the constructor initialises, SetValue replaces and the destructor clears.
 */
#include "tests/fakes/counted_object.h"

#include "platform/constants.h"

namespace kelvaron::fakes {

CountedObject::CountedObject() { VariantInit(&value_); }

CountedObject::~CountedObject() { VariantClear(&value_); }

// VariantCopy clears the destination first, which is why the constructor has to initialise value_.
void CountedObject::SetValue(const VARIANT& value) { VariantCopy(&value_, &value); }

HRESULT KELVARON_STDCALL CountedObject::QueryInterface(const IID& riid, void** ppvObject) {
  if (ppvObject == nullptr) return E_POINTER;
  if (!IsEqualGUID(riid, IID_IUnknown) && !IsEqualGUID(riid, IID_IDispatch)) {
    *ppvObject = nullptr;
    return E_NOINTERFACE;
  }
  *ppvObject = static_cast<IDispatch*>(this);
  AddRef();
  return S_OK;
}

ULONG KELVARON_STDCALL CountedObject::AddRef() { return ++references_; }

ULONG KELVARON_STDCALL CountedObject::Release() { return --references_; }

HRESULT KELVARON_STDCALL CountedObject::GetTypeInfoCount(UINT* pctinfo) {
  if (pctinfo != nullptr) *pctinfo = 0;
  return S_OK;
}

HRESULT KELVARON_STDCALL CountedObject::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }

HRESULT KELVARON_STDCALL CountedObject::GetIDsOfNames(const IID&, LPOLESTR*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;
}

HRESULT KELVARON_STDCALL CountedObject::Invoke(DISPID dispIdMember, const IID&, LCID, WORD wFlags,
                                               DISPPARAMS* pDispParams, VARIANT* pVarResult,
                                               EXCEPINFO*, UINT*) {
  if (dispIdMember != DISPID_VALUE || (wFlags & kDispatchPropertyget) == 0) {
    return DISP_E_MEMBERNOTFOUND;
  }
  if (pDispParams == nullptr || pDispParams->cArgs != 0) return DISP_E_BADPARAMCOUNT;
  // Counted before failure_ is looked at, so a scripted failure still counts as a read, while
  // calls refused above do not.
  ++valueReads_;
  if (failure_ != 0) return failure_;
  if (pVarResult == nullptr) return S_OK;
  // The caller's result may be uninitialised, and VariantCopy would try to clear whatever it
  // seemed to hold.
  VariantInit(pVarResult);
  return VariantCopy(pVarResult, &value_);
}

}  // namespace kelvaron::fakes
