// The project's type library as the runtime reads it: the library's own
// attributes and documentation, its two types, and the class Programs.
#include <gtest/gtest.h>

#include "platform/automation/automation.h"
#include "platform/constants.h"
#include "tests/support/test_ids.h"
#include "tests/typelib_posix/typelib_test_support.h"

namespace kelvaron::platform {
namespace {

using runtime::test_support::KelvaronTypeLibraryBytes;
using runtime::test_support::Load;
using runtime::test_support::Ref;
using runtime::test_support::Take;

constexpr GUID kLibraryId = test_ids::LibraryId<GUID>();
constexpr GUID kInterfaceId = test_ids::ProgramsInterfaceId<GUID>();
constexpr GUID kSecondInterfaceId = test_ids::Programs2InterfaceId<GUID>();
constexpr GUID kClassId = test_ids::ProgramsClassId<GUID>();

class LibraryAttributesTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests may use library_ without a
  // null check.
  void SetUp() override { ASSERT_EQ(Load(KelvaronTypeLibraryBytes(), &library_), S_OK); }
  Ref<ITypeLib> library_;
};

TEST_F(LibraryAttributesTest, IdentityVersionAndTarget) {
  TLIBATTR* attr = nullptr;
  ASSERT_EQ(library_->GetLibAttr(&attr), S_OK);
  EXPECT_TRUE(IsEqualGUID(attr->guid, kLibraryId));
  EXPECT_EQ(attr->wMajorVerNum, 1);
  EXPECT_EQ(attr->wMinorVerNum, 1);
  EXPECT_EQ(attr->lcid, 0u);
  EXPECT_EQ(attr->syskind, SYS_WIN32);
  EXPECT_EQ(attr->wLibFlags, 0);
  // The attributes are the library's to free, so they go back through the object that gave them,
  // and attr must not be read afterwards.
  library_->ReleaseTLibAttr(attr);
}

TEST_F(LibraryAttributesTest, DocumentationOfTheLibraryAndOfEachType) {
  struct Case {
    INT index;
    const char* name;
    const char* help;
  };
  // Index -1 stands for the library and 0 to 2 for its types in order. The order matters: other
  // tests here rely on the class being at 0 and IPrograms at 1.
  const Case cases[] = {
      {-1, "KELVARONLib", "Kelvaron 1.1 Type Library"},
      {0, "Programs", "Programs Class"},
      {1, "IPrograms", "IPrograms Interface"},
      {2, "IPrograms2", "IPrograms2 Interface"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    BSTR name = nullptr, help = nullptr, file = nullptr;
    // Starts at a value that is not expected, so the zero checked below must have been written by
    // the call.
    DWORD context = 99;
    ASSERT_EQ(library_->GetDocumentation(c.index, &name, &help, &context, &file), S_OK);
    EXPECT_EQ(Take(name), c.name);
    EXPECT_EQ(Take(help), c.help);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(context, 0u);
  }
  // Three types take the indexes 0 to 2, so 3 is the first index past the end.
  BSTR name = nullptr;
  EXPECT_EQ(library_->GetDocumentation(3, &name, nullptr, nullptr, nullptr),
            TYPE_E_ELEMENTNOTFOUND);
  // Every out parameter may be left out.
  EXPECT_EQ(library_->GetDocumentation(-1, nullptr, nullptr, nullptr, nullptr), S_OK);
}

TEST_F(LibraryAttributesTest, ThreeTypesTheClassFirst) {
  ASSERT_EQ(library_->GetTypeInfoCount(), 3u);
  TYPEKIND kind;
  ASSERT_EQ(library_->GetTypeInfoType(0, &kind), S_OK);
  EXPECT_EQ(kind, TKIND_COCLASS);
  // Both interfaces are to be reported in their dispatch form, not as TKIND_INTERFACE.
  for (UINT index : {1u, 2u}) {
    ASSERT_EQ(library_->GetTypeInfoType(index, &kind), S_OK);
    EXPECT_EQ(kind, TKIND_DISPATCH);
  }
  EXPECT_EQ(library_->GetTypeInfoType(3, &kind), TYPE_E_ELEMENTNOTFOUND);
  Ref<ITypeInfo> type;
  EXPECT_EQ(library_->GetTypeInfo(3, type.Out()), TYPE_E_ELEMENTNOTFOUND);
  // A failed lookup must leave no type behind in the out parameter.
  EXPECT_EQ(type.Get(), nullptr);
}

TEST_F(LibraryAttributesTest, TypesFoundByGuidAreTheTypesAtTheirIndex) {
  struct Case {
    GUID guid;
    UINT index;
  };
  // Goes there and back: from the GUID to the type, then from the type to its library and index.
  // For example, kInterfaceId must lead to a type that reports index 1.
  for (const Case& c : {Case{kClassId, 0}, Case{kInterfaceId, 1}, Case{kSecondInterfaceId, 2}}) {
    Ref<ITypeInfo> type;
    ASSERT_EQ(library_->GetTypeInfoOfGuid(c.guid, type.Out()), S_OK);
    Ref<ITypeLib> container;
    UINT index = 99;
    ASSERT_EQ(type->GetContainingTypeLib(container.Out(), &index), S_OK);
    // Compares the pointers, so a second library object with equal content would not pass.
    EXPECT_EQ(container.Get(), library_.Get());
    EXPECT_EQ(index, c.index);
  }
  Ref<ITypeInfo> type;
  // The library's own GUID is known to the library but belongs to no type, so the lookup by type
  // must not match it.
  EXPECT_EQ(library_->GetTypeInfoOfGuid(kLibraryId, type.Out()), TYPE_E_ELEMENTNOTFOUND);
}

TEST_F(LibraryAttributesTest, TheClassCanBeCreatedAndDefaultsToIPrograms2) {
  Ref<ITypeInfo> coclass;
  ASSERT_EQ(library_->GetTypeInfo(0, coclass.Out()), S_OK);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(coclass->GetTypeAttr(&attr), S_OK);
  EXPECT_TRUE(IsEqualGUID(attr->guid, kClassId));
  EXPECT_EQ(attr->typekind, TKIND_COCLASS);
  // Compared for equality, not tested as a bit, so any further flag on the class fails here as
  // well.
  EXPECT_EQ(attr->wTypeFlags, TYPEFLAG_FCANCREATE);
  EXPECT_EQ(attr->wMajorVerNum, 0);
  EXPECT_EQ(attr->wMinorVerNum, 0);
  EXPECT_EQ(attr->cFuncs, 0);
  EXPECT_EQ(attr->cVars, 0);
  EXPECT_EQ(attr->cImplTypes, 2);
  EXPECT_EQ(attr->memidConstructor, MEMBERID_NIL);
  EXPECT_EQ(attr->memidDestructor, MEMBERID_NIL);
  EXPECT_EQ(attr->lpstrSchema, nullptr);
  EXPECT_EQ(attr->tdescAlias.vt, VT_EMPTY);
  // Given back before the loop below uses the same variable for the attributes of the interfaces.
  coclass->ReleaseTypeAttr(attr);

  // IPrograms2 the default, IPrograms the second; each named by its
  // interface's dispatch form, as the library hands it out.
  const struct {
    UINT index;
    INT flags;
    GUID guid;
  } implementedCases[] = {{0, IMPLTYPEFLAG_FDEFAULT, kSecondInterfaceId}, {1, 0, kInterfaceId}};
  for (const auto& c : implementedCases) {
    SCOPED_TRACE(c.index);
    // Starts at -1 because 0 is the expected answer for IPrograms, and an unwritten value would
    // otherwise pass there.
    INT flags = -1;
    ASSERT_EQ(coclass->GetImplTypeFlags(c.index, &flags), S_OK);
    EXPECT_EQ(flags, c.flags);
    HREFTYPE href = 0;
    // An implemented type is reached in two steps: its index gives a reference handle, and the
    // same type info turns that handle into the type.
    ASSERT_EQ(coclass->GetRefTypeOfImplType(c.index, &href), S_OK);
    Ref<ITypeInfo> implemented;
    ASSERT_EQ(coclass->GetRefTypeInfo(href, implemented.Out()), S_OK);
    ASSERT_EQ(implemented->GetTypeAttr(&attr), S_OK);
    EXPECT_TRUE(IsEqualGUID(attr->guid, c.guid));
    EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
    implemented->ReleaseTypeAttr(attr);
  }
  INT flags = 0;
  // The class implements two interfaces, so 2 is the first index past the end.
  EXPECT_EQ(coclass->GetImplTypeFlags(2, &flags), TYPE_E_ELEMENTNOTFOUND);
  HREFTYPE href = 0;
  // Index -1 asks a dispatch type for its interface form. A class has no such form, so it is an
  // error here.
  EXPECT_EQ(coclass->GetRefTypeOfImplType(static_cast<UINT>(-1), &href), TYPE_E_ELEMENTNOTFOUND);
}

TEST_F(LibraryAttributesTest, NotImplementedPartsSayNotImplemented) {
  // Non-null at first, so the null check shows that the refusing call still clears its out
  // parameter.
  ITypeComp* comp = reinterpret_cast<ITypeComp*>(1);
  EXPECT_EQ(library_->GetTypeComp(&comp), E_NOTIMPL);
  EXPECT_EQ(comp, nullptr);
  // A writable array, since the name parameter is not const and a literal could not be passed for
  // it.
  OLECHAR name[] = u"IPrograms";
  BOOL found = 1;
  EXPECT_EQ(library_->IsName(name, 0, &found), E_NOTIMPL);
  USHORT count = 1;
  EXPECT_EQ(library_->FindName(name, 0, nullptr, nullptr, &count), E_NOTIMPL);
}

}  // namespace
}  // namespace kelvaron::platform
