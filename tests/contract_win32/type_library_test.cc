// The type library of Kelvaron.DLL as the platform's own type-library
// services load it from the module's file.
#include <windows.h>

// After windows.h, which it needs.
#include <oleauto.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/contract_win32/module_path.h"
#include "tests/fakes/programs_methods.h"
#include "tests/support/test_ids.h"

namespace kelvaron::contract {
namespace {

constexpr GUID kLibraryId = test_ids::LibraryId<GUID>();
constexpr GUID kInterfaceId = test_ids::ProgramsInterfaceId<GUID>();
constexpr GUID kSecondInterfaceId = test_ids::Programs2InterfaceId<GUID>();
constexpr GUID kClassId = test_ids::ProgramsClassId<GUID>();

// What depends on the target's word size: the x64 DLL's library is compiled
// for SYS_WIN64, whose method table slots are 8 bytes (offsets 56 to 104, a
// table of 112 bytes); the 32-bit DLL's for SYS_WIN32 with 4-byte slots
// (offsets 28 to 52, 56 bytes).
#ifdef _WIN64
constexpr SYSKIND kSysKind = SYS_WIN64;
constexpr SHORT kSlotBytes = 8;
#else
constexpr SYSKIND kSysKind = SYS_WIN32;
constexpr SHORT kSlotBytes = 4;
#endif

// Owns one COM reference and releases it at the end of the scope, also when a failed ASSERT
// returns early. Out() gives the address for a call to fill and does not release what p already
// holds, so use it only while p is null.
template <typename T>
struct Released {
  T* p = nullptr;
  ~Released() {
    if (p != nullptr) p->Release();
  }
  T** Out() { return &p; }
  T* operator->() { return p; }
};

// Takes ownership of text and frees it, so a BSTR may be passed only once. A null BSTR gives an
// empty string. Each character is cut to a char, which is right only for the ASCII names and help
// texts compared here.
std::string Narrow(BSTR text) {
  std::string out;
  for (UINT i = 0; text != nullptr && i < ::SysStringLen(text); ++i) {
    out += static_cast<char>(text[i]);
  }
  ::SysFreeString(text);
  return out;
}

class TypeLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::LoadTypeLib(Wide(ModulePath()).c_str(), library_.Out()), S_OK) << ModulePath();
  }
  // The methods first..first+count of the method table in the interface view of the
  // dual interface interfaceId.
  void CheckInterfaceView(const GUID& interfaceId, UINT first, UINT count);
  // Lives in the fixture, so it outlasts the type infos that a test body holds as locals.
  Released<ITypeLib> library_;
};

TEST_F(TypeLibraryTest, LibraryAttributesAndThreeTypesCoclassFirst) {
  TLIBATTR* attributes = nullptr;
  ASSERT_EQ(library_->GetLibAttr(&attributes), S_OK);
  EXPECT_TRUE(IsEqualGUID(attributes->guid, kLibraryId));
  EXPECT_EQ(attributes->wMajorVerNum, 1);
  EXPECT_EQ(attributes->wMinorVerNum, 1);
  EXPECT_EQ(attributes->lcid, 0u);
  EXPECT_EQ(attributes->syskind, kSysKind);
  // The file holds no library flags; Wine's loader reports 0x8 (LIBFLAG_FHASDISKIMAGE).
  EXPECT_EQ(attributes->wLibFlags & ~LIBFLAG_FHASDISKIMAGE, 0);
  library_->ReleaseTLibAttr(attributes);

  BSTR name = nullptr, help = nullptr, file = nullptr;
  // Starts at 1 so that the check for 0 below proves that the call wrote it.
  DWORD context = 1;
  ASSERT_EQ(library_->GetDocumentation(-1, &name, &help, &context, &file), S_OK);
  EXPECT_EQ(Narrow(name), "KELVARONLib");
  EXPECT_EQ(Narrow(help), "Kelvaron 1.1 Type Library");
  // Narrow turns both a null and an empty BSTR into "", so either form of "no help file" passes.
  EXPECT_EQ(Narrow(file), "");
  EXPECT_EQ(context, 0u);

  ASSERT_EQ(library_->GetTypeInfoCount(), 3u);
  TYPEKIND kind;
  ASSERT_EQ(library_->GetTypeInfoType(0, &kind), S_OK);
  EXPECT_EQ(kind, TKIND_COCLASS);
  for (UINT index : {1u, 2u}) {
    // A dual interface is listed in the library as its dispatch view, hence TKIND_DISPATCH and not
    // TKIND_INTERFACE.
    ASSERT_EQ(library_->GetTypeInfoType(index, &kind), S_OK);
    EXPECT_EQ(kind, TKIND_DISPATCH);
  }
}

TEST_F(TypeLibraryTest, TheCoclassCanBeCreatedAndDefaultsToIPrograms2) {
  Released<ITypeInfo> coclass;
  ASSERT_EQ(library_->GetTypeInfoOfGuid(kClassId, coclass.Out()), S_OK);
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(coclass->GetTypeAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->typekind, TKIND_COCLASS);
  // Compared for equality, so any further flag, such as hidden or licensed, fails too.
  EXPECT_EQ(attributes->wTypeFlags, TYPEFLAG_FCANCREATE);
  EXPECT_EQ(attributes->cImplTypes, 2);
  EXPECT_EQ(attributes->wMajorVerNum, 0);
  EXPECT_EQ(attributes->wMinorVerNum, 0);
  // A TYPEATTR belongs to the type info that gave it and must go back to that one. The pointer is
  // then free to be used again in the loop below.
  coclass->ReleaseTypeAttr(attributes);

  // IPrograms2 the default, IPrograms the second.
  const std::pair<INT, const GUID*> implementedCases[] = {
      {IMPLTYPEFLAG_FDEFAULT, &kSecondInterfaceId}, {0, &kInterfaceId}};
  for (UINT index = 0; index < 2; ++index) {
    SCOPED_TRACE(index);
    // The second entry expects 0, so the start value of -1 keeps a call that wrote nothing from
    // passing.
    INT flags = -1;
    ASSERT_EQ(coclass->GetImplTypeFlags(index, &flags), S_OK);
    EXPECT_EQ(flags, implementedCases[index].first);
    HREFTYPE reference = 0;
    // The reference is a handle that means something only to the type info that gave it, so it is
    // resolved through coclass again.
    ASSERT_EQ(coclass->GetRefTypeOfImplType(index, &reference), S_OK);
    Released<ITypeInfo> implemented;
    ASSERT_EQ(coclass->GetRefTypeInfo(reference, implemented.Out()), S_OK);
    ASSERT_EQ(implemented->GetTypeAttr(&attributes), S_OK);
    EXPECT_TRUE(IsEqualGUID(attributes->guid, *implementedCases[index].second));
    implemented->ReleaseTypeAttr(attributes);
  }

  BSTR help = nullptr;
  ASSERT_EQ(coclass->GetDocumentation(MEMBERID_NIL, nullptr, &help, nullptr, nullptr), S_OK);
  EXPECT_EQ(Narrow(help), "Programs Class");
}

using test_tables::ParameterKind;

// The kind of a parameter as its type and flags give it; none of the
// table's for any other.
int KindOf(const ELEMDESC& parameter) {
  const USHORT flags = parameter.paramdesc.wParamFlags;
  const TYPEDESC& type = parameter.tdesc;
  if (flags == PARAMFLAG_FIN && type.vt == VT_I4) return static_cast<int>(ParameterKind::kLong);
  if (flags == PARAMFLAG_FIN && type.vt == VT_BSTR) return static_cast<int>(ParameterKind::kString);
  // Past the two input kinds, only a pointer marked as both out and retval is left. The pointer
  // test must come before the switch, since lptdesc is meaningful only for types such as VT_PTR.
  if (flags != (PARAMFLAG_FOUT | PARAMFLAG_FRETVAL) || type.vt != VT_PTR) return -1;
  switch (type.lptdesc->vt) {
    case VT_I4:
      return static_cast<int>(ParameterKind::kLongOut);
    case VT_BSTR:
      return static_cast<int>(ParameterKind::kStringOut);
    case VT_R8:
      return static_cast<int>(ParameterKind::kDoubleOut);
    default:
      return -1;
  }
}

TEST_F(TypeLibraryTest, EachInterfaceViewHoldsItsOwnMethodsAsGiven) {
  // IPrograms its seven; IPrograms2 its three, after IPrograms's in the
  // method table, and all ten by name in its dispatch view.
  const struct {
    const GUID* guid;
    UINT first;
    UINT count;
  } interfaces[] = {{&kInterfaceId, 0, 7}, {&kSecondInterfaceId, 7, 3}};
  // A fatal failure inside CheckInterfaceView returns from that call alone, so the second
  // interface is still checked after the first fails.
  for (const auto& c : interfaces) {
    SCOPED_TRACE(c.first);
    CheckInterfaceView(*c.guid, c.first, c.count);
  }
}

// Finds the dispatch view by its GUID, checks names there, then crosses to the interface view of
// the same dual interface and compares each function with the shared method table. first and count
// choose the rows: 0 and 7 for IPrograms give rows 0 to 6, 7 and 3 for IPrograms2 give rows 7 to
// 9.
void TypeLibraryTest::CheckInterfaceView(const GUID& interfaceId, UINT first, UINT count) {
  Released<ITypeInfo> dispatch;
  ASSERT_EQ(library_->GetTypeInfoOfGuid(interfaceId, dispatch.Out()), S_OK);
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(dispatch->GetTypeAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->typekind, TKIND_DISPATCH);
  EXPECT_TRUE(attributes->wTypeFlags & TYPEFLAG_FDUAL);
  // The file holds 0x1140; Wine's loader reports 0x1040 (without
  // TYPEFLAG_FOLEAUTOMATION) for the dispatch view.
  EXPECT_TRUE(attributes->wTypeFlags & TYPEFLAG_FDISPATCHABLE);
  EXPECT_EQ(attributes->cVars, 0);
  dispatch->ReleaseTypeAttr(attributes);

  MEMBERID id = 0;
  LPOLESTR name = const_cast<LPOLESTR>(L"SetInteraction");
  ASSERT_EQ(dispatch->GetIDsOfNames(&name, 1, &id), S_OK);
  EXPECT_EQ(id, 7);
  name = const_cast<LPOLESTR>(L"GetItemMemAvail");
  ASSERT_EQ(dispatch->GetIDsOfNames(&name, 1, &id), S_OK);
  EXPECT_EQ(id, 5);
  name = const_cast<LPOLESTR>(L"GetItemTotalBytes");
  // This method belongs to IPrograms2 alone. For IPrograms the lookup must fail, and id is then
  // not compared.
  EXPECT_EQ(dispatch->GetIDsOfNames(&name, 1, &id), first == 0 ? DISP_E_UNKNOWNNAME : S_OK);
  if (first != 0) {
    EXPECT_EQ(id, 10);
  }

  HREFTYPE reference = 0;
  // Index -1 asks a dual interface's dispatch view for its other half, the TKIND_INTERFACE view.
  ASSERT_EQ(dispatch->GetRefTypeOfImplType(-1, &reference), S_OK);
  Released<ITypeInfo> view;
  ASSERT_EQ(dispatch->GetRefTypeInfo(reference, view.Out()), S_OK);
  ASSERT_EQ(view->GetTypeAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->typekind, TKIND_INTERFACE);
  // Counts only the methods that the interface adds; inherited ones show up in the table size
  // below, not here.
  EXPECT_EQ(attributes->cFuncs, static_cast<SHORT>(count));
  // The leading 7 slots are the 3 of IUnknown and the 4 of IDispatch. With 8-byte slots IPrograms
  // gives (7 + 0 + 7) * 8 = 112 and IPrograms2 (7 + 7 + 3) * 8 = 136; with 4-byte slots, 56 and
  // 68.
  EXPECT_EQ(attributes->cbSizeVft, static_cast<WORD>((7 + first + count) * kSlotBytes));
  view->ReleaseTypeAttr(attributes);

  for (UINT index = 0; index < count; ++index) {
    const test_tables::ProgramsMethod& method = test_tables::kProgramsMethods[first + index];
    SCOPED_TRACE(method.name);
    FUNCDESC* function = nullptr;
    ASSERT_EQ(view->GetFuncDesc(index, &function), S_OK);
    EXPECT_EQ(function->memid, method.memberId);
    EXPECT_EQ(function->oVft, kSlotBytes == 8 ? method.offset64 : method.offset32);
    EXPECT_EQ(function->funckind, FUNC_PUREVIRTUAL);
    EXPECT_EQ(function->invkind, INVOKE_FUNC);
    EXPECT_EQ(function->callconv, CC_STDCALL);
    EXPECT_EQ(function->wFuncFlags, 0);
    EXPECT_EQ(function->cParamsOpt, 0);
    // The interface view keeps the HRESULT as the return type and leaves the retval among the
    // parameters, which is why KindOf has kinds for out parameters.
    EXPECT_EQ(function->elemdescFunc.tdesc.vt, VT_HRESULT);
    ASSERT_EQ(function->cParams, static_cast<SHORT>(method.parameterCount));
    // Room for the method's name and up to 7 parameter names; a method with more needs a larger
    // array and a larger limit in GetNames.
    BSTR names[8] = {};
    // Hides the parameter count inside the loop body only; the loop's own condition still uses the
    // parameter.
    UINT count = 0;
    ASSERT_EQ(view->GetNames(function->memid, names, 8, &count), S_OK);
    // The method's own name comes first, so parameter p is at names[p + 1]. This must hold before
    // the names are read and freed below.
    ASSERT_EQ(count, static_cast<UINT>(method.parameterCount) + 1);
    EXPECT_EQ(Narrow(names[0]), method.name);
    for (SHORT p = 0; p < function->cParams; ++p) {
      const test_tables::MethodParameter& parameter = method.parameters[p];
      EXPECT_EQ(Narrow(names[p + 1]), parameter.name);
      EXPECT_EQ(KindOf(function->lprgelemdescParam[p]), static_cast<int>(parameter.kind))
          << parameter.name;
    }
    BSTR help = nullptr;
    ASSERT_EQ(view->GetDocumentation(function->memid, nullptr, &help, nullptr, nullptr), S_OK);
    EXPECT_EQ(Narrow(help), std::string("method ") + method.name);
    // The parameter descriptions lie inside the FUNCDESC, so it is released only after the last of
    // them has been read.
    view->ReleaseFuncDesc(function);
  }
}

}  // namespace
}  // namespace kelvaron::contract
