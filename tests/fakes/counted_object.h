// An object for variants to hold: it counts its references, answers for
// IUnknown and IDispatch, and gives a value of the test's choosing as its
// value property (DISPID_VALUE, read with DISPATCH_PROPERTYGET). The
// automation runtime under test, ours or the system's, calls it through the
// platform's method table.
#pragma once

#include "platform/automation/dispatch.h"
#include "platform/automation/runtime_services.h"

namespace kelvaron::fakes {

using namespace kelvaron::platform;

class CountedObject final : public IDispatch {
 public:
  CountedObject();
  ~CountedObject();
  CountedObject(const CountedObject&) = delete;
  CountedObject& operator=(const CountedObject&) = delete;

  // The references besides the test's own one.
  ULONG References() const { return references_ - 1; }
  int ValueReads() const { return valueReads_; }
  // What the value property gives (a copy of it), or the failure it gives.
  void SetValue(const VARIANT& value);
  void FailValue(HRESULT failure) { failure_ = failure; }

  HRESULT KELVARON_STDCALL QueryInterface(const IID& riid, void** ppvObject) override;
  ULONG KELVARON_STDCALL AddRef() override;
  ULONG KELVARON_STDCALL Release() override;
  HRESULT KELVARON_STDCALL GetTypeInfoCount(UINT* pctinfo) override;
  HRESULT KELVARON_STDCALL GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
  HRESULT KELVARON_STDCALL GetIDsOfNames(const IID& riid, LPOLESTR* rgszNames, UINT cNames,
                                         LCID lcid, DISPID* rgDispId) override;
  HRESULT KELVARON_STDCALL Invoke(DISPID dispIdMember, const IID& riid, LCID lcid, WORD wFlags,
                                  DISPPARAMS* pDispParams, VARIANT* pVarResult,
                                  EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

 private:
  ULONG references_ = 1;
  int valueReads_ = 0;
  HRESULT failure_ = 0;
  VARIANT value_;
};

}  // namespace kelvaron::fakes
