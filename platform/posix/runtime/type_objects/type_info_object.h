// The runtime's ITypeInfo2: one type of a library in one of its forms (for a
// dual interface, the dispatch form or the interface form). It holds a
// reference on its library, which holds the model it describes.
#pragma once

#include <cstddef>

#include "platform/automation/type_info.h"
#include "platform/posix/runtime/common/ref_count.h"
#include "platform/posix/runtime/type_objects/type_library_object.h"
#include "platform/posix/runtime/typelib_file/library_model.h"

namespace kelvaron::runtime {

using platform::CUSTDATA;
using platform::DISPPARAMS;
using platform::EXCEPINFO;
using platform::FUNCDESC;
using platform::ITypeLib;
using platform::IUnknown;
using platform::PVOID;
using platform::TYPEATTR;
using platform::VARDESC;
using platform::VARIANT;

// One object stands for one type in one form, and neither changes during its life. The object
// keeps no cache, only a library reference, an index and the form, so each answer is worked out
// from the model. Callers share it through reference counting, and the strings, descriptions and
// interfaces it hands out belong to them.
class TypeInfoObject final : public platform::ITypeInfo2 {
 public:
  // With one reference, the caller's; takes a reference of its own on
  // library. Throws std::bad_alloc.
  static TypeInfoObject* Create(TypeLibraryObject* library, std::size_t index, bool interfaceForm);

  // A successful call adds a reference that the caller must release.
  HRESULT KELVARON_STDCALL QueryInterface(const IID& riid, void** ppvObject) override;
  ULONG KELVARON_STDCALL AddRef() override;
  // The returned count is what was left after this call; at 0 the object is already deleted.
  ULONG KELVARON_STDCALL Release() override;

  // The result is one block that only ReleaseTypeAttr may free, as it holds what the attributes
  // point at too.
  HRESULT KELVARON_STDCALL GetTypeAttr(TYPEATTR** ppTypeAttr) override;
  HRESULT KELVARON_STDCALL GetTypeComp(ITypeComp** ppTComp) override;
  // Valid indexes run from 0 to the number of functions in the reported form, less one;
  // ReleaseFuncDesc takes the result back.
  HRESULT KELVARON_STDCALL GetFuncDesc(UINT index, FUNCDESC** ppFuncDesc) override;
  HRESULT KELVARON_STDCALL GetVarDesc(UINT index, VARDESC** ppVarDesc) override;
  // rgBstrNames needs room for cMaxNames strings. On success the first *pcNames of them are the
  // caller's to free.
  HRESULT KELVARON_STDCALL GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames,
                                    UINT* pcNames) override;
  // Gives only a reference number, which GetRefTypeInfo of the same library turns into a type
  // description.
  HRESULT KELVARON_STDCALL GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType) override;
  HRESULT KELVARON_STDCALL GetImplTypeFlags(UINT index, INT* pImplTypeFlags) override;
  // pMemId needs room for cNames entries. On DISP_E_UNKNOWNNAME some of them may still hold valid
  // ids.
  HRESULT KELVARON_STDCALL GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames,
                                         MEMBERID* pMemId) override;
  // pvInstance must be an object that implements this type, since the methods are called on it by
  // their table offsets.
  HRESULT KELVARON_STDCALL Invoke(PVOID pvInstance, MEMBERID memid, WORD wFlags,
                                  DISPPARAMS* pDispParams, VARIANT* pVarResult,
                                  EXCEPINFO* pExcepInfo, UINT* puArgErr) override;
  // Each out parameter may be null when its value is not wanted.
  HRESULT KELVARON_STDCALL GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString,
                                            DWORD* pdwHelpContext, BSTR* pBstrHelpFile) override;
  HRESULT KELVARON_STDCALL GetDllEntry(MEMBERID memid, INVOKEKIND invKind, BSTR* pBstrDllName,
                                       BSTR* pBstrName, WORD* pwOrdinal) override;
  // The new description holds its own library reference, so it may outlive this object.
  HRESULT KELVARON_STDCALL GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo** ppTInfo) override;
  HRESULT KELVARON_STDCALL AddressOfMember(MEMBERID memid, INVOKEKIND invKind, PVOID* ppv) override;
  HRESULT KELVARON_STDCALL CreateInstance(IUnknown* pUnkOuter, const IID& riid,
                                          PVOID* ppvObj) override;
  HRESULT KELVARON_STDCALL GetMops(MEMBERID memid, BSTR* pBstrMops) override;
  HRESULT KELVARON_STDCALL GetContainingTypeLib(ITypeLib** ppTLib, UINT* pIndex) override;
  void KELVARON_STDCALL ReleaseTypeAttr(TYPEATTR* pTypeAttr) override;
  void KELVARON_STDCALL ReleaseFuncDesc(FUNCDESC* pFuncDesc) override;
  void KELVARON_STDCALL ReleaseVarDesc(VARDESC* pVarDesc) override;

  HRESULT KELVARON_STDCALL GetTypeKind(TYPEKIND* pTypeKind) override;
  HRESULT KELVARON_STDCALL GetTypeFlags(ULONG* pTypeFlags) override;
  // The index found here is one that GetFuncDesc accepts on this same object.
  HRESULT KELVARON_STDCALL GetFuncIndexOfMemId(MEMBERID memid, INVOKEKIND invKind,
                                               UINT* pFuncIndex) override;
  HRESULT KELVARON_STDCALL GetVarIndexOfMemId(MEMBERID memid, UINT* pVarIndex) override;
  HRESULT KELVARON_STDCALL GetCustData(const GUID& guid, VARIANT* pVarVal) override;
  HRESULT KELVARON_STDCALL GetFuncCustData(UINT index, const GUID& guid, VARIANT* pVarVal) override;
  HRESULT KELVARON_STDCALL GetParamCustData(UINT indexFunc, UINT indexParam, const GUID& guid,
                                            VARIANT* pVarVal) override;
  HRESULT KELVARON_STDCALL GetVarCustData(UINT index, const GUID& guid, VARIANT* pVarVal) override;
  HRESULT KELVARON_STDCALL GetImplTypeCustData(UINT index, const GUID& guid,
                                               VARIANT* pVarVal) override;
  // Differs from GetDocumentation in giving the help string context and the library's help string
  // DLL instead of the name, help context and help file.
  HRESULT KELVARON_STDCALL GetDocumentation2(MEMBERID memid, LCID lcid, BSTR* pbstrHelpString,
                                             DWORD* pdwHelpStringContext,
                                             BSTR* pbstrHelpStringDll) override;
  HRESULT KELVARON_STDCALL GetAllCustData(CUSTDATA* pCustData) override;
  HRESULT KELVARON_STDCALL GetAllFuncCustData(UINT index, CUSTDATA* pCustData) override;
  HRESULT KELVARON_STDCALL GetAllParamCustData(UINT indexFunc, UINT indexParam,
                                               CUSTDATA* pCustData) override;
  HRESULT KELVARON_STDCALL GetAllVarCustData(UINT index, CUSTDATA* pCustData) override;
  HRESULT KELVARON_STDCALL GetAllImplTypeCustData(UINT index, CUSTDATA* pCustData) override;

 private:
  // Private, so that objects come only from Create, on the heap, as Release needs for its delete.
  TypeInfoObject(TypeLibraryObject* library, std::size_t index, bool interfaceForm);
  // Private as well, which leaves Release as the way to end the object's life.
  ~TypeInfoObject();

  const LibraryModel& Library() const { return library_->Model(); }
  // The index is not checked here, so whoever calls Create must pass one below the number of types
  // in the library.
  const TypeInfoModel& Type() const { return Library().types[index_]; }
  // The form this object reports.
  const TypeView& View() const { return interfaceForm_ ? *Type().dualInterface : Type().primary; }
  // The first function with that member id, or nullptr.
  const FunctionModel* FindFunction(MEMBERID memid) const;

  RefCount refs_;
  // Counted by hand: the constructor adds the reference and the destructor gives it back.
  TypeLibraryObject* const library_;
  const std::size_t index_;
  // May be true only for a type that has a dual interface, because View() then dereferences
  // dualInterface without a test.
  const bool interfaceForm_;
};

}  // namespace kelvaron::runtime
