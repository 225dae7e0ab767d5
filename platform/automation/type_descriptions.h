// The descriptions that ITypeLib and ITypeInfo hand out, under the
// platform's names and with its layout, so that the same bytes mean the same
// in our code and in the system's: element types, parameters, a type's
// attributes, a function, a variable, a library's attributes and custom data.
#pragma once

#include <cstddef>

#include "platform/automation/automation_types.h"
#include "platform/automation/guid.h"
#include "platform/automation/safe_array.h"
#include "platform/automation/type_kinds.h"
#include "platform/automation/var_type.h"
#include "platform/automation/variant.h"

namespace kelvaron::platform {

struct ARRAYDESC;

// An element's type: vt, and for VT_PTR and VT_SAFEARRAY the type pointed at
// or held, for VT_CARRAY the array, for VT_USERDEFINED the type reference.
struct TYPEDESC {
  union {
    TYPEDESC* lptdesc;
    ARRAYDESC* lpadesc;
    HREFTYPE hreftype;
  };
  VARTYPE vt;
};

// A C-style array: its element type and cDims bounds.
struct ARRAYDESC {
  TYPEDESC tdescElem;
  USHORT cDims;
  SAFEARRAYBOUND rgbounds[1];
};

// The default value of an optional parameter.
struct PARAMDESCEX {
  ULONG cBytes;
  VARIANTARG varDefaultValue;
};

struct PARAMDESC {
  // Set when wParamFlags has PARAMFLAG_FHASDEFAULT.
  PARAMDESCEX* pparamdescex;
  USHORT wParamFlags;
};

struct IDLDESC {
  ULONG_PTR dwReserved;
  USHORT wIDLFlags;
};

// A parameter's, a result's or a variable's type and how it is passed.
struct ELEMDESC {
  TYPEDESC tdesc;
  union {
    IDLDESC idldesc;
    PARAMDESC paramdesc;
  };
};

struct TYPEATTR {
  GUID guid;
  LCID lcid;
  DWORD dwReserved;
  MEMBERID memidConstructor;
  MEMBERID memidDestructor;
  LPOLESTR lpstrSchema;
  ULONG cbSizeInstance;
  TYPEKIND typekind;
  WORD cFuncs;
  WORD cVars;
  WORD cImplTypes;
  WORD cbSizeVft;
  WORD cbAlignment;
  WORD wTypeFlags;
  WORD wMajorVerNum;
  WORD wMinorVerNum;
  // The aliased type, when typekind is TKIND_ALIAS.
  TYPEDESC tdescAlias;
  IDLDESC idldescType;
};

struct FUNCDESC {
  MEMBERID memid;
  SCODE* lprgscode;
  ELEMDESC* lprgelemdescParam;
  FUNCKIND funckind;
  INVOKEKIND invkind;
  CALLCONV callconv;
  SHORT cParams;
  SHORT cParamsOpt;
  // The byte offset of the function in the method table.
  SHORT oVft;
  SHORT cScodes;
  ELEMDESC elemdescFunc;
  WORD wFuncFlags;
};

struct VARDESC {
  MEMBERID memid;
  LPOLESTR lpstrSchema;
  union {
    // VAR_PERINSTANCE: the offset in the instance.
    ULONG oInst;
    // VAR_CONST: the value.
    VARIANT* lpvarValue;
  };
  ELEMDESC elemdescVar;
  WORD wVarFlags;
  VARKIND varkind;
};

struct TLIBATTR {
  GUID guid;
  LCID lcid;
  SYSKIND syskind;
  WORD wMajorVerNum;
  WORD wMinorVerNum;
  WORD wLibFlags;
};

struct CUSTDATAITEM {
  GUID guid;
  VARIANTARG varValue;
};

struct CUSTDATA {
  DWORD cCustData;
  CUSTDATAITEM* prgCustData;
};

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(TYPEDESC) == 8);
static_assert(sizeof(ARRAYDESC) == 20);
static_assert(sizeof(PARAMDESCEX) == 24);
static_assert(offsetof(PARAMDESCEX, varDefaultValue) == 8);
static_assert(sizeof(PARAMDESC) == 8);
static_assert(sizeof(IDLDESC) == 8);
static_assert(sizeof(ELEMDESC) == 16);
static_assert(sizeof(TYPEATTR) == 76);
static_assert(offsetof(TYPEATTR, lcid) == 16);
static_assert(offsetof(TYPEATTR, lpstrSchema) == 32);
static_assert(offsetof(TYPEATTR, typekind) == 40);
static_assert(offsetof(TYPEATTR, cFuncs) == 44);
static_assert(offsetof(TYPEATTR, cbSizeVft) == 50);
static_assert(offsetof(TYPEATTR, wTypeFlags) == 54);
static_assert(offsetof(TYPEATTR, tdescAlias) == 60);
static_assert(offsetof(TYPEATTR, idldescType) == 68);
static_assert(sizeof(FUNCDESC) == 52);
static_assert(offsetof(FUNCDESC, funckind) == 12);
static_assert(offsetof(FUNCDESC, cParams) == 24);
static_assert(offsetof(FUNCDESC, oVft) == 28);
static_assert(offsetof(FUNCDESC, elemdescFunc) == 32);
static_assert(offsetof(FUNCDESC, wFuncFlags) == 48);
static_assert(sizeof(VARDESC) == 36);
static_assert(offsetof(VARDESC, elemdescVar) == 12);
static_assert(offsetof(VARDESC, varkind) == 32);
static_assert(sizeof(TLIBATTR) == 32);
static_assert(offsetof(TLIBATTR, syskind) == 20);
static_assert(offsetof(TLIBATTR, wLibFlags) == 28);
static_assert(sizeof(CUSTDATAITEM) == 32);
static_assert(sizeof(CUSTDATA) == 8);
#elif defined(__x86_64__) || defined(_WIN64)
static_assert(sizeof(TYPEDESC) == 16);
static_assert(sizeof(ELEMDESC) == 32);
static_assert(sizeof(TYPEATTR) == 96);
static_assert(sizeof(FUNCDESC) == 88);
static_assert(sizeof(TLIBATTR) == 32);
#endif

}  // namespace kelvaron::platform
