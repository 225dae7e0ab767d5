// Names and documentation of IPrograms' members: late binding's lookup of
// ids by name (case aside), the names of a member and its parameters, and
// the help strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

constexpr GUID kInterfaceId = test_ids::ProgramsInterfaceId<GUID>();

// The two type infos that describe IPrograms. They differ in what they list: the dispatch form
// knows Invoke, and the interface form knows the [out, retval] parameter.
enum class Form { kDispatch, kInterface };

class NamesTest : public ::testing::Test {
 protected:
  // Finds the dispatch form by GUID, then follows it to the interface form, so each test has both
  // at hand.
  void SetUp() override {
    ASSERT_EQ(Load(KelvaronTypeLibraryBytes(), &library_), S_OK);
    ASSERT_EQ(library_->GetTypeInfoOfGuid(kInterfaceId, dispatch_.Out()), S_OK);
    HREFTYPE href = 0;
    // Index -1 is the special one that leads from the dispatch form of a dual interface to its
    // interface form.
    ASSERT_EQ(dispatch_->GetRefTypeOfImplType(static_cast<UINT>(-1), &href), S_OK);
    ASSERT_EQ(dispatch_->GetRefTypeInfo(href, interfaceForm_.Out()), S_OK);
  }
  // The fixture keeps the reference; callers get a plain pointer and must not release it.
  ITypeInfo* FormOf(Form form) {
    return form == Form::kDispatch ? dispatch_.Get() : interfaceForm_.Get();
  }

  Ref<ITypeLib> library_;
  Ref<ITypeInfo> dispatch_;
  Ref<ITypeInfo> interfaceForm_;
};

TEST_F(NamesTest, IdsOfNamesWithoutRegardToCase) {
  struct Case {
    Form form;
    std::vector<std::u16string> names;
    HRESULT result;
    std::vector<MEMBERID> ids;
  };
  // The first name is a member and the rest are its parameters, whose ids are their positions from
  // 0. So {getitemkelvaron, FLAGS, index} gives {2, 1, 0}: member 2, then the second and the first
  // parameter, in the order asked. When the member is unknown, its parameters are unknown too,
  // even with a name such as Index.
  const Case cases[] = {
      {Form::kDispatch, {u"setinteraction"}, S_OK, {7}},
      {Form::kDispatch, {u"GETITEMMEMAVAIL"}, S_OK, {5}},
      {Form::kDispatch, {u"GetName", u"Index"}, S_OK, {4, 0}},
      {Form::kDispatch, {u"getitemkelvaron", u"FLAGS", u"index"}, S_OK, {2, 1, 0}},
      // The dispatch form has no [out, retval] parameter; the interface form has.
      {Form::kDispatch, {u"GetName", u"Name"}, DISP_E_UNKNOWNNAME, {4, DISPID_UNKNOWN}},
      {Form::kInterface, {u"GetName", u"name"}, S_OK, {4, 1}},
      {Form::kDispatch, {u"Invoke"}, S_OK, {0x60010003}},
      {Form::kInterface, {u"Invoke"}, DISP_E_UNKNOWNNAME, {DISPID_UNKNOWN}},
      {Form::kDispatch,
       {u"NoSuchMethod", u"Index"},
       DISP_E_UNKNOWNNAME,
       {DISPID_UNKNOWN, DISPID_UNKNOWN}},
      {Form::kDispatch, {u"GetNam"}, DISP_E_UNKNOWNNAME, {DISPID_UNKNOWN}},
      {Form::kDispatch, {u"GetNameX"}, DISP_E_UNKNOWNNAME, {DISPID_UNKNOWN}},
      {Form::kDispatch, {u"Refresh", u""}, DISP_E_UNKNOWNNAME, {3, DISPID_UNKNOWN}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    // A copy, because GetIDsOfNames takes pointers to writable text and the cases are const. The
    // pointers in names lead into texts, which must stay unchanged until the call is done.
    std::vector<std::u16string> texts = c.names;
    std::vector<LPOLESTR> names;
    names.reserve(texts.size());
    for (std::u16string& text : texts) names.push_back(text.data());
    // Filled with a value no case expects, so an id that the call leaves unwritten is noticed.
    std::vector<MEMBERID> ids(names.size(), 12345);
    EXPECT_EQ(
        FormOf(c.form)->GetIDsOfNames(names.data(), static_cast<UINT>(names.size()), ids.data()),
        c.result);
    // Checked after failures as well: a name that was found keeps its id beside the unknown ones,
    // as in {4, DISPID_UNKNOWN}.
    EXPECT_EQ(ids, c.ids);
  }
}

TEST_F(NamesTest, IdsOfNamesRefusesMissingArgumentsAndNegativeCounts) {
  OLECHAR text[] = u"Refresh";
  LPOLESTR name = text;
  MEMBERID id = 0;
  EXPECT_EQ(dispatch_->GetIDsOfNames(nullptr, 1, &id), E_INVALIDARG);
  EXPECT_EQ(dispatch_->GetIDsOfNames(&name, 1, nullptr), E_INVALIDARG);
  EXPECT_EQ(dispatch_->GetIDsOfNames(&name, 0, &id), E_INVALIDARG);
  // A count past the signed range is refused before an id is written.
  for (const UINT count : {0x80000000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(count);
    // Set again on each pass, so the check below shows that this very call wrote nothing. As
    // signed 32-bit numbers the two counts are -2147483648 and -1.
    id = 7;
    EXPECT_EQ(dispatch_->GetIDsOfNames(&name, count, &id), E_INVALIDARG);
    EXPECT_EQ(id, 7);
  }
}

TEST_F(NamesTest, NamesStopAtTheRoomGiven) {
  struct Case {
    UINT room;
    std::vector<std::string> names;
  };
  // Member 2 has four names, its own and those of three parameters. Less room cuts the list short
  // without an error, and room for nine still gives four.
  const Case cases[] = {
      {0, {}},
      {1, {"GetItemKelvaron"}},
      {2, {"GetItemKelvaron", "Index"}},
      {9, {"GetItemKelvaron", "Index", "Flags", "Usage"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    BSTR names[9] = {};
    UINT count = 99;
    ASSERT_EQ(interfaceForm_->GetNames(2, names, c.room, &count), S_OK);
    // Must stop the test on a mismatch, because the loop below uses count to index c.names.
    ASSERT_EQ(count, c.names.size());
    for (UINT i = 0; i < count; ++i) EXPECT_EQ(Take(names[i]), c.names[i]);
  }
  BSTR names[4] = {};
  UINT count = 99;
  // IPrograms has no member 8. The count must come back as 0, not keep its 99, so that a caller
  // reads no names.
  EXPECT_EQ(interfaceForm_->GetNames(8, names, 4, &count), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(interfaceForm_->GetNames(2, nullptr, 4, &count), E_INVALIDARG);
}

TEST_F(NamesTest, DocumentationOfTheTypeAndOfItsMembers) {
  struct Case {
    Form form;
    MEMBERID memid;
    HRESULT result;
    const char* name;
    const char* help;
  };
  // MEMBERID_NIL asks for the type itself, and both forms give the same answer. Member 8 is the
  // failing case.
  const Case cases[] = {
      {Form::kDispatch, MEMBERID_NIL, S_OK, "IPrograms", "IPrograms Interface"},
      {Form::kInterface, MEMBERID_NIL, S_OK, "IPrograms", "IPrograms Interface"},
      {Form::kDispatch, 1, S_OK, "GetNumberOfItems", "method GetNumberOfItems"},
      {Form::kInterface, 6, S_OK, "TerminateProgram", "method TerminateProgram"},
      {Form::kDispatch, 0x60000001, S_OK, "AddRef", "(null)"},
      {Form::kDispatch, 8, TYPE_E_ELEMENTNOTFOUND, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memid);
    BSTR name = nullptr, help = nullptr, file = nullptr;
    DWORD context = 99;
    ASSERT_EQ(FormOf(c.form)->GetDocumentation(c.memid, &name, &help, &context, &file), c.result);
    // The empty strings of the failing case are never compared; only its result counts.
    if (c.result != S_OK) continue;
    EXPECT_EQ(Take(name), c.name);
    EXPECT_EQ(Take(help), c.help);
    EXPECT_EQ(context, 0u);
    EXPECT_EQ(file, nullptr);
  }
}

TEST_F(NamesTest, SecondDocumentationGivesTheHelpStringAndItsContext) {
  Ref<ITypeInfo2> second;
  // ITypeInfo2 is asked for on the same object, so its answers describe the dispatch form.
  ASSERT_EQ(dispatch_->QueryInterface(IID_ITypeInfo2, reinterpret_cast<void**>(second.Out())),
            S_OK);
  BSTR help = nullptr, dll = nullptr;
  DWORD context = 99;
  // Member 3 is Refresh, the id that the lookup by name also gives.
  ASSERT_EQ(second->GetDocumentation2(3, 0, &help, &context, &dll), S_OK);
  EXPECT_EQ(Take(help), "method Refresh");
  EXPECT_EQ(context, 0u);
  EXPECT_EQ(dll, nullptr);
  EXPECT_EQ(second->GetDocumentation2(99, 0, &help, &context, &dll), TYPE_E_ELEMENTNOTFOUND);
}

}  // namespace
}  // namespace kelvaron::platform
