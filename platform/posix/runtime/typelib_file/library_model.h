// A type library as the runtime holds it once read: plain values, decoded
// and checked when the library is loaded, so that the objects that describe
// it afterwards never go back to the file's bytes. The standard OLE library
// that the runtime knows by itself is held the same way.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/automation/automation_types.h"
#include "platform/automation/guid.h"
#include "platform/automation/safe_array.h"
#include "platform/automation/type_kinds.h"
#include "platform/automation/var_type.h"

namespace kelvaron::runtime {

using platform::CALLCONV;
using platform::DWORD;
using platform::FUNCKIND;
using platform::GUID;
using platform::HREFTYPE;
using platform::HRESULT;
using platform::INT;
using platform::INVOKEKIND;
using platform::LCID;
using platform::MEMBERID;
using platform::SHORT;
using platform::SYSKIND;
using platform::TYPEKIND;
using platform::ULONG;
using platform::USHORT;
using platform::VARTYPE;
using platform::WORD;

// One level of a type: VT_PTR and VT_SAFEARRAY are followed by the level they
// point at or hold; VT_USERDEFINED names its type by reference.
struct TypeNode {
  VARTYPE vt = platform::VT_EMPTY;
  HREFTYPE href = 0;
};

// A type from the outermost level in, as a TYPEDESC chain describes it.
struct TypeModel {
  std::vector<TypeNode> nodes;
};

struct ParameterModel {
  // Empty when the parameter has no name in the file.
  std::u16string name;
  USHORT flags = 0;
  TypeModel type;
};

struct FunctionModel {
  MEMBERID memid = 0;
  std::u16string name;
  std::optional<std::u16string> doc;
  DWORD helpContext = 0;
  DWORD helpStringContext = 0;
  FUNCKIND funckind = platform::FUNC_PUREVIRTUAL;
  INVOKEKIND invkind = platform::INVOKE_FUNC;
  CALLCONV callconv = platform::CC_STDCALL;
  SHORT vtableOffset = 0;
  SHORT optionalCount = 0;
  WORD flags = 0;
  TypeModel result;
  std::vector<ParameterModel> params;
};

// An implemented interface of a class, or the base of an interface.
struct ImplementedType {
  HREFTYPE href = 0;
  INT flags = 0;
};

// What a type description reports: a type as the file holds it, or one of
// the two forms of a dual interface.
struct TypeView {
  TYPEKIND kind = platform::TKIND_INTERFACE;
  WORD vtableSize = 0;
  std::vector<FunctionModel> functions;
  std::vector<ImplementedType> implemented;
};

struct TypeInfoModel {
  // The type's own reference: its record's offset in the type table.
  HREFTYPE href = 0;
  GUID guid{};
  std::u16string name;
  std::optional<std::u16string> doc;
  DWORD helpContext = 0;
  DWORD helpStringContext = 0;
  WORD flags = 0;
  WORD majorVersion = 0;
  WORD minorVersion = 0;
  WORD alignment = 0;
  ULONG instanceSize = 0;
  // The aliased type of a TKIND_ALIAS.
  TypeModel alias;
  // The type as the file holds it; for a dual interface, its interface form.
  TypeView stored;
  // What GetTypeInfo and GetTypeInfoOfGuid give: the stored type, or for a
  // dual interface its dispatch form.
  TypeView primary;
  // The interface form of a dual interface.
  std::optional<TypeView> dualInterface;
  // What Invoke calls on a dual interface: the interface-form functions of
  // the dual interfaces it derives from, then its own, each with its
  // method-table offset; none of IUnknown's or IDispatch's.
  TypeView calls;
};

// A type of another library that this one refers to.
struct ImportedType {
  HREFTYPE href = 0;
  GUID libraryGuid{};
  WORD libraryMajorVersion = 0;
  WORD libraryMinorVersion = 0;
  LCID libraryLcid = 0;
  std::u16string libraryFile;
  // The type's GUID when byGuid, else its index in its library.
  bool byGuid = true;
  GUID typeGuid{};
  DWORD typeIndex = 0;
};

struct LibraryModel {
  GUID guid{};
  LCID lcid = 0;
  SYSKIND syskind = platform::SYS_WIN32;
  WORD majorVersion = 0;
  WORD minorVersion = 0;
  WORD flags = 0;
  std::u16string name;
  std::optional<std::u16string> doc;
  std::optional<std::u16string> helpFile;
  std::optional<std::u16string> helpStringDll;
  DWORD helpContext = 0;
  DWORD helpStringContext = 0;
  std::vector<TypeInfoModel> types;
  std::vector<ImportedType> imports;
};

}  // namespace kelvaron::runtime
