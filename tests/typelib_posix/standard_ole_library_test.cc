// The runtime's own IUnknown and IDispatch, which stand for the imported
// standard OLE library, against that library as widl compiles it from our
// resources/stdole.idl: the same members, ids, flags, method-table offsets
// and types.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/automation/automation.h"
#include "platform/constants.h"
#include "tests/support/test_ids.h"
#include "tests/typelib_posix/kelvaron_methods.h"
#include "tests/typelib_posix/typelib_test_support.h"

namespace kelvaron::platform {
namespace {

using runtime::test_support::KelvaronTypeLibraryBytes;
using runtime::test_support::LevelsOf;
using runtime::test_support::Load;
using runtime::test_support::Ref;
using runtime::test_support::StandardOleTypeLibraryBytes;
using runtime::test_support::Take;

// This must equal the id that the compiled Kelvaron library gives the interface; otherwise
// GetTypeInfoOfGuid finds nothing and the comparison stops before it starts.
constexpr GUID kInterfaceId = test_ids::ProgramsInterfaceId<GUID>();

// Writes the VARTYPE number of each level with a dot after it, so that neighbouring numbers cannot
// run together: the levels VT_PTR and VT_UNKNOWN give "26.13.".
void Levels(std::ostringstream& out, const TYPEDESC& type) {
  for (VARTYPE vt : LevelsOf(type)) out << vt << '.';
}

// Everything a type and its library report, one line each.
std::string Describe(ITypeInfo* type) {
  std::ostringstream out;
  // The index goes into the type line below, so two descriptions are equal only when the types
  // also stand at the same position in their libraries.
  Ref<ITypeLib> library;
  UINT index = 0;
  EXPECT_EQ(type->GetContainingTypeLib(library.Out(), &index), S_OK);
  TLIBATTR* lib = nullptr;
  EXPECT_EQ(library->GetLibAttr(&lib), S_OK);
  BSTR name = nullptr;
  EXPECT_EQ(library->GetDocumentation(-1, &name, nullptr, nullptr, nullptr), S_OK);
  out << "library " << Take(name) << " " << lib->guid.Data1 << " " << lib->wMajorVerNum << "."
      << lib->wMinorVerNum << " lcid " << lib->lcid << " sys " << lib->syskind << "\n";
  // The attributes go back only after the line above has read its fields through them.
  library->ReleaseTLibAttr(lib);

  TYPEATTR* attr = nullptr;
  EXPECT_EQ(type->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(type->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
  out << "type " << index << " " << Take(name) << " " << attr->guid.Data1 << " kind "
      << attr->typekind << " flags " << attr->wTypeFlags << " vtable " << attr->cbSizeVft
      << " implements " << attr->cImplTypes << " align " << attr->cbAlignment << " size "
      << attr->cbSizeInstance << " version " << attr->wMajorVerNum << "." << attr->wMinorVerNum
      << "\n";
  // The type's attributes stay held until this loop ends, because its bound reads them on each
  // pass.
  for (UINT i = 0; i < attr->cFuncs; ++i) {
    FUNCDESC* function = nullptr;
    EXPECT_EQ(type->GetFuncDesc(i, &function), S_OK);
    // GetNames puts the function's own name first and the parameters' names after it, so parameter
    // p is names[p + 1]. With a count of 3, parameters 0 and 1 have names and parameter 2 is
    // written as "?".
    BSTR names[16] = {};
    UINT count = 0;
    EXPECT_EQ(type->GetNames(function->memid, names, 16, &count), S_OK);
    out << std::hex << function->memid << std::dec << " " << Take(names[0]) << " kinds "
        << function->funckind << function->invkind << function->callconv << " at " << function->oVft
        << " flags " << function->wFuncFlags << " optional " << function->cParamsOpt << " gives ";
    Levels(out, function->elemdescFunc.tdesc);
    for (SHORT p = 0; p < function->cParams; ++p) {
      out << " " << (p + 1u < count ? Take(names[p + 1]) : "?") << ":";
      Levels(out, function->lprgelemdescParam[p].tdesc);
      out << function->lprgelemdescParam[p].paramdesc.wParamFlags;
    }
    out << "\n";
    type->ReleaseFuncDesc(function);
  }
  type->ReleaseTypeAttr(attr);
  return out.str();
}

// Follows the first implemented type, which for an interface is its base. The checks are EXPECT
// because gtest's ASSERT macros need a function that returns void; after a failure the reference
// may be empty, so callers test it before use.
Ref<ITypeInfo> BaseOf(ITypeInfo* type) {
  HREFTYPE href = 0;
  EXPECT_EQ(type->GetRefTypeOfImplType(0, &href), S_OK);
  Ref<ITypeInfo> base;
  EXPECT_EQ(type->GetRefTypeInfo(href, base.Out()), S_OK);
  return base;
}

TEST(StandardOleLibraryTest, BuiltInTypesMatchTheCompiledStandardLibrary) {
  Ref<ITypeLib> compiled;
  ASSERT_EQ(Load(StandardOleTypeLibraryBytes(), &compiled), S_OK);
  Ref<ITypeLib> kelvaron;
  ASSERT_EQ(Load(KelvaronTypeLibraryBytes(), &kelvaron), S_OK);
  Ref<ITypeInfo> dispatch;
  ASSERT_EQ(kelvaron->GetTypeInfoOfGuid(kInterfaceId, dispatch.Out()), S_OK);

  // The built-in types are reached only through references: from the project's interface to its
  // base IDispatch, and from there to IUnknown.
  Ref<ITypeInfo> builtInDispatch = BaseOf(dispatch.Get());
  ASSERT_TRUE(builtInDispatch);
  Ref<ITypeInfo> builtInUnknown = BaseOf(builtInDispatch.Get());
  ASSERT_TRUE(builtInUnknown);

  // The pointers are borrowed; the two references above own the types and outlive the loop.
  struct Case {
    const IID* iid;
    ITypeInfo* builtIn;
  };
  for (const Case& c :
       {Case{&IID_IDispatch, builtInDispatch.Get()}, Case{&IID_IUnknown, builtInUnknown.Get()}}) {
    Ref<ITypeInfo> fromFile;
    ASSERT_EQ(compiled->GetTypeInfoOfGuid(*c.iid, fromFile.Out()), S_OK);
    EXPECT_EQ(Describe(c.builtIn), Describe(fromFile.Get()));
  }
}

// Describe prints how many types a type implements but not which, so the base itself is checked
// here, by its whole GUID.
TEST(StandardOleLibraryTest, TheCompiledLibraryDerivesIDispatchFromIUnknown) {
  Ref<ITypeLib> compiled;
  ASSERT_EQ(Load(StandardOleTypeLibraryBytes(), &compiled), S_OK);
  Ref<ITypeInfo> dispatch;
  ASSERT_EQ(compiled->GetTypeInfoOfGuid(IID_IDispatch, dispatch.Out()), S_OK);
  Ref<ITypeInfo> unknown = BaseOf(dispatch.Get());
  ASSERT_TRUE(unknown);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(unknown->GetTypeAttr(&attr), S_OK);
  EXPECT_TRUE(IsEqualGUID(attr->guid, IID_IUnknown));
  unknown->ReleaseTypeAttr(attr);
}

}  // namespace
}  // namespace kelvaron::platform
