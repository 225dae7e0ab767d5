// ITypeComp, which binds a name to a member or type of a library or type,
// with the platform's method order.
#pragma once

#include "platform/automation/type_descriptions.h"
#include "platform/automation/unknown.h"

namespace kelvaron::platform {

struct ITypeInfo;
struct ITypeComp;

// {00020403-0000-0000-C000-000000000046}
inline constexpr IID IID_ITypeComp = {
    0x00020403, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// What ITypeComp::Bind found, as DESCKIND tells.
union BINDPTR {
  FUNCDESC* lpfuncdesc;
  VARDESC* lpvardesc;
  ITypeComp* lptcomp;
};

struct ITypeComp : public IUnknown {
  virtual HRESULT KELVARON_STDCALL Bind(LPOLESTR szName, ULONG lHashVal, WORD wFlags,
                                        ITypeInfo** ppTInfo, DESCKIND* pDescKind,
                                        BINDPTR* pBindPtr) = 0;
  virtual HRESULT KELVARON_STDCALL BindType(LPOLESTR szName, ULONG lHashVal, ITypeInfo** ppTInfo,
                                            ITypeComp** ppTComp) = 0;
};

}  // namespace kelvaron::platform
