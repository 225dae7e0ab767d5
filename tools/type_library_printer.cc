#include "tools/type_library_printer.h"

#include <cstdio>

#include "base/guid_text.h"
#include "base/interface_ref.h"
#include "platform/constants.h"
#include "platform/services.h"
#include "tools/text/text_bridge.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

// Converts the string to UTF-8 and frees it, so a string may be passed here once and not used
// afterwards. A null string gives empty text.
std::string Take(BSTR text) {
  std::string out = text == nullptr ? "" : FromAutomationString(text, CP_UTF8);
  Strings().SysFreeString(text);
  return out;
}

std::string Hex(unsigned long value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%lx", value);
  return text;
}

std::string GuidText(const GUID& guid) { return base::GuidText(base::FieldsOfGuid(guid)); }

// Gives the first name paired with the value, or "?" for a value not in the list. The result is
// never null, so callers can join it to a string directly.
const char* Named(int value, std::initializer_list<std::pair<int, const char*>> names) {
  for (const auto& [number, name] : names) {
    if (number == value) return name;
  }
  return "?";
}

const char* KindName(TYPEKIND kind) {
  return Named(kind, {{TKIND_ENUM, "TKIND_ENUM"},
                      {TKIND_RECORD, "TKIND_RECORD"},
                      {TKIND_MODULE, "TKIND_MODULE"},
                      {TKIND_INTERFACE, "TKIND_INTERFACE"},
                      {TKIND_DISPATCH, "TKIND_DISPATCH"},
                      {TKIND_COCLASS, "TKIND_COCLASS"},
                      {TKIND_ALIAS, "TKIND_ALIAS"},
                      {TKIND_UNION, "TKIND_UNION"}});
}

std::string TypeText(ITypeInfo& owner, const TYPEDESC& type) {
  switch (type.vt) {
    case VT_PTR:
      return "VT_PTR(" + (type.lptdesc ? TypeText(owner, *type.lptdesc) : std::string("?")) + ")";
    case VT_USERDEFINED: {
      base::InterfaceRef<ITypeInfo> referenced;
      BSTR name = nullptr;
      if (owner.GetRefTypeInfo(type.hreftype, referenced.Out()) == S_OK &&
          referenced->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr) == S_OK) {
        return "VT_USERDEFINED(" + Take(name) + ")";
      }
      return "VT_USERDEFINED(?)";
    }
    default:
      break;
  }
  return Named(type.vt, {{VT_EMPTY, "VT_EMPTY"},
                         {VT_I2, "VT_I2"},
                         {VT_I4, "VT_I4"},
                         {VT_R4, "VT_R4"},
                         {VT_R8, "VT_R8"},
                         {VT_BSTR, "VT_BSTR"},
                         {VT_DISPATCH, "VT_DISPATCH"},
                         {VT_ERROR, "VT_ERROR"},
                         {VT_BOOL, "VT_BOOL"},
                         {VT_VARIANT, "VT_VARIANT"},
                         {VT_UNKNOWN, "VT_UNKNOWN"},
                         {VT_I1, "VT_I1"},
                         {VT_UI1, "VT_UI1"},
                         {VT_UI2, "VT_UI2"},
                         {VT_UI4, "VT_UI4"},
                         {VT_I8, "VT_I8"},
                         {VT_UI8, "VT_UI8"},
                         {VT_INT, "VT_INT"},
                         {VT_UINT, "VT_UINT"},
                         {VT_VOID, "VT_VOID"},
                         {VT_HRESULT, "VT_HRESULT"},
                         {VT_LPSTR, "VT_LPSTR"},
                         {VT_LPWSTR, "VT_LPWSTR"}});
}

void DescribeFunction(ITypeInfo& type, UINT index, std::string& out) {
  FUNCDESC* function = nullptr;
  if (type.GetFuncDesc(index, &function) != S_OK) {
    out += "    function " + std::to_string(index) + ": not available\n";
    return;
  }
  // GetNames puts the function's own name in slot 0 and the parameters' names after it, so
  // parameter p has slot p + 1. The strings belong to this function, which must free each of the
  // count slots exactly once.
  BSTR names[32] = {};
  UINT count = 0;
  // After a failure no slot may be read, and a count of 0 makes each name below print as "?".
  if (type.GetNames(function->memid, names, 32, &count) != S_OK) count = 0;
  BSTR help = nullptr;
  const HRESULT documented =
      type.GetDocumentation(function->memid, nullptr, &help, nullptr, nullptr);
  out += "    function " + Hex(static_cast<unsigned long>(function->memid)) + " " +
         (count > 0 ? Take(names[0]) : std::string("?")) + " " +
         Named(function->funckind, {{FUNC_VIRTUAL, "FUNC_VIRTUAL"},
                                    {FUNC_PUREVIRTUAL, "FUNC_PUREVIRTUAL"},
                                    {FUNC_NONVIRTUAL, "FUNC_NONVIRTUAL"},
                                    {FUNC_STATIC, "FUNC_STATIC"},
                                    {FUNC_DISPATCH, "FUNC_DISPATCH"}}) +
         " " +
         Named(function->invkind, {{INVOKE_FUNC, "INVOKE_FUNC"},
                                   {INVOKE_PROPERTYGET, "INVOKE_PROPERTYGET"},
                                   {INVOKE_PROPERTYPUT, "INVOKE_PROPERTYPUT"},
                                   {INVOKE_PROPERTYPUTREF, "INVOKE_PROPERTYPUTREF"}}) +
         " " + Named(function->callconv, {{CC_CDECL, "CC_CDECL"}, {CC_STDCALL, "CC_STDCALL"}}) +
         " offset " + std::to_string(function->oVft) + " flags " + Hex(function->wFuncFlags) +
         " optional " + std::to_string(function->cParamsOpt) + " returns " +
         TypeText(type, function->elemdescFunc.tdesc) + "\n";
  if (documented == S_OK) out += "      help \"" + Take(help) + "\"\n";
  for (SHORT p = 0; p < function->cParams; ++p) {
    const ELEMDESC& parameter = function->lprgelemdescParam[p];
    // There can be fewer names than parameters, so the slot is checked against count before it is
    // read. With count 2 and two parameters, the first is named and the second prints "?".
    const UINT slot = static_cast<UINT>(p) + 1;
    out += "      param " + (slot < count ? Take(names[slot]) : std::string("?")) + " " +
           TypeText(type, parameter.tdesc) + " flags " + Hex(parameter.paramdesc.wParamFlags) +
           "\n";
    // Take has freed this string, and clearing the slot leaves no stale pointer in the array.
    if (slot < count) names[slot] = nullptr;
  }
  // Frees names beyond the last parameter, which the loop above did not reach. With count 4 and
  // two parameters, slots 1 and 2 were taken above and slot 3 is freed here.
  for (UINT n = static_cast<UINT>(function->cParams) + 1; n < count; ++n) {
    Strings().SysFreeString(names[n]);
  }
  // The parameter descriptions are part of this block, so it can be released only after the loops
  // that read cParams and lprgelemdescParam.
  type.ReleaseFuncDesc(function);
}

void DescribeType(ITypeInfo& type, const std::string& heading, std::string& out) {
  TYPEATTR* attributes = nullptr;
  if (type.GetTypeAttr(&attributes) != S_OK) {
    out += heading + ": attributes not available\n";
    return;
  }
  BSTR name = nullptr;
  BSTR help = nullptr;
  const HRESULT documented = type.GetDocumentation(MEMBERID_NIL, &name, &help, nullptr, nullptr);
  out += heading + ": " + (documented == S_OK ? Take(name) : std::string("?")) + " " +
         KindName(attributes->typekind) + " " + GuidText(attributes->guid) + " flags " +
         Hex(attributes->wTypeFlags) + " version " + std::to_string(attributes->wMajorVerNum) +
         "." + std::to_string(attributes->wMinorVerNum) + " functions " +
         std::to_string(attributes->cFuncs) + " variables " + std::to_string(attributes->cVars) +
         " vtable " + std::to_string(attributes->cbSizeVft) + "\n";
  if (documented == S_OK) out += "  help \"" + Take(help) + "\"\n";
  for (UINT i = 0; i < attributes->cImplTypes; ++i) {
    HREFTYPE reference = 0;
    INT flags = 0;
    base::InterfaceRef<ITypeInfo> implemented;
    BSTR implementedName = nullptr;
    if (type.GetRefTypeOfImplType(i, &reference) == S_OK &&
        type.GetImplTypeFlags(i, &flags) == S_OK &&
        type.GetRefTypeInfo(reference, implemented.Out()) == S_OK &&
        implemented->GetDocumentation(MEMBERID_NIL, &implementedName, nullptr, nullptr, nullptr) ==
            S_OK) {
      out += "  implements " + Take(implementedName) + " flags " +
             Hex(static_cast<unsigned long>(flags)) + "\n";
    } else {
      out += "  implements ? (not available)\n";
    }
  }
  for (UINT f = 0; f < attributes->cFuncs; ++f) DescribeFunction(type, f, out);
  const bool dual =
      attributes->typekind == TKIND_DISPATCH && (attributes->wTypeFlags & TYPEFLAG_FDUAL) != 0;
  type.ReleaseTypeAttr(attributes);
  if (dual) {
    HREFTYPE reference = 0;
    base::InterfaceRef<ITypeInfo> view;
    if (type.GetRefTypeOfImplType(static_cast<UINT>(-1), &reference) == S_OK &&
        type.GetRefTypeInfo(reference, view.Out()) == S_OK) {
      DescribeType(*view.Get(), "  interface view", out);
    }
  }
}

}  // namespace

std::string DescribeTypeLibrary(ITypeLib& library, HRESULT& hr) {
  TLIBATTR* attributes = nullptr;
  hr = library.GetLibAttr(&attributes);
  if (FAILED(hr)) return {};
  BSTR name = nullptr;
  BSTR help = nullptr;
  BSTR helpFile = nullptr;
  DWORD helpContext = 0;
  std::string out;
  const HRESULT documented = library.GetDocumentation(-1, &name, &help, &helpContext, &helpFile);
  out += "library " + (documented == S_OK ? Take(name) : std::string("?")) + " " +
         GuidText(attributes->guid) + " version " + std::to_string(attributes->wMajorVerNum) + "." +
         std::to_string(attributes->wMinorVerNum) + " lcid " + Hex(attributes->lcid) + " syskind " +
         Named(attributes->syskind, {{SYS_WIN16, "SYS_WIN16"},
                                     {SYS_WIN32, "SYS_WIN32"},
                                     {SYS_MAC, "SYS_MAC"},
                                     {SYS_WIN64, "SYS_WIN64"}}) +
         " flags " + Hex(attributes->wLibFlags) + "\n";
  library.ReleaseTLibAttr(attributes);
  if (documented == S_OK) {
    out += "  help \"" + Take(help) + "\"\n  help file \"" + Take(helpFile) + "\" context " +
           std::to_string(helpContext) + "\n";
  }
  const UINT count = library.GetTypeInfoCount();
  out += "  types " + std::to_string(count) + "\n";
  for (UINT i = 0; i < count; ++i) {
    base::InterfaceRef<ITypeInfo> type;
    if (library.GetTypeInfo(i, type.Out()) != S_OK) {
      out += "type " + std::to_string(i) + ": not available\n";
      continue;
    }
    DescribeType(*type.Get(), "type " + std::to_string(i), out);
  }
  hr = S_OK;
  return out;
}

}  // namespace kelvaron::tools
