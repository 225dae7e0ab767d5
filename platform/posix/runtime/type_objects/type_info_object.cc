#include "platform/posix/runtime/type_objects/type_info_object.h"

#include <utility>

#include "base/interface_ref.h"
#include "platform/automation/automation_results.h"
#include "platform/constants.h"
#include "platform/posix/runtime/common/guarded_call.h"
#include "platform/posix/runtime/invoke/invoke_member.h"
#include "platform/posix/runtime/strings/bstr_allocator.h"
#include "platform/posix/runtime/type_objects/description_blocks.h"
#include "platform/posix/runtime/type_objects/documentation.h"
#include "platform/posix/runtime/type_objects/name_matching.h"
#include "platform/posix/runtime/typelib_file/reference_resolver.h"

namespace kelvaron::runtime {

using platform::DISP_E_UNKNOWNNAME;
using platform::DISPID_UNKNOWN;
using platform::E_INVALIDARG;
using platform::E_NOINTERFACE;
using platform::E_NOTIMPL;
using platform::E_OUTOFMEMORY;
using platform::E_POINTER;
using platform::FAILED;
using platform::MEMBERID_NIL;
using platform::S_OK;
using platform::TYPE_E_ELEMENTNOTFOUND;

namespace {

// Index -1 of GetRefTypeOfImplType: a dual interface's interface form.
constexpr UINT kDualInterfaceIndex = static_cast<UINT>(-1);

}  // namespace

TypeInfoObject* TypeInfoObject::Create(TypeLibraryObject* library, std::size_t index,
                                       bool interfaceForm) {
  return new TypeInfoObject(library, index, interfaceForm);
}

// The reference taken here keeps the model alive for as long as this object hands out values read
// from it.
TypeInfoObject::TypeInfoObject(TypeLibraryObject* library, std::size_t index, bool interfaceForm)
    : library_(library), index_(index), interfaceForm_(interfaceForm) {
  library_->AddRef();
}

// This may be the library's last reference, so nothing here may use the model afterwards.
TypeInfoObject::~TypeInfoObject() { library_->Release(); }

HRESULT TypeInfoObject::QueryInterface(const IID& riid, void** ppvObject) {
  if (ppvObject == nullptr) return E_POINTER;
  // The three interfaces lie on one inheritance line, so a single pointer serves for each of them,
  // and IUnknown keeps one identity.
  if (platform::IsEqualGUID(riid, platform::IID_IUnknown) ||
      platform::IsEqualGUID(riid, platform::IID_ITypeInfo) ||
      platform::IsEqualGUID(riid, platform::IID_ITypeInfo2)) {
    AddRef();
    *ppvObject = static_cast<platform::ITypeInfo2*>(this);
    return S_OK;
  }
  *ppvObject = nullptr;
  return E_NOINTERFACE;
}

ULONG TypeInfoObject::AddRef() { return refs_.Add(); }

ULONG TypeInfoObject::Release() {
  // The count is kept in a local because refs_ is gone once the object is deleted.
  ULONG left = refs_.Drop();
  if (left == 0) delete this;
  return left;
}

// Searches only the reported form. The accessors of a property can share one member id, in which
// case the first listed is found; GetFuncIndexOfMemId tells them apart by invocation kind. The
// pointer leads into the model and is valid while the library is held.
const FunctionModel* TypeInfoObject::FindFunction(MEMBERID memid) const {
  for (const FunctionModel& function : View().functions) {
    if (function.memid == memid) return &function;
  }
  return nullptr;
}

// The attributes depend on the form as well as on the type, so both are passed on. The caller
// gives the block back through ReleaseTypeAttr.
HRESULT TypeInfoObject::GetTypeAttr(TYPEATTR** ppTypeAttr) {
  if (ppTypeAttr == nullptr) return E_INVALIDARG;
  *ppTypeAttr = NewTypeAttr(Library(), Type(), View());
  return *ppTypeAttr != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT TypeInfoObject::GetTypeComp(ITypeComp** ppTComp) {
  if (ppTComp != nullptr) *ppTComp = nullptr;
  return E_NOTIMPL;
}

HRESULT TypeInfoObject::GetFuncDesc(UINT index, FUNCDESC** ppFuncDesc) {
  if (ppFuncDesc == nullptr) return E_INVALIDARG;
  *ppFuncDesc = nullptr;
  // The index counts the functions of the reported form, so the same number can mean another
  // function in the other form of a dual interface.
  if (index >= View().functions.size()) return TYPE_E_ELEMENTNOTFOUND;
  *ppFuncDesc = NewFuncDesc(View().functions[index]);
  return *ppFuncDesc != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT TypeInfoObject::GetVarDesc(UINT, VARDESC** ppVarDesc) {
  if (ppVarDesc == nullptr) return E_INVALIDARG;
  // The runtime reports no variables.
  *ppVarDesc = nullptr;
  return TYPE_E_ELEMENTNOTFOUND;
}

// An unknown member leaves the count at 0 and the array untouched.
HRESULT TypeInfoObject::GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames, UINT* pcNames) {
  if (rgBstrNames == nullptr || pcNames == nullptr) return E_INVALIDARG;
  *pcNames = 0;
  const FunctionModel* function = FindFunction(memid);
  if (function == nullptr) return TYPE_E_ELEMENTNOTFOUND;
  return CatchingOutOfMemory([&] {
    // The function's name, then its parameters' up to the first without one.
    std::vector<std::u16string_view> names{function->name};
    for (const ParameterModel& param : function->params) {
      // Stopping here keeps positions meaningful: entry n + 1 is the name of parameter n. With
      // parameters x, an unnamed one and z, the result is the function's name and x; going on
      // would put z in the place of the second parameter.
      if (param.name.empty()) break;
      names.push_back(param.name);
    }
    UINT count = 0;
    // The smaller of the two limits wins. With cMaxNames 2 and three names, two strings are
    // written and the count is 2.
    for (; count < cMaxNames && count < names.size(); ++count) {
      rgBstrNames[count] = AllocateBstr(names[count]);
      // Frees the strings made so far, last to first. The count the caller sees is still 0, so it
      // has no strings to free.
      if (rgBstrNames[count] == nullptr) {
        while (count > 0) FreeBstr(rgBstrNames[--count]);
        return E_OUTOFMEMORY;
      }
    }
    *pcNames = count;
    return S_OK;
  });
}

HRESULT TypeInfoObject::GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType) {
  if (pRefType == nullptr) return E_INVALIDARG;
  // This must come before the range check, because -1 as a UINT is the largest value and would be
  // refused there. Only the dispatch form leads to the interface form this way.
  if (index == kDualInterfaceIndex) {
    if (interfaceForm_ || !Type().dualInterface) return TYPE_E_ELEMENTNOTFOUND;
    *pRefType = InterfaceFormReference(Type());
    return S_OK;
  }
  if (index >= View().implemented.size()) return TYPE_E_ELEMENTNOTFOUND;
  *pRefType = View().implemented[index].href;
  return S_OK;
}

HRESULT TypeInfoObject::GetImplTypeFlags(UINT index, INT* pImplTypeFlags) {
  if (pImplTypeFlags == nullptr) return E_INVALIDARG;
  if (index >= View().implemented.size()) return TYPE_E_ELEMENTNOTFOUND;
  *pImplTypeFlags = View().implemented[index].flags;
  return S_OK;
}

HRESULT TypeInfoObject::GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId) {
  // A count past the signed range is no array a caller holds: refused before
  // an id is written.
  if (rgszNames == nullptr || pMemId == nullptr || cNames == 0 || cNames > 0x7FFFFFFFu) {
    return E_INVALIDARG;
  }
  for (UINT i = 0; i < cNames; ++i) pMemId[i] = DISPID_UNKNOWN;
  // The first name is a member's, the others that member's parameters'.
  const FunctionModel* member = nullptr;
  for (const FunctionModel& function : View().functions) {
    if (NamesMatch(function.name, TextOf(rgszNames[0]))) {
      member = &function;
      break;
    }
  }
  if (member == nullptr) return DISP_E_UNKNOWNNAME;
  pMemId[0] = member->memid;
  HRESULT result = S_OK;
  for (UINT i = 1; i < cNames; ++i) {
    for (std::size_t p = 0; p < member->params.size(); ++p) {
      if (!member->params[p].name.empty() &&
          NamesMatch(member->params[p].name, TextOf(rgszNames[i]))) {
        pMemId[i] = static_cast<MEMBERID>(p);
        break;
      }
    }
    if (pMemId[i] == DISPID_UNKNOWN) result = DISP_E_UNKNOWNNAME;
  }
  return result;
}

// The EXCEPINFO parameter is not passed on, so the caller's structure stays as it was.
HRESULT TypeInfoObject::Invoke(PVOID pvInstance, MEMBERID memid, WORD wFlags,
                               DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO*,
                               UINT* puArgErr) {
  // Both forms of a dual interface call the methods of its interface form
  // and of the dual interfaces it derives from, listed with their
  // method-table offsets and [out, retval] parameters. The functions
  // inherited from IUnknown and IDispatch are not among them, so that they
  // cannot be called this way, as on the platform.
  const TypeView& callable = Type().dualInterface ? Type().calls : Type().primary;
  return CatchingOutOfMemory([&] {
    return InvokeMember(callable, Library().syskind,
                        {pvInstance, memid, wFlags, pDispParams, pVarResult, puArgErr});
  });
}

HRESULT TypeInfoObject::GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString,
                                         DWORD* pdwHelpContext, BSTR* pBstrHelpFile) {
  Documentation documentation;
  // The help file belongs to the library and is the same for the type and its members.
  documentation.helpFile = &Library().helpFile;
  // MEMBERID_NIL asks about the type itself and is tested before the functions are searched.
  if (memid == MEMBERID_NIL) {
    documentation.name = Type().name;
    documentation.doc = &Type().doc;
    documentation.helpContext = Type().helpContext;
  } else if (const FunctionModel* function = FindFunction(memid)) {
    documentation.name = function->name;
    documentation.doc = &function->doc;
    documentation.helpContext = function->helpContext;
  } else {
    return TYPE_E_ELEMENTNOTFOUND;
  }
  // Documentation only borrows its strings from the model. FillDocumentation copies them, and
  // copying the name can throw.
  return CatchingOutOfMemory([&] {
    return FillDocumentation(documentation, pBstrName, pBstrDocString, pdwHelpContext,
                             pBstrHelpFile);
  });
}

HRESULT TypeInfoObject::GetDllEntry(MEMBERID, INVOKEKIND, BSTR* pBstrDllName, BSTR* pBstrName,
                                    WORD* pwOrdinal) {
  if (pBstrDllName != nullptr) *pBstrDllName = nullptr;
  if (pBstrName != nullptr) *pBstrName = nullptr;
  if (pwOrdinal != nullptr) *pwOrdinal = 0;
  return E_NOTIMPL;
}

HRESULT TypeInfoObject::GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo** ppTInfo) {
  if (ppTInfo == nullptr) return E_INVALIDARG;
  *ppTInfo = nullptr;
  return CatchingOutOfMemory([&] {
    ResolvedReference resolved;
    HRESULT hr = ResolveReference(Library(), hRefType, &resolved);
    if (FAILED(hr)) return hr;
    base::InterfaceRef<TypeLibraryObject> owner;
    if (resolved.imported) {
      owner = base::InterfaceRef<TypeLibraryObject>(
          TypeLibraryObject::Create(std::move(resolved.imported)));
    } else {
      owner = base::InterfaceRef<TypeLibraryObject>::Share(library_);
    }
    *ppTInfo = Create(owner.Get(), resolved.index, resolved.interfaceForm);
    return S_OK;
  });
}

HRESULT TypeInfoObject::AddressOfMember(MEMBERID, INVOKEKIND, PVOID* ppv) {
  if (ppv != nullptr) *ppv = nullptr;
  return E_NOTIMPL;
}

HRESULT TypeInfoObject::CreateInstance(IUnknown*, const IID&, PVOID* ppvObj) {
  if (ppvObj != nullptr) *ppvObj = nullptr;
  return E_NOTIMPL;
}

HRESULT TypeInfoObject::GetMops(MEMBERID, BSTR* pBstrMops) {
  if (pBstrMops != nullptr) *pBstrMops = nullptr;
  return E_NOTIMPL;
}

// Either out parameter may be null. The caller owns the library reference it gets, and the index
// is the type's place in the library, the same for both forms.
HRESULT TypeInfoObject::GetContainingTypeLib(ITypeLib** ppTLib, UINT* pIndex) {
  if (ppTLib != nullptr) {
    library_->AddRef();
    *ppTLib = library_;
  }
  if (pIndex != nullptr) *pIndex = static_cast<UINT>(index_);
  return S_OK;
}

void TypeInfoObject::ReleaseTypeAttr(TYPEATTR* pTypeAttr) { DeleteTypeAttr(pTypeAttr); }

void TypeInfoObject::ReleaseFuncDesc(FUNCDESC* pFuncDesc) { DeleteFuncDesc(pFuncDesc); }

void TypeInfoObject::ReleaseVarDesc(VARDESC*) {
  // GetVarDesc hands out none.
}

// The kind is read from the view because the two forms of a dual interface can differ in it,
// whereas GetTypeFlags reads the type itself.
HRESULT TypeInfoObject::GetTypeKind(TYPEKIND* pTypeKind) {
  if (pTypeKind == nullptr) return E_INVALIDARG;
  *pTypeKind = View().kind;
  return S_OK;
}

HRESULT TypeInfoObject::GetTypeFlags(ULONG* pTypeFlags) {
  if (pTypeFlags == nullptr) return E_INVALIDARG;
  *pTypeFlags = Type().flags;
  return S_OK;
}

HRESULT TypeInfoObject::GetFuncIndexOfMemId(MEMBERID memid, INVOKEKIND invKind, UINT* pFuncIndex) {
  if (pFuncIndex == nullptr) return E_INVALIDARG;
  const std::vector<FunctionModel>& functions = View().functions;
  for (std::size_t i = 0; i < functions.size(); ++i) {
    // invKind is tested as a mask. If a getter (kind 2) at index 3 and a setter (kind 4) at index
    // 4 share an id, asking for 4 skips the getter, since 2 & 4 is 0, and gives index 4.
    if (functions[i].memid == memid && (functions[i].invkind & invKind) != 0) {
      *pFuncIndex = static_cast<UINT>(i);
      return S_OK;
    }
  }
  return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT TypeInfoObject::GetVarIndexOfMemId(MEMBERID, UINT*) { return TYPE_E_ELEMENTNOTFOUND; }

// The custom data methods here and below leave their out parameters untouched.
HRESULT TypeInfoObject::GetCustData(const GUID&, VARIANT*) { return E_NOTIMPL; }

HRESULT TypeInfoObject::GetFuncCustData(UINT, const GUID&, VARIANT*) { return E_NOTIMPL; }

HRESULT TypeInfoObject::GetParamCustData(UINT, UINT, const GUID&, VARIANT*) { return E_NOTIMPL; }

HRESULT TypeInfoObject::GetVarCustData(UINT, const GUID&, VARIANT*) { return E_NOTIMPL; }

HRESULT TypeInfoObject::GetImplTypeCustData(UINT, const GUID&, VARIANT*) { return E_NOTIMPL; }

// The locale is ignored, so each caller gets the one string that the model holds.
HRESULT TypeInfoObject::GetDocumentation2(MEMBERID memid, LCID, BSTR* pbstrHelpString,
                                          DWORD* pdwHelpStringContext, BSTR* pbstrHelpStringDll) {
  const std::optional<std::u16string>* doc;
  DWORD context;
  if (memid == MEMBERID_NIL) {
    doc = &Type().doc;
    context = Type().helpStringContext;
  } else if (const FunctionModel* function = FindFunction(memid)) {
    doc = &function->doc;
    context = function->helpStringContext;
  } else {
    return TYPE_E_ELEMENTNOTFOUND;
  }
  if (!FillOptionalString(doc, pbstrHelpString)) return E_OUTOFMEMORY;
  // The help string already exists at this point, so a failure here must free it for the caller to
  // get neither string.
  if (!FillOptionalString(&Library().helpStringDll, pbstrHelpStringDll)) {
    if (pbstrHelpString != nullptr) {
      FreeBstr(*pbstrHelpString);
      *pbstrHelpString = nullptr;
    }
    return E_OUTOFMEMORY;
  }
  if (pdwHelpStringContext != nullptr) *pdwHelpStringContext = context;
  return S_OK;
}

HRESULT TypeInfoObject::GetAllCustData(CUSTDATA*) { return E_NOTIMPL; }

HRESULT TypeInfoObject::GetAllFuncCustData(UINT, CUSTDATA*) { return E_NOTIMPL; }

HRESULT TypeInfoObject::GetAllParamCustData(UINT, UINT, CUSTDATA*) { return E_NOTIMPL; }

HRESULT TypeInfoObject::GetAllVarCustData(UINT, CUSTDATA*) { return E_NOTIMPL; }

HRESULT TypeInfoObject::GetAllImplTypeCustData(UINT, CUSTDATA*) { return E_NOTIMPL; }

}  // namespace kelvaron::runtime
