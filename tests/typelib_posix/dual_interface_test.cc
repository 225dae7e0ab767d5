// IPrograms, a dual interface, in the two forms the platform reports: the
// dispatch form that the library hands out, and the interface form reached
// through index -1, which derives from IDispatch of the standard library.
#include <gtest/gtest.h>

#include <string>

#include "platform/automation/automation.h"
#include "platform/constants.h"
#include "tests/support/test_ids.h"
#include "tests/typelib_posix/kelvaron_methods.h"
#include "tests/typelib_posix/typelib_test_support.h"

namespace kelvaron::platform {
namespace {

using runtime::test_support::ExpectedMethod;
using runtime::test_support::KelvaronMethods;
using runtime::test_support::KelvaronTypeLibraryBytes;
using runtime::test_support::LevelsOf;
using runtime::test_support::Load;
using runtime::test_support::Ref;
using runtime::test_support::Take;

constexpr GUID kInterfaceId = test_ids::ProgramsInterfaceId<GUID>();
constexpr GUID kSecondInterfaceId = test_ids::Programs2InterfaceId<GUID>();
// Known GUID of the OLE Automation standard library, stdole, in which IDispatch and IUnknown are
// described.
constexpr GUID kStandardLibraryId = {
    0x00020430, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// Both forms of a dual interface report these same flags, the interface form too, so they do not
// tell the forms apart.
constexpr WORD kDualFlags = TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;

// Filled by position in the tests, so the order of the fields matters. The table size is in bytes
// with four for each slot: 56 stands for 14 slots.
struct Attributes {
  TYPEKIND kind;
  GUID guid;
  WORD functions;
  WORD implemented;
  WORD vtableSize;
  WORD flags;
};

// Returns void because ASSERT_EQ needs it. A failure there ends this function but not the calling
// test.
void ExpectAttributes(ITypeInfo* type, const Attributes& expected) {
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(type->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->typekind, expected.kind);
  EXPECT_TRUE(IsEqualGUID(attr->guid, expected.guid));
  EXPECT_EQ(attr->cFuncs, expected.functions);
  // No variables and an alignment of 4 hold for all types checked here, so they are not part of
  // Attributes.
  EXPECT_EQ(attr->cVars, 0);
  EXPECT_EQ(attr->cImplTypes, expected.implemented);
  EXPECT_EQ(attr->cbSizeVft, expected.vtableSize);
  EXPECT_EQ(attr->wTypeFlags, expected.flags);
  EXPECT_EQ(attr->cbAlignment, 4);
  type->ReleaseTypeAttr(attr);
}

std::vector<std::string> NamesOf(ITypeInfo* type, MEMBERID memid) {
  // Room for a function's name and fifteen parameter names. The function's own name comes first,
  // and count says how many entries were filled.
  BSTR names[16] = {};
  UINT count = 0;
  EXPECT_EQ(type->GetNames(memid, names, 16, &count), S_OK);
  std::vector<std::string> taken;
  for (UINT i = 0; i < count; ++i) taken.push_back(Take(names[i]));
  return taken;
}

class DualInterfaceTest : public ::testing::Test {
 protected:
  // If an assertion fails here, GoogleTest does not run the test body, so the tests can use the
  // three members without checking them for null.
  void SetUp() override {
    ASSERT_EQ(Load(KelvaronTypeLibraryBytes(), &library_), S_OK);
    ASSERT_EQ(library_->GetTypeInfoOfGuid(kInterfaceId, dispatch_.Out()), S_OK);
    HREFTYPE href = 0;
    // Index -1 is how a dual interface's dispatch form names its other half; real base types count
    // from 0.
    ASSERT_EQ(dispatch_->GetRefTypeOfImplType(static_cast<UINT>(-1), &href), S_OK);
    ASSERT_EQ(dispatch_->GetRefTypeInfo(href, interfaceForm_.Out()), S_OK);
  }

  // The type that form derives from or implements.
  Ref<ITypeInfo> Base(ITypeInfo* form) {
    // Uses EXPECT because ASSERT cannot stand in a function that returns a value. On failure base
    // may be empty, so callers assert it before use.
    HREFTYPE href = 0;
    EXPECT_EQ(form->GetRefTypeOfImplType(0, &href), S_OK);
    Ref<ITypeInfo> base;
    EXPECT_EQ(form->GetRefTypeInfo(href, base.Out()), S_OK);
    return base;
  }

  // Declared first and so released last, after the two type infos taken from it.
  Ref<ITypeLib> library_;
  Ref<ITypeInfo> dispatch_;
  Ref<ITypeInfo> interfaceForm_;
};

// The functions of an interface form: KelvaronMethods()[first] on, count
// of them, each as declared; none after them.
void ExpectInterfaceFunctions(ITypeInfo* form, UINT first, UINT count) {
  for (UINT index = 0; index < count; ++index) {
    // Indexes in the form start at 0 whatever first is: with first 7, function 0 of the second
    // interface is compared with entry 7 of the table.
    const ExpectedMethod& method = KelvaronMethods()[first + index];
    SCOPED_TRACE(method.name);
    FUNCDESC* function = nullptr;
    ASSERT_EQ(form->GetFuncDesc(index, &function), S_OK);
    EXPECT_EQ(function->memid, method.memid);
    EXPECT_EQ(function->oVft, method.vtableOffset);
    EXPECT_EQ(function->funckind, FUNC_PUREVIRTUAL);
    EXPECT_EQ(function->invkind, INVOKE_FUNC);
    EXPECT_EQ(function->callconv, CC_STDCALL);
    EXPECT_EQ(function->wFuncFlags, 0);
    EXPECT_EQ(function->cParamsOpt, 0);
    EXPECT_EQ(function->cScodes, 0);
    // In this form the result is the HRESULT and an [out, retval] parameter stays in the list. The
    // dispatch form turns the two around.
    EXPECT_EQ(LevelsOf(function->elemdescFunc.tdesc), std::vector<VARTYPE>{VT_HRESULT});
    // Fatal, since the loop indexes the expected parameters by the reported count.
    ASSERT_EQ(function->cParams, static_cast<SHORT>(method.params.size()));
    // GetNames is expected to give the method's name and then the parameters in order, so the list
    // grows along with the loop.
    std::vector<std::string> names{method.name};
    for (SHORT p = 0; p < function->cParams; ++p) {
      SCOPED_TRACE(method.params[p].name);
      const ELEMDESC& param = function->lprgelemdescParam[p];
      EXPECT_EQ(LevelsOf(param.tdesc), method.params[p].type);
      EXPECT_EQ(param.paramdesc.wParamFlags, method.params[p].flags);
      EXPECT_EQ(param.paramdesc.pparamdescex, nullptr);
      names.push_back(method.params[p].name);
    }
    EXPECT_EQ(NamesOf(form, method.memid), names);
    BSTR help = nullptr;
    ASSERT_EQ(form->GetDocumentation(method.memid, nullptr, &help, nullptr, nullptr), S_OK);
    EXPECT_EQ(Take(help), std::string("method ") + method.name);
    form->ReleaseFuncDesc(function);
  }
  FUNCDESC* function = nullptr;
  // Asking for one function past the last shows that the form has no more than count.
  EXPECT_EQ(form->GetFuncDesc(count, &function), TYPE_E_ELEMENTNOTFOUND);
}

TEST_F(DualInterfaceTest, TheInterfaceFormHoldsTheSevenMethodsAsDeclared) {
  // Seven functions of its own but 56 bytes of table: 3 slots of IUnknown, 4 of IDispatch and 7 of
  // its own make 14, at four bytes each.
  ExpectAttributes(interfaceForm_.Get(), {TKIND_INTERFACE, kInterfaceId, 7, 1, 56, kDualFlags});
  ExpectInterfaceFunctions(interfaceForm_.Get(), 0, 7);
}

// IPrograms2's interface form derives from IPrograms's and holds its own
// three after the seven: member ids 8 to 10 at offsets 56 to 64, a table of
// 68 bytes. Its dispatch form finds all ten by name.
TEST_F(DualInterfaceTest, TheSecondInterfaceHoldsItsThreeAfterTheSeven) {
  Ref<ITypeInfo> dispatch;
  ASSERT_EQ(library_->GetTypeInfoOfGuid(kSecondInterfaceId, dispatch.Out()), S_OK);
  HREFTYPE href = 0;
  ASSERT_EQ(dispatch->GetRefTypeOfImplType(static_cast<UINT>(-1), &href), S_OK);
  Ref<ITypeInfo> form;
  ASSERT_EQ(dispatch->GetRefTypeInfo(href, form.Out()), S_OK);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(form->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->typekind, TKIND_INTERFACE);
  // Inherited functions are not counted in an interface form, but the table size includes them: 56
  // bytes of the first interface and 3 times 4 make 68.
  EXPECT_EQ(attr->cFuncs, 3);
  EXPECT_EQ(attr->cbSizeVft, 68);
  form->ReleaseTypeAttr(attr);
  ExpectInterfaceFunctions(form.Get(), 7, 3);
  for (const ExpectedMethod& method : KelvaronMethods()) {
    // Widens char by char, which is enough for method names in ASCII. The string has to outlive
    // the call, since names only points into it.
    const std::u16string name(method.name, method.name + std::string(method.name).size());
    LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
    MEMBERID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(names, 1, &id), S_OK) << method.name;
    EXPECT_EQ(id, method.memid) << method.name;
  }
}

TEST_F(DualInterfaceTest, TheInterfaceFormDerivesFromIDispatchOfTheStandardLibrary) {
  // Base takes implemented type 0, so this goes from IPrograms to IDispatch and, further down, to
  // IUnknown.
  Ref<ITypeInfo> idispatch = Base(interfaceForm_.Get());
  ASSERT_TRUE(idispatch);
  ExpectAttributes(idispatch.Get(),
                   {TKIND_INTERFACE, IID_IDispatch, 4, 1, 28, TYPEFLAG_FRESTRICTED});
  Ref<ITypeLib> standard;
  // A value that is not expected, so an index left unwritten would show up.
  UINT index = 99;
  ASSERT_EQ(idispatch->GetContainingTypeLib(standard.Out(), &index), S_OK);
  // After IUnknown and GUID, as the compiled standard library holds them.
  EXPECT_EQ(index, 2u);
  TLIBATTR* attr = nullptr;
  ASSERT_EQ(standard->GetLibAttr(&attr), S_OK);
  EXPECT_TRUE(IsEqualGUID(attr->guid, kStandardLibraryId));
  EXPECT_EQ(attr->wMajorVerNum, 2);
  EXPECT_EQ(attr->wMinorVerNum, 0);
  standard->ReleaseTLibAttr(attr);

  Ref<ITypeInfo> iunknown = Base(idispatch.Get());
  ASSERT_TRUE(iunknown);
  // The chain ends here: IUnknown implements nothing, and its three functions fill the 12 bytes.
  ExpectAttributes(iunknown.Get(), {TKIND_INTERFACE, IID_IUnknown, 3, 0, 12, TYPEFLAG_FHIDDEN});
}

TEST_F(DualInterfaceTest, TheDispatchFormListsInheritedFunctionsFirst) {
  // Fourteen functions, seven inherited and seven own, but a table size of 28: only the 7 slots of
  // IDispatch are counted, not the 14 the functions' offsets reach.
  ExpectAttributes(dispatch_.Get(), {TKIND_DISPATCH, kInterfaceId, 14, 1, 28, kDualFlags});
  struct Inherited {
    const char* name;
    MEMBERID memid;
    VARTYPE result;
    SHORT params;
  };
  // The ids of inherited functions carry the level in the upper half and the position in the
  // lower: 0x6000 for IUnknown, 0x6001 for IDispatch, so Invoke, the fourth of IDispatch, is
  // 0x60010003. An HRESULT result shows as VT_VOID, while AddRef and Release keep VT_UI4.
  const Inherited inherited[] = {
      {"QueryInterface", 0x60000000, VT_VOID, 2}, {"AddRef", 0x60000001, VT_UI4, 0},
      {"Release", 0x60000002, VT_UI4, 0},         {"GetTypeInfoCount", 0x60010000, VT_VOID, 1},
      {"GetTypeInfo", 0x60010001, VT_VOID, 3},    {"GetIDsOfNames", 0x60010002, VT_VOID, 5},
      {"Invoke", 0x60010003, VT_VOID, 8},
  };
  for (UINT index = 0; index < 7; ++index) {
    const Inherited& expected = inherited[index];
    SCOPED_TRACE(expected.name);
    FUNCDESC* function = nullptr;
    ASSERT_EQ(dispatch_->GetFuncDesc(index, &function), S_OK);
    EXPECT_EQ(function->memid, expected.memid);
    EXPECT_EQ(function->funckind, FUNC_DISPATCH);
    EXPECT_EQ(function->invkind, INVOKE_FUNC);
    EXPECT_EQ(function->callconv, CC_STDCALL);
    // Four bytes for each slot, so Invoke at index 6 lies at 24 and the first own method follows
    // at 28.
    EXPECT_EQ(function->oVft, static_cast<SHORT>(index * 4));
    EXPECT_EQ(function->wFuncFlags, FUNCFLAG_FRESTRICTED);
    EXPECT_EQ(LevelsOf(function->elemdescFunc.tdesc), std::vector<VARTYPE>{expected.result});
    EXPECT_EQ(function->cParams, expected.params);
    EXPECT_EQ(NamesOf(dispatch_.Get(), expected.memid).front(), expected.name);
    dispatch_->ReleaseFuncDesc(function);
  }
}

TEST_F(DualInterfaceTest, TheDispatchFormReturnsTheRetvalAndDropsItsParameter) {
  for (UINT index = 0; index < 7; ++index) {
    const ExpectedMethod& method = KelvaronMethods()[index];
    SCOPED_TRACE(method.name);
    FUNCDESC* function = nullptr;
    // The seven inherited functions come first, so own method 0 is function 7.
    ASSERT_EQ(dispatch_->GetFuncDesc(7 + index, &function), S_OK);
    EXPECT_EQ(function->memid, method.memid);
    EXPECT_EQ(function->funckind, FUNC_DISPATCH);
    EXPECT_EQ(function->invkind, INVOKE_FUNC);
    EXPECT_EQ(function->callconv, CC_STDCALL);
    EXPECT_EQ(function->oVft, method.vtableOffset);
    EXPECT_EQ(function->wFuncFlags, 0);
    // The declared parameters but the [out, retval] one, whose pointed-at
    // type becomes the result; without one the result is VT_VOID.
    auto params = method.params;
    std::vector<VARTYPE> result{VT_VOID};
    // Looks at the last parameter alone, where a retval has to stand, and checks for an empty list
    // first because back() needs an element.
    if (!params.empty() && (params.back().flags & PARAMFLAG_FRETVAL) != 0) {
      // Drops the outer pointer level: a retval of VT_PTR to VT_BSTR gives the result VT_BSTR. The
      // parameter then leaves the list, so neither its type nor its name is expected below.
      result.assign(params.back().type.begin() + 1, params.back().type.end());
      params.pop_back();
    }
    EXPECT_EQ(LevelsOf(function->elemdescFunc.tdesc), result);
    ASSERT_EQ(function->cParams, static_cast<SHORT>(params.size()));
    std::vector<std::string> names{method.name};
    for (SHORT p = 0; p < function->cParams; ++p) {
      EXPECT_EQ(LevelsOf(function->lprgelemdescParam[p].tdesc), params[p].type);
      EXPECT_EQ(function->lprgelemdescParam[p].paramdesc.wParamFlags, params[p].flags);
      names.push_back(params[p].name);
    }
    EXPECT_EQ(NamesOf(dispatch_.Get(), method.memid), names);
    dispatch_->ReleaseFuncDesc(function);
  }
  FUNCDESC* function = nullptr;
  EXPECT_EQ(dispatch_->GetFuncDesc(14, &function), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(function, nullptr);
}

TEST_F(DualInterfaceTest, TheDispatchFormImplementsIDispatch) {
  // Index 0 is the same IDispatch that the interface form derives from, with the same attributes.
  Ref<ITypeInfo> base = Base(dispatch_.Get());
  ASSERT_TRUE(base);
  ExpectAttributes(base.Get(), {TKIND_INTERFACE, IID_IDispatch, 4, 1, 28, TYPEFLAG_FRESTRICTED});
  INT flags = 99;
  ASSERT_EQ(dispatch_->GetImplTypeFlags(0, &flags), S_OK);
  EXPECT_EQ(flags, 0);
}

TEST_F(DualInterfaceTest, KindFlagsAndTheWayBackAsTheSecondVersionTells) {
  struct Case {
    ITypeInfo* form;
    TYPEKIND kind;
    HRESULT dualForm;
  };
  // Index -1 leads from the dispatch form to the interface form but not back, hence the two
  // different results.
  for (const Case& c : {Case{dispatch_.Get(), TKIND_DISPATCH, S_OK},
                        Case{interfaceForm_.Get(), TKIND_INTERFACE, TYPE_E_ELEMENTNOTFOUND}}) {
    SCOPED_TRACE(c.kind);
    Ref<ITypeInfo2> second;
    ASSERT_EQ(c.form->QueryInterface(IID_ITypeInfo2, reinterpret_cast<void**>(second.Out())), S_OK);
    TYPEKIND kind;
    ASSERT_EQ(second->GetTypeKind(&kind), S_OK);
    EXPECT_EQ(kind, c.kind);
    ULONG flags = 0;
    ASSERT_EQ(second->GetTypeFlags(&flags), S_OK);
    EXPECT_EQ(flags, kDualFlags);
    HREFTYPE href = 0;
    EXPECT_EQ(c.form->GetRefTypeOfImplType(static_cast<UINT>(-1), &href), c.dualForm);
    Ref<ITypeLib> container;
    UINT index = 99;
    ASSERT_EQ(c.form->GetContainingTypeLib(container.Out(), &index), S_OK);
    // The very same library object, not an equal one. Both forms also report index 1, as they are
    // one type in the library.
    EXPECT_EQ(container.Get(), library_.Get());
    EXPECT_EQ(index, 1u);
  }
}

TEST_F(DualInterfaceTest, FunctionIndexOfMemberIdInEachForm) {
  struct Case {
    ITypeInfo* form;
    MEMBERID memid;
    INVOKEKIND invkind;
    HRESULT result;
    UINT index;
  };
  // Id 1 is function 7 in the dispatch form and 0 in the interface form, which does not search its
  // bases and so does not find Invoke. Id 4 exists, but as a method, so asking for a property get
  // fails. Id 8 belongs to the second interface.
  const Case cases[] = {
      {dispatch_.Get(), 1, INVOKE_FUNC, S_OK, 7},
      {dispatch_.Get(), 7, INVOKE_FUNC, S_OK, 13},
      {dispatch_.Get(), 0x60010003, INVOKE_FUNC, S_OK, 6},
      {dispatch_.Get(), 4, INVOKE_PROPERTYGET, TYPE_E_ELEMENTNOTFOUND, 0},
      {dispatch_.Get(), 8, INVOKE_FUNC, TYPE_E_ELEMENTNOTFOUND, 0},
      {interfaceForm_.Get(), 1, INVOKE_FUNC, S_OK, 0},
      {interfaceForm_.Get(), 7, INVOKE_FUNC, S_OK, 6},
      {interfaceForm_.Get(), 0x60010003, INVOKE_FUNC, TYPE_E_ELEMENTNOTFOUND, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memid);
    Ref<ITypeInfo2> second;
    ASSERT_EQ(c.form->QueryInterface(IID_ITypeInfo2, reinterpret_cast<void**>(second.Out())), S_OK);
    UINT index = 99;
    EXPECT_EQ(second->GetFuncIndexOfMemId(c.memid, c.invkind, &index), c.result);
    // On failure the index is not looked at, so the zeros in those rows stand for nothing.
    if (c.result == S_OK) {
      EXPECT_EQ(index, c.index);
    }
  }
}

// Invoke has tests of its own, in tests/invoke_posix.
TEST_F(DualInterfaceTest, NoVariablesAndNoTypeCompYet) {
  // Set to something other than null, so the check shows that the failing call clears it; the same
  // goes for comp.
  VARDESC* variable = reinterpret_cast<VARDESC*>(1);
  EXPECT_EQ(dispatch_->GetVarDesc(0, &variable), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(variable, nullptr);
  ITypeComp* comp = reinterpret_cast<ITypeComp*>(1);
  EXPECT_EQ(dispatch_->GetTypeComp(&comp), E_NOTIMPL);
  EXPECT_EQ(comp, nullptr);
}

}  // namespace
}  // namespace kelvaron::platform
