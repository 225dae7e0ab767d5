// ITypeInfo and ITypeInfo2, the description of one type of a type library,
// with the platform's method order: in 32-bit Windows code our pointers and
// the system's are interchangeable.
#pragma once

#include "platform/automation/automation_types.h"
#include "platform/automation/dispatch_parameters.h"
#include "platform/automation/type_comp.h"
#include "platform/automation/type_descriptions.h"
#include "platform/automation/unknown.h"

namespace kelvaron::platform {

// A declaration is enough for the pointer used below, and type_library.h includes this header, so
// including it here would make a cycle.
struct ITypeLib;

// {00020401-0000-0000-C000-000000000046}
inline constexpr IID IID_ITypeInfo = {
    0x00020401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00020412-0000-0000-C000-000000000046}
inline constexpr IID IID_ITypeInfo2 = {
    0x00020412, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The descriptions handed out belong to this object: each one from GetTypeAttr, GetFuncDesc or
// GetVarDesc goes back to the matching Release method of the same object, not to CoTaskMemFree.
// These methods take slots 3 to 21.
struct ITypeInfo : public IUnknown {
  virtual HRESULT KELVARON_STDCALL GetTypeAttr(TYPEATTR** ppTypeAttr) = 0;
  virtual HRESULT KELVARON_STDCALL GetTypeComp(ITypeComp** ppTComp) = 0;
  // index is a position from 0 to TYPEATTR.cFuncs - 1, not a member id; the id stands in the
  // description's memid. GetVarDesc counts against cVars in the same way.
  virtual HRESULT KELVARON_STDCALL GetFuncDesc(UINT index, FUNCDESC** ppFuncDesc) = 0;
  virtual HRESULT KELVARON_STDCALL GetVarDesc(UINT index, VARDESC** ppVarDesc) = 0;
  // The member's own name comes first, then its parameters' names. At most cMaxNames are written,
  // *pcNames tells how many, and the caller frees each string.
  virtual HRESULT KELVARON_STDCALL GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames,
                                            UINT* pcNames) = 0;
  // Gives a handle that has meaning only for this type info; GetRefTypeInfo turns it into an
  // interface. index stays below cImplTypes, except that -1, passed as the largest UINT, asks a
  // dual interface for its other half.
  virtual HRESULT KELVARON_STDCALL GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType) = 0;
  virtual HRESULT KELVARON_STDCALL GetImplTypeFlags(UINT index, INT* pImplTypeFlags) = 0;
  virtual HRESULT KELVARON_STDCALL GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames,
                                                 MEMBERID* pMemId) = 0;
  // pvInstance must point to an object that implements the described interface, since the call
  // goes through that object's own method table. The remaining arguments are those of
  // IDispatch::Invoke, so an implementation of that method can forward to this one.
  virtual HRESULT KELVARON_STDCALL Invoke(PVOID pvInstance, MEMBERID memid, WORD wFlags,
                                          DISPPARAMS* pDispParams, VARIANT* pVarResult,
                                          EXCEPINFO* pExcepInfo, UINT* puArgErr) = 0;
  // Member id -1 documents the type itself. The strings become the caller's to free.
  virtual HRESULT KELVARON_STDCALL GetDocumentation(MEMBERID memid, BSTR* pBstrName,
                                                    BSTR* pBstrDocString, DWORD* pdwHelpContext,
                                                    BSTR* pBstrHelpFile) = 0;
  // Serves functions that a module type describes as DLL exports: the entry is given by name or,
  // when it has none, by ordinal.
  virtual HRESULT KELVARON_STDCALL GetDllEntry(MEMBERID memid, INVOKEKIND invKind,
                                               BSTR* pBstrDllName, BSTR* pBstrName,
                                               WORD* pwOrdinal) = 0;
  // Also resolves the hreftype of a VT_USERDEFINED TYPEDESC, with the type info that gave the
  // description.
  virtual HRESULT KELVARON_STDCALL GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo** ppTInfo) = 0;
  virtual HRESULT KELVARON_STDCALL AddressOfMember(MEMBERID memid, INVOKEKIND invKind,
                                                   PVOID* ppv) = 0;
  virtual HRESULT KELVARON_STDCALL CreateInstance(IUnknown* pUnkOuter, const IID& riid,
                                                  PVOID* ppvObj) = 0;
  virtual HRESULT KELVARON_STDCALL GetMops(MEMBERID memid, BSTR* pBstrMops) = 0;
  // *pIndex is this type's position in the library, the index that ITypeLib::GetTypeInfo takes.
  virtual HRESULT KELVARON_STDCALL GetContainingTypeLib(ITypeLib** ppTLib, UINT* pIndex) = 0;
  virtual void KELVARON_STDCALL ReleaseTypeAttr(TYPEATTR* pTypeAttr) = 0;
  virtual void KELVARON_STDCALL ReleaseFuncDesc(FUNCDESC* pFuncDesc) = 0;
  virtual void KELVARON_STDCALL ReleaseVarDesc(VARDESC* pVarDesc) = 0;
};

// The inherited methods keep their slots and these begin at slot 22, so a pointer to this
// interface also serves as an ITypeInfo. The reverse does not hold: ask with QueryInterface for
// IID_ITypeInfo2 first.
struct ITypeInfo2 : public ITypeInfo {
  virtual HRESULT KELVARON_STDCALL GetTypeKind(TYPEKIND* pTypeKind) = 0;
  virtual HRESULT KELVARON_STDCALL GetTypeFlags(ULONG* pTypeFlags) = 0;
  // A property's read and write functions share one member id, so invKind is needed to pick
  // between them. The result is an index for GetFuncDesc and GetFuncCustData.
  virtual HRESULT KELVARON_STDCALL GetFuncIndexOfMemId(MEMBERID memid, INVOKEKIND invKind,
                                                       UINT* pFuncIndex) = 0;
  virtual HRESULT KELVARON_STDCALL GetVarIndexOfMemId(MEMBERID memid, UINT* pVarIndex) = 0;
  virtual HRESULT KELVARON_STDCALL GetCustData(const GUID& guid, VARIANT* pVarVal) = 0;
  virtual HRESULT KELVARON_STDCALL GetFuncCustData(UINT index, const GUID& guid,
                                                   VARIANT* pVarVal) = 0;
  // Both numbers are positions: the function's index, then the parameter's place in its
  // lprgelemdescParam.
  virtual HRESULT KELVARON_STDCALL GetParamCustData(UINT indexFunc, UINT indexParam,
                                                    const GUID& guid, VARIANT* pVarVal) = 0;
  virtual HRESULT KELVARON_STDCALL GetVarCustData(UINT index, const GUID& guid,
                                                  VARIANT* pVarVal) = 0;
  virtual HRESULT KELVARON_STDCALL GetImplTypeCustData(UINT index, const GUID& guid,
                                                       VARIANT* pVarVal) = 0;
  virtual HRESULT KELVARON_STDCALL GetDocumentation2(MEMBERID memid, LCID lcid,
                                                     BSTR* pbstrHelpString,
                                                     DWORD* pdwHelpStringContext,
                                                     BSTR* pbstrHelpStringDll) = 0;
  // The caller owns the returned array: each item's variant must be cleared before the array
  // itself is freed as task memory.
  virtual HRESULT KELVARON_STDCALL GetAllCustData(CUSTDATA* pCustData) = 0;
  virtual HRESULT KELVARON_STDCALL GetAllFuncCustData(UINT index, CUSTDATA* pCustData) = 0;
  virtual HRESULT KELVARON_STDCALL GetAllParamCustData(UINT indexFunc, UINT indexParam,
                                                       CUSTDATA* pCustData) = 0;
  virtual HRESULT KELVARON_STDCALL GetAllVarCustData(UINT index, CUSTDATA* pCustData) = 0;
  virtual HRESULT KELVARON_STDCALL GetAllImplTypeCustData(UINT index, CUSTDATA* pCustData) = 0;
};

}  // namespace kelvaron::platform
