// ITypeLib, a type library: its attributes, its documentation and the
// descriptions of its types, with the platform's method order.
#pragma once

#include "platform/automation/type_comp.h"
#include "platform/automation/type_descriptions.h"
#include "platform/automation/type_info.h"
#include "platform/automation/unknown.h"

namespace kelvaron::platform {

// {00020402-0000-0000-C000-000000000046}
inline constexpr IID IID_ITypeLib = {
    0x00020402, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Type infos and type comps come back as references that the caller releases, whereas the TLIBATTR
// is only lent.
struct ITypeLib : public IUnknown {
  // Returns the count itself, not an HRESULT as IDispatch's method of this name does; valid
  // indices run from 0 to the count less one.
  virtual UINT KELVARON_STDCALL GetTypeInfoCount() = 0;
  virtual HRESULT KELVARON_STDCALL GetTypeInfo(UINT index, ITypeInfo** ppTInfo) = 0;
  virtual HRESULT KELVARON_STDCALL GetTypeInfoType(UINT index, TYPEKIND* pTKind) = 0;
  virtual HRESULT KELVARON_STDCALL GetTypeInfoOfGuid(const GUID& guid, ITypeInfo** ppTinfo) = 0;
  // Pair with ReleaseTLibAttr on the same library once the attributes have been read.
  virtual HRESULT KELVARON_STDCALL GetLibAttr(TLIBATTR** ppTLibAttr) = 0;
  virtual HRESULT KELVARON_STDCALL GetTypeComp(ITypeComp** ppTComp) = 0;
  // index -1 documents the library itself.
  virtual HRESULT KELVARON_STDCALL GetDocumentation(INT index, BSTR* pBstrName,
                                                    BSTR* pBstrDocString, DWORD* pdwHelpContext,
                                                    BSTR* pBstrHelpFile) = 0;
  // The buffer must be writable: on a match the name is overwritten with the library's own
  // spelling.
  virtual HRESULT KELVARON_STDCALL IsName(LPOLESTR szNameBuf, ULONG lHashVal, BOOL* pfName) = 0;
  // *pcFound is read as well as written: it brings the room in both arrays and takes back the
  // number of matches.
  virtual HRESULT KELVARON_STDCALL FindName(LPOLESTR szNameBuf, ULONG lHashVal, ITypeInfo** ppTInfo,
                                            MEMBERID* rgMemId, USHORT* pcFound) = 0;
  virtual void KELVARON_STDCALL ReleaseTLibAttr(TLIBATTR* pTLibAttr) = 0;
};

}  // namespace kelvaron::platform
