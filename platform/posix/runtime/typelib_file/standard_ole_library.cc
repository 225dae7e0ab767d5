/*
 * Builds in code a model of the standard OLE library: IUnknown, IDispatch and the three records
 * that their parameters point to. Small builders make the types, parameters, methods and
 * interfaces, and MakeStandardOleLibrary puts them together for one word size. Each type gets an
 * href as if it were a record read from a file, so FindLocal finds it as it does the types of a
 * loaded library. StandardOleLibrary keeps one finished model for each word size and hands out
 * shared pointers to it.
 */
#include "platform/posix/runtime/typelib_file/standard_ole_library.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/automation/dispatch.h"
#include "platform/automation/type_kinds.h"
#include "platform/automation/unknown.h"
#include "platform/posix/runtime/typelib_file/msft_layout.h"
#include "platform/posix/runtime/typelib_file/reference_resolver.h"
#include "platform/posix/runtime/typelib_file/type_views.h"

namespace kelvaron::runtime {
namespace {

using platform::PARAMFLAG_FIN;
using platform::PARAMFLAG_FOUT;
using platform::VT_HRESULT;
using platform::VT_I1;
using platform::VT_I4;
using platform::VT_PTR;
using platform::VT_UI2;
using platform::VT_UI4;
using platform::VT_UINT;
using platform::VT_USERDEFINED;
using platform::VT_VARIANT;
using platform::VT_VOID;

// IUnknown's members are numbered from 0x60000000, IDispatch's, one level
// further down the inheritance, from 0x60010000.
constexpr MEMBERID kUnknownMembers = 0x60000000;
constexpr MEMBERID kDispatchMembers = 0x60010000;
// A method table's slot, and an interface pointer, is a pointer: 4 bytes in
// 32-bit code, 8 in 64-bit code.
SHORT PointerSize(SYSKIND syskind) { return syskind == platform::SYS_WIN64 ? 8 : 4; }

// The types of this library, in the order in which the compiled library
// holds them; a reference to a type is its record's offset.
enum TypeIndex { kUnknown, kGuid, kDispatch, kDispatchParameters, kExceptionInfo };
// The types are placed end to end as in a type table: kUnknown is at 0, kGuid at one record size,
// kDispatch at two.
constexpr HREFTYPE Reference(TypeIndex index) {
  return static_cast<HREFTYPE>(index) * msft::type_record::kSize;
}

// Levels run from the outside in: {VT_PTR, VT_PTR, VT_VOID} is a void**. Each gets a reference of
// 0, so a VT_USERDEFINED level is made by PointerTo instead.
TypeModel Type(std::initializer_list<VARTYPE> levels) {
  TypeModel type;
  for (VARTYPE vt : levels) type.nodes.push_back({vt, 0});
  return type;
}

// A pointer to one of this library's records.
TypeModel PointerTo(TypeIndex record) {
  TypeModel type;
  type.nodes.push_back({VT_PTR, 0});
  // Marked as a standard reference because DispatchForm copies these functions into other
  // libraries, where a plain offset would be looked up among their own records.
  type.nodes.push_back({VT_USERDEFINED, StandardOleReference(Reference(record))});
  return type;
}

ParameterModel In(std::u16string name, TypeModel type) {
  return {std::move(name), PARAMFLAG_FIN, std::move(type)};
}

// Without PARAMFLAG_FRETVAL this stays a parameter in the dispatch form, where DispatchFormOf
// turns the HRESULT result into VT_VOID.
ParameterModel Out(std::u16string name, TypeModel type) {
  return {std::move(name), PARAMFLAG_FOUT, std::move(type)};
}

FunctionModel Method(SHORT slotSize, MEMBERID memid, int slot, std::u16string name, VARTYPE result,
                     std::initializer_list<ParameterModel> params) {
  FunctionModel function;
  function.memid = memid;
  function.name = std::move(name);
  function.funckind = platform::FUNC_PUREVIRTUAL;
  function.invkind = platform::INVOKE_FUNC;
  function.callconv = platform::CC_STDCALL;
  // Slots are counted from the start of the whole table, inherited ones included: slot 4 lies at
  // 16 with 4-byte slots and at 32 with 8-byte ones.
  function.vtableOffset = static_cast<SHORT>(slot * slotSize);
  function.flags = platform::FUNCFLAG_FRESTRICTED;
  function.result = Type({result});
  function.params = params;
  return function;
}

TypeInfoModel Interface(SHORT pointerSize, HREFTYPE href, const GUID& guid, std::u16string name,
                        WORD flags, int slots) {
  TypeInfoModel type;
  type.href = href;
  type.guid = guid;
  type.name = std::move(name);
  type.flags = flags;
  type.alignment = static_cast<WORD>(pointerSize);
  type.instanceSize = static_cast<ULONG>(pointerSize);
  // CollectInherited takes a base only when it is TKIND_INTERFACE or dual, so this kind is what
  // lets a dual interface inherit IDispatch's functions.
  type.stored.kind = platform::TKIND_INTERFACE;
  // The size covers inherited slots too: 3 for IUnknown give 12 or 24 bytes, 7 for IDispatch 28 or
  // 56.
  type.stored.vtableSize = static_cast<WORD>(slots * pointerSize);
  return type;
}

// The records that IDispatch's parameters point to; their fields are not
// described.
TypeInfoModel Record(TypeIndex index, std::u16string name, ULONG size) {
  TypeInfoModel type;
  type.href = Reference(index);
  type.name = std::move(name);
  type.alignment = 4;
  type.instanceSize = size;
  type.stored.kind = platform::TKIND_RECORD;
  return type;
}

TypeInfoModel UnknownInterface(SHORT pointerSize) {
  TypeInfoModel type = Interface(pointerSize, Reference(kUnknown), platform::IID_IUnknown,
                                 u"IUnknown", platform::TYPEFLAG_FHIDDEN, 3);
  type.stored.functions = {
      Method(pointerSize, kUnknownMembers + 0, 0, u"QueryInterface", VT_HRESULT,
             {In(u"riid", PointerTo(kGuid)), Out(u"ppvObj", Type({VT_PTR, VT_PTR, VT_VOID}))}),
      Method(pointerSize, kUnknownMembers + 1, 1, u"AddRef", VT_UI4, {}),
      Method(pointerSize, kUnknownMembers + 2, 2, u"Release", VT_UI4, {}),
  };
  return type;
}

TypeInfoModel DispatchInterface(SHORT pointerSize) {
  TypeInfoModel type = Interface(pointerSize, Reference(kDispatch), platform::IID_IDispatch,
                                 u"IDispatch", platform::TYPEFLAG_FRESTRICTED, 7);
  // Derives from IUnknown, the first type of this library.
  type.stored.implemented.push_back({Reference(kUnknown), 0});
  // Only IDispatch's own four are stored, from slot 3 on, since 0 to 2 are IUnknown's;
  // CollectInherited puts those three in front.
  type.stored.functions = {
      Method(pointerSize, kDispatchMembers + 0, 3, u"GetTypeInfoCount", VT_HRESULT,
             {Out(u"pctinfo", Type({VT_PTR, VT_UINT}))}),
      Method(pointerSize, kDispatchMembers + 1, 4, u"GetTypeInfo", VT_HRESULT,
             {In(u"itinfo", Type({VT_UINT})), In(u"lcid", Type({VT_UI4})),
              Out(u"pptinfo", Type({VT_PTR, VT_PTR, VT_VOID}))}),
      Method(pointerSize, kDispatchMembers + 2, 5, u"GetIDsOfNames", VT_HRESULT,
             {In(u"riid", PointerTo(kGuid)), In(u"rgszNames", Type({VT_PTR, VT_PTR, VT_I1})),
              In(u"cNames", Type({VT_UINT})), In(u"lcid", Type({VT_UI4})),
              Out(u"rgdispid", Type({VT_PTR, VT_I4}))}),
      Method(pointerSize, kDispatchMembers + 3, 6, u"Invoke", VT_HRESULT,
             {In(u"dispidMember", Type({VT_I4})), In(u"riid", PointerTo(kGuid)),
              In(u"lcid", Type({VT_UI4})), In(u"wFlags", Type({VT_UI2})),
              In(u"pdispparams", PointerTo(kDispatchParameters)),
              Out(u"pvarResult", Type({VT_PTR, VT_VARIANT})),
              Out(u"pexcepinfo", PointerTo(kExceptionInfo)),
              Out(u"puArgErr", Type({VT_PTR, VT_UINT}))}),
  };
  return type;
}

std::shared_ptr<const LibraryModel> MakeStandardOleLibrary(SYSKIND syskind) {
  const SHORT pointerSize = PointerSize(syskind);
  auto library = std::make_shared<LibraryModel>();
  library->guid = kStandardOleLibraryGuid;
  library->lcid = 0;
  library->syskind = syskind;
  library->majorVersion = 2;
  library->minorVersion = 0;
  library->name = u"stdole";
  library->doc = u"OLE Automation";
  // The order must follow TypeIndex: a reference is looked up by href, but an import without a
  // GUID by position, and both have to reach the same type.
  library->types.push_back(UnknownInterface(pointerSize));
  library->types.push_back(Record(kGuid, u"GUID", 16));
  library->types.push_back(DispatchInterface(pointerSize));
  library->types.push_back(Record(kDispatchParameters, u"DISPPARAMS", 16));
  library->types.push_back(Record(kExceptionInfo, u"EXCEPINFO", 32));
  // Neither interface is dual, so this copies the stored forms and follows no reference. Following
  // a standard one here would call StandardOleLibrary again while its statics are still being
  // made.
  BuildTypeViews(*library);
  return library;
}

}  // namespace

std::shared_ptr<const LibraryModel> StandardOleLibrary(SYSKIND syskind) {
  // Both models are made on the first call, whichever kind is asked for, and once only even when
  // several threads call at the same time.
  static const std::shared_ptr<const LibraryModel> library32 =
      MakeStandardOleLibrary(platform::SYS_WIN32);
  static const std::shared_ptr<const LibraryModel> library64 =
      MakeStandardOleLibrary(platform::SYS_WIN64);
  return syskind == platform::SYS_WIN64 ? library64 : library32;
}

}  // namespace kelvaron::runtime
