/*
 * Answers ITypeLib calls from a read-only LibraryModel, so that after construction only the
 * reference count changes. Lookups by index and by GUID both end in GetTypeInfo, which creates a
 * new TypeInfoObject on each successful call. Documentation is first gathered from the library or
 * from one type, then passed to FillDocumentation for the caller's outputs. A block from
 * GetLibAttr goes back through ReleaseTLibAttr. GetTypeComp, IsName and FindName answer E_NOTIMPL,
 * after clearing the output that tells whether something was found.
 */
#include "platform/posix/runtime/type_objects/type_library_object.h"

#include <utility>

#include "platform/automation/automation_results.h"
#include "platform/constants.h"
#include "platform/posix/runtime/common/guarded_call.h"
#include "platform/posix/runtime/type_objects/description_blocks.h"
#include "platform/posix/runtime/type_objects/documentation.h"
#include "platform/posix/runtime/type_objects/type_info_object.h"

namespace kelvaron::runtime {

using platform::E_INVALIDARG;
using platform::E_NOINTERFACE;
using platform::E_NOTIMPL;
using platform::E_OUTOFMEMORY;
using platform::E_POINTER;
using platform::S_OK;
using platform::TYPE_E_ELEMENTNOTFOUND;

TypeLibraryObject* TypeLibraryObject::Create(std::shared_ptr<const LibraryModel> model) {
  return new TypeLibraryObject(std::move(model));
}

TypeLibraryObject::TypeLibraryObject(std::shared_ptr<const LibraryModel> model)
    : model_(std::move(model)) {}

HRESULT TypeLibraryObject::QueryInterface(const IID& riid, void** ppvObject) {
  if (ppvObject == nullptr) return E_POINTER;
  if (platform::IsEqualGUID(riid, platform::IID_IUnknown) ||
      platform::IsEqualGUID(riid, platform::IID_ITypeLib)) {
    // The pointer handed out carries its own reference, which the caller gives back with Release.
    AddRef();
    *ppvObject = static_cast<platform::ITypeLib*>(this);
    return S_OK;
  }
  *ppvObject = nullptr;
  return E_NOINTERFACE;
}

ULONG TypeLibraryObject::AddRef() { return refs_.Add(); }

ULONG TypeLibraryObject::Release() {
  // The count is kept in a local because refs_ is gone once the object has deleted itself.
  ULONG left = refs_.Drop();
  if (left == 0) delete this;
  return left;
}

UINT TypeLibraryObject::GetTypeInfoCount() { return static_cast<UINT>(model_->types.size()); }

HRESULT TypeLibraryObject::GetTypeInfo(UINT index, ITypeInfo** ppTInfo) {
  if (ppTInfo == nullptr) return E_INVALIDARG;
  *ppTInfo = nullptr;
  if (index >= model_->types.size()) return TYPE_E_ELEMENTNOTFOUND;
  // Create can throw std::bad_alloc, which must not cross the COM boundary. The assignment comes
  // after Create returns, so a throw leaves *ppTInfo null.
  return CatchingOutOfMemory([&] {
    *ppTInfo = TypeInfoObject::Create(this, index, false);
    return S_OK;
  });
}

// Reports the kind of the primary view, so a dual interface shows its dispatch form here.
HRESULT TypeLibraryObject::GetTypeInfoType(UINT index, TYPEKIND* pTKind) {
  if (pTKind == nullptr) return E_INVALIDARG;
  if (index >= model_->types.size()) return TYPE_E_ELEMENTNOTFOUND;
  *pTKind = model_->types[index].primary.kind;
  return S_OK;
}

HRESULT TypeLibraryObject::GetTypeInfoOfGuid(const GUID& guid, ITypeInfo** ppTinfo) {
  if (ppTinfo == nullptr) return E_INVALIDARG;
  *ppTinfo = nullptr;
  // A linear search in library order: if two types share a GUID, the first one is given.
  for (std::size_t i = 0; i < model_->types.size(); ++i) {
    if (platform::IsEqualGUID(model_->types[i].guid, guid)) {
      return GetTypeInfo(static_cast<UINT>(i), ppTinfo);
    }
  }
  return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT TypeLibraryObject::GetLibAttr(TLIBATTR** ppTLibAttr) {
  if (ppTLibAttr == nullptr) return E_INVALIDARG;
  *ppTLibAttr = NewLibAttr(*model_);
  // A null block from NewLibAttr is reported as lack of memory.
  return *ppTLibAttr != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT TypeLibraryObject::GetTypeComp(ITypeComp** ppTComp) {
  if (ppTComp != nullptr) *ppTComp = nullptr;
  return E_NOTIMPL;
}

HRESULT TypeLibraryObject::GetDocumentation(INT index, BSTR* pBstrName, BSTR* pBstrDocString,
                                            DWORD* pdwHelpContext, BSTR* pBstrHelpFile) {
  Documentation documentation;
  // Types have no help file of their own, so the library's is set for either case below.
  documentation.helpFile = &model_->helpFile;
  // Index -1 means the library itself. With three types, 0 to 2 name a type, while 3 and -2 give
  // TYPE_E_ELEMENTNOTFOUND.
  if (index == -1) {
    documentation.name = model_->name;
    documentation.doc = &model_->doc;
    documentation.helpContext = model_->helpContext;
  } else if (index >= 0 && static_cast<std::size_t>(index) < model_->types.size()) {
    const TypeInfoModel& type = model_->types[static_cast<std::size_t>(index)];
    documentation.name = type.name;
    documentation.doc = &type.doc;
    documentation.helpContext = type.helpContext;
  } else {
    return TYPE_E_ELEMENTNOTFOUND;
  }
  return CatchingOutOfMemory([&] {
    return FillDocumentation(documentation, pBstrName, pBstrDocString, pdwHelpContext,
                             pBstrHelpFile);
  });
}

HRESULT TypeLibraryObject::IsName(LPOLESTR, ULONG, BOOL* pfName) {
  if (pfName != nullptr) *pfName = 0;
  return E_NOTIMPL;
}

HRESULT TypeLibraryObject::FindName(LPOLESTR, ULONG, ITypeInfo**, MEMBERID*, USHORT* pcFound) {
  if (pcFound != nullptr) *pcFound = 0;
  return E_NOTIMPL;
}

void TypeLibraryObject::ReleaseTLibAttr(TLIBATTR* pTLibAttr) { DeleteLibAttr(pTLibAttr); }

}  // namespace kelvaron::runtime
