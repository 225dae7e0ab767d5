// A type library with one type information whose functions, and whose
// failures, a test chooses. It counts the name look-ups that reach it, so
// that a test sees which names the holder's cache answered.
#pragma once

#include <string>
#include <vector>

#include "platform/automation/type_descriptions.h"
#include "platform/automation/type_info.h"
#include "platform/automation/type_library.h"
#include "platform/constants.h"

namespace kelvaron::server_tests {

using namespace kelvaron::platform;

// One function of the fake type information, with switches that make either of the two questions
// about it fail alone.
struct FakeFunction {
  MEMBERID id;
  std::u16string name;
  // Makes GetFuncDesc fail for this function, as though its index were out of range.
  bool descriptionFails = false;
  // Makes GetDocumentation fail for this id.
  bool nameFails = false;
};

// The test owns the object and may change its public fields between calls. Methods that answer
// E_NOTIMPL leave their out parameters as they were.
class FakeTypeInfo final : public ITypeInfo {
 public:
  // The position in this list is the index that GetFuncDesc takes.
  std::vector<FakeFunction> functions;
  // Makes GetTypeAttr fail with E_OUTOFMEMORY; nothing is then counted as handed out.
  bool attributesFail = false;
  int lookUps = 0;
  // Starts at 1 for the test's own reference, so a user that gives back all it took leaves it at
  // 1.
  int references = 1;

  HRESULT KELVARON_STDCALL QueryInterface(const IID& riid, void** out) override;
  ULONG KELVARON_STDCALL AddRef() override { return static_cast<ULONG>(++references); }
  // Only counts and never deletes, so a test can still read the count after the last release, and
  // the object may be a plain variable.
  ULONG KELVARON_STDCALL Release() override { return static_cast<ULONG>(--references); }
  HRESULT KELVARON_STDCALL GetTypeAttr(TYPEATTR** out) override;
  HRESULT KELVARON_STDCALL GetTypeComp(ITypeComp**) override { return E_NOTIMPL; }
  HRESULT KELVARON_STDCALL GetFuncDesc(UINT index, FUNCDESC** out) override;
  HRESULT KELVARON_STDCALL GetVarDesc(UINT, VARDESC**) override { return E_NOTIMPL; }
  HRESULT KELVARON_STDCALL GetNames(MEMBERID, BSTR*, UINT, UINT*) override { return E_NOTIMPL; }
  HRESULT KELVARON_STDCALL GetRefTypeOfImplType(UINT, HREFTYPE*) override { return E_NOTIMPL; }
  HRESULT KELVARON_STDCALL GetImplTypeFlags(UINT, INT*) override { return E_NOTIMPL; }
  HRESULT KELVARON_STDCALL GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override;
  HRESULT KELVARON_STDCALL Invoke(PVOID, MEMBERID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                  UINT*) override {
    return E_NOTIMPL;
  }
  HRESULT KELVARON_STDCALL GetDocumentation(MEMBERID id, BSTR* name, BSTR*, DWORD*, BSTR*) override;
  HRESULT KELVARON_STDCALL GetDllEntry(MEMBERID, INVOKEKIND, BSTR*, BSTR*, WORD*) override {
    return E_NOTIMPL;
  }
  HRESULT KELVARON_STDCALL GetRefTypeInfo(HREFTYPE, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT KELVARON_STDCALL AddressOfMember(MEMBERID, INVOKEKIND, PVOID*) override {
    return E_NOTIMPL;
  }
  HRESULT KELVARON_STDCALL CreateInstance(IUnknown*, const IID&, PVOID*) override {
    return E_NOTIMPL;
  }
  HRESULT KELVARON_STDCALL GetMops(MEMBERID, BSTR*) override { return E_NOTIMPL; }
  HRESULT KELVARON_STDCALL GetContainingTypeLib(ITypeLib**, UINT*) override { return E_NOTIMPL; }
  // Attributes and function descriptions are counted together. The pointer is not used, as what
  // was lent is a member and needs no freeing.
  void KELVARON_STDCALL ReleaseTypeAttr(TYPEATTR*) override { ++givenBack_; }
  void KELVARON_STDCALL ReleaseFuncDesc(FUNCDESC*) override { ++givenBack_; }
  // GetVarDesc never hands one out, so there is nothing to count.
  void KELVARON_STDCALL ReleaseVarDesc(VARDESC*) override {}

  // Attributes and descriptions handed out and not yet given back.
  int Outstanding() const { return handedOut_ - givenBack_; }

 private:
  // Lent by pointer from GetTypeAttr and GetFuncDesc, so these pointers are good only as long as
  // this object lives.
  TYPEATTR attributes_{};
  FUNCDESC description_{};
  int handedOut_ = 0;
  int givenBack_ = 0;
};

// A library that leads to the one type information it was given. Like that object, it belongs to
// the test and only counts its references.
class FakeTypeLib final : public ITypeLib {
 public:
  explicit FakeTypeLib(FakeTypeInfo& info) : info_(info) {}
  int references = 1;

  HRESULT KELVARON_STDCALL QueryInterface(const IID&, void**) override { return E_NOINTERFACE; }
  ULONG KELVARON_STDCALL AddRef() override { return static_cast<ULONG>(++references); }
  ULONG KELVARON_STDCALL Release() override { return static_cast<ULONG>(--references); }
  UINT KELVARON_STDCALL GetTypeInfoCount() override { return 1; }
  HRESULT KELVARON_STDCALL GetTypeInfo(UINT, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT KELVARON_STDCALL GetTypeInfoType(UINT, TYPEKIND*) override { return E_NOTIMPL; }
  // Gives the same type information for every GUID. The reference added here is the caller's to
  // release, so it shows in the info's own count.
  HRESULT KELVARON_STDCALL GetTypeInfoOfGuid(const GUID&, ITypeInfo** out) override {
    info_.AddRef();
    *out = &info_;
    return S_OK;
  }
  HRESULT KELVARON_STDCALL GetLibAttr(TLIBATTR**) override { return E_NOTIMPL; }
  HRESULT KELVARON_STDCALL GetTypeComp(ITypeComp**) override { return E_NOTIMPL; }
  HRESULT KELVARON_STDCALL GetDocumentation(INT, BSTR*, BSTR*, DWORD*, BSTR*) override {
    return E_NOTIMPL;
  }
  HRESULT KELVARON_STDCALL IsName(LPOLESTR, ULONG, BOOL*) override { return E_NOTIMPL; }
  HRESULT KELVARON_STDCALL FindName(LPOLESTR, ULONG, ITypeInfo**, MEMBERID*, USHORT*) override {
    return E_NOTIMPL;
  }
  // Nothing to do, since GetLibAttr lends no attributes.
  void KELVARON_STDCALL ReleaseTLibAttr(TLIBATTR*) override {}

 private:
  // Held by reference without being counted, so the type information must outlive the library.
  FakeTypeInfo& info_;
};

}  // namespace kelvaron::server_tests
