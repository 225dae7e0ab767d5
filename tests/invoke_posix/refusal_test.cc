// Calls that Invoke refuses before it calls anything: members that are not
// there or that the flags do not reach, wrong numbers of arguments, named
// arguments, missing parameters, and functions of a shape it cannot call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/automation_results.h"
#include "tests/invoke_posix/call_arguments.h"
#include "tests/invoke_posix/invoke_harness.h"
#include "tests/invoke_posix/programs_double.h"

namespace kelvaron::platform {
namespace {

using invoke_test::Arg;
using invoke_test::CallArguments;
using invoke_test::Form;
using invoke_test::I4;
using invoke_test::kUntouched;
using invoke_test::Outcome;
using invoke_test::ProgramsDouble;
using invoke_test::ProgramsTypes;
using invoke_test::Str;

// Every TEST_P of this fixture runs twice, for the two forms in the instantiation below, so a case
// added to a table is checked against both type descriptions.
class InvokeRefusalTest : public ::testing::TestWithParam<Form> {
 protected:
  ProgramsTypes types_;
};

TEST_P(InvokeRefusalTest, MembersThatAreNotThereAndTheInheritedOnes) {
  // Scripts may not call IUnknown's and IDispatch's functions this way.
  const MEMBERID members[] = {8,          0,          -1,         0x60000000, 0x60000001,
                              0x60000002, 0x60010000, 0x60010001, 0x60010002, 0x60010003};
  // The interface's own methods are members 1 to 7, so 8 tries the first number past them.
  for (MEMBERID memid : members) {
    SCOPED_TRACE(memid);
    CallArguments args{};
    Outcome outcome = Call(types_.Form(GetParam()), memid, kDispatchMethod, args);
    EXPECT_EQ(outcome.hr, DISP_E_MEMBERNOTFOUND);
    EXPECT_TRUE(outcome.calls.empty());
    EXPECT_EQ(outcome.result, "empty");
  }
}

TEST_P(InvokeRefusalTest, OnlyFlagsWithDispatchMethodReachAMethod) {
  struct Case {
    WORD flags;
    bool reaches;
  };
  const Case cases[] = {
      {kDispatchMethod, true},
      {kDispatchMethod | kDispatchPropertyget, true},
      {kDispatchMethod | kDispatchPropertyput, true},
      {kDispatchPropertyget, false},
      {kDispatchPropertyput, false},
      {kDispatchPropertyputref, false},
      {kDispatchPropertyget | kDispatchPropertyput, false},
      {0, false},
      {0x10, false},
  };
  for (const Case& c : cases) {
    // Members 1 and 3 take nothing from the caller, so an empty argument list fits both and the
    // flags alone decide. One gives a value and the other gives none, which must not change the
    // answer.
    for (MEMBERID memid : {1, 3}) {
      SCOPED_TRACE("flags " + std::to_string(c.flags) + ", member " + std::to_string(memid));
      CallArguments args{};
      Outcome outcome = Call(types_.Form(GetParam()), memid, c.flags, args);
      EXPECT_EQ(outcome.hr, c.reaches ? S_OK : DISP_E_MEMBERNOTFOUND);
      EXPECT_EQ(outcome.calls.size(), c.reaches ? 1u : 0u);
    }
  }
}

TEST_P(InvokeRefusalTest, MissingAndExtraArguments) {
  struct Case {
    MEMBERID memid;
    std::vector<Arg> rgvarg;
  };
  // Only what the caller has to supply counts: member 1 has just its [out, retval] pointer, so a
  // single argument is one too many. Member 2 takes Index and Flags and is tried with none, one
  // and three.
  const Case cases[] = {
      {1, {I4(1)}},
      {2, {}},
      {2, {I4(1)}},
      {2, {I4(1), I4(2), I4(3)}},
      {3, {I4(1)}},
      {4, {}},
      {4, {I4(1), I4(2)}},
      {6, {}},
      {7, {Str(u"a"), Str(u"b")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("member " + std::to_string(c.memid) + " with " + std::to_string(c.rgvarg.size()) +
                 " arguments");
    CallArguments args(c.rgvarg);
    Outcome outcome = Call(types_.Form(GetParam()), c.memid, kDispatchMethod, args);
    EXPECT_EQ(outcome.hr, DISP_E_BADPARAMCOUNT);
    EXPECT_TRUE(outcome.calls.empty());
    // No one argument is at fault when the count is wrong, so the index of a bad argument is not
    // written.
    EXPECT_EQ(outcome.argErr, kUntouched);
  }
}

TEST_P(InvokeRefusalTest, ArgumentsAreConvertedInOrderBeforeTheyAreCounted) {
  // Index cannot be converted, and Flags is missing: Index fails first.
  CallArguments args{Str(u"abc")};
  Outcome outcome = Call(types_.Form(GetParam()), 2, kDispatchMethod, args);
  // Member 2 with a lone I4(1), in the table above, gives DISP_E_BADPARAMCOUNT because Index
  // converts and only Flags is missing. Here the conversion of "abc" fails before the count
  // matters, and the error carries that argument's index, 0.
  EXPECT_EQ(outcome.hr, DISP_E_TYPEMISMATCH);
  EXPECT_EQ(outcome.argErr, 0u);
  EXPECT_TRUE(outcome.calls.empty());
}

TEST_P(InvokeRefusalTest, NamedArguments) {
  struct Case {
    MEMBERID memid;
    std::vector<Arg> rgvarg;
    UINT named;
    HRESULT hr;
  };
  // Member 2 gets its right number of arguments, so only the names can be the reason. Member 3
  // takes none and gets one, yet the answer is not DISP_E_BADPARAMCOUNT: names are refused before
  // a wrong count is.
  const Case cases[] = {
      {2, {I4(1), I4(3)}, 1, DISP_E_NONAMEDARGS},
      {2, {I4(1), I4(3)}, 2, DISP_E_NONAMEDARGS},
      {3, {I4(1)}, 1, DISP_E_NONAMEDARGS},
      // The member is looked for first.
      {8, {I4(1)}, 1, DISP_E_MEMBERNOTFOUND},
  };
  DISPID names[] = {0, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE("member " + std::to_string(c.memid) + ", named " + std::to_string(c.named));
    CallArguments args(c.rgvarg);
    args.Params()->rgdispidNamedArgs = names;
    args.Params()->cNamedArgs = c.named;
    Outcome outcome = Call(types_.Form(GetParam()), c.memid, kDispatchMethod, args);
    EXPECT_EQ(outcome.hr, c.hr);
    EXPECT_TRUE(outcome.calls.empty());
  }
}

TEST_P(InvokeRefusalTest, NoParametersNoArgumentsOrNoInstance) {
  ITypeInfo* type = types_.Form(GetParam());
  // All three calls share the object, the result and argErr, so the checks at the end cover them
  // together.
  ProgramsDouble object;
  VARIANT result{};
  UINT argErr = kUntouched;
  EXPECT_EQ(type->Invoke(&object, 1, kDispatchMethod, nullptr, &result, nullptr, &argErr),
            E_INVALIDARG);
  // Member 4 takes one argument and the count says one, which leaves the null array as the only
  // thing to refuse.
  DISPPARAMS countedButNotGiven{nullptr, nullptr, 1, 0};
  EXPECT_EQ(
      type->Invoke(&object, 4, kDispatchMethod, &countedButNotGiven, &result, nullptr, &argErr),
      E_INVALIDARG);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(type->Invoke(nullptr, 1, kDispatchMethod, &none, &result, nullptr, &argErr),
            E_INVALIDARG);
  EXPECT_TRUE(object.calls.empty());
  EXPECT_EQ(result.vt, VT_EMPTY);
  EXPECT_EQ(argErr, kUntouched);
}

INSTANTIATE_TEST_SUITE_P(BothForms, InvokeRefusalTest,
                         ::testing::Values(Form::kDispatch, Form::kInterface),
                         invoke_test::FormName);

TEST(InvokeShapeTest, AFunctionOfAnotherShapeIsNotCalled) {
  // IDispatch's own functions take [out] pointers that are no retval, and
  // GUIDs and structures by reference.
  ProgramsTypes types;
  ASSERT_NE(types.Base(), nullptr);
  struct Case {
    MEMBERID memid;
    std::vector<Arg> rgvarg;
  };
  const Case cases[] = {
      {0x60010000, {I4(0)}},
      {0x60010001, {I4(0), I4(0), I4(0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memid);
    CallArguments args(c.rgvarg);
    // Through the interface's own type information these members give DISP_E_MEMBERNOTFOUND.
    // Through the base's they are found, and they get as many arguments as they have parameters,
    // one and three, so only the shape stands in the way.
    Outcome outcome = Call(types.Base(), c.memid, kDispatchMethod, args);
    EXPECT_EQ(outcome.hr, E_NOTIMPL);
    EXPECT_TRUE(outcome.calls.empty());
  }
}

}  // namespace
}  // namespace kelvaron::platform
