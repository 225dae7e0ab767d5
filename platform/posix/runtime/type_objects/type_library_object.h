// The runtime's ITypeLib: a read library's attributes, documentation and
// types. It owns the library's model; each type description that it hands
// out holds a reference on it, so that the library lives while they do.
#pragma once

#include <memory>

#include "platform/automation/type_library.h"
#include "platform/posix/runtime/common/ref_count.h"
#include "platform/posix/runtime/typelib_file/library_model.h"

namespace kelvaron::runtime {

using platform::BOOL;
using platform::BSTR;
using platform::IID;
using platform::ITypeComp;
using platform::ITypeInfo;
using platform::LPOLESTR;
using platform::TLIBATTR;
using platform::UINT;

class TypeLibraryObject final : public platform::ITypeLib {
 public:
  // With one reference, the caller's. Throws std::bad_alloc.
  static TypeLibraryObject* Create(std::shared_ptr<const LibraryModel> model);

  const LibraryModel& Model() const { return *model_; }

  HRESULT KELVARON_STDCALL QueryInterface(const IID& riid, void** ppvObject) override;
  ULONG KELVARON_STDCALL AddRef() override;
  ULONG KELVARON_STDCALL Release() override;

  UINT KELVARON_STDCALL GetTypeInfoCount() override;
  HRESULT KELVARON_STDCALL GetTypeInfo(UINT index, ITypeInfo** ppTInfo) override;
  HRESULT KELVARON_STDCALL GetTypeInfoType(UINT index, TYPEKIND* pTKind) override;
  HRESULT KELVARON_STDCALL GetTypeInfoOfGuid(const GUID& guid, ITypeInfo** ppTinfo) override;
  HRESULT KELVARON_STDCALL GetLibAttr(TLIBATTR** ppTLibAttr) override;
  HRESULT KELVARON_STDCALL GetTypeComp(ITypeComp** ppTComp) override;
  HRESULT KELVARON_STDCALL GetDocumentation(INT index, BSTR* pBstrName, BSTR* pBstrDocString,
                                            DWORD* pdwHelpContext, BSTR* pBstrHelpFile) override;
  HRESULT KELVARON_STDCALL IsName(LPOLESTR szNameBuf, ULONG lHashVal, BOOL* pfName) override;
  HRESULT KELVARON_STDCALL FindName(LPOLESTR szNameBuf, ULONG lHashVal, ITypeInfo** ppTInfo,
                                    MEMBERID* rgMemId, USHORT* pcFound) override;
  void KELVARON_STDCALL ReleaseTLibAttr(TLIBATTR* pTLibAttr) override;

 private:
  explicit TypeLibraryObject(std::shared_ptr<const LibraryModel> model);
  ~TypeLibraryObject() = default;

  RefCount refs_;
  const std::shared_ptr<const LibraryModel> model_;
};

}  // namespace kelvaron::runtime
