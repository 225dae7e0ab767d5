// IDispatch, through which scripts call an object late-bound by member ids,
// with the platform's method order.
#pragma once

#include "platform/automation/automation_types.h"
#include "platform/automation/dispatch_parameters.h"
#include "platform/automation/unknown.h"

namespace kelvaron::platform {

struct ITypeInfo;

// {00020400-0000-0000-C000-000000000046}
inline constexpr IID IID_IDispatch = {
    0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The order and signatures of these four methods are the binary contract: they follow IUnknown's
// three as slots 3 to 6, so moving or inserting one would misdirect existing callers.
struct IDispatch : public IUnknown {
  virtual HRESULT KELVARON_STDCALL GetTypeInfoCount(UINT* pctinfo) = 0;
  virtual HRESULT KELVARON_STDCALL GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
  // Element 0 names the member and later elements its parameters; ids come back in the same order.
  virtual HRESULT KELVARON_STDCALL GetIDsOfNames(const IID& riid, LPOLESTR* rgszNames, UINT cNames,
                                                 LCID lcid, DISPID* rgDispId) = 0;
  // wFlags tells a call from a property read or write, which may share one id.
  virtual HRESULT KELVARON_STDCALL Invoke(DISPID dispIdMember, const IID& riid, LCID lcid,
                                          WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult,
                                          EXCEPINFO* pExcepInfo, UINT* puArgErr) = 0;
};

}  // namespace kelvaron::platform
