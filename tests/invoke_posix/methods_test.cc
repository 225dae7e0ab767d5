// Each method of IPrograms called by its member id through both forms, with
// DISPATCH_METHOD alone and with DISPATCH_PROPERTYGET beside it, as scripts
// pass it: the arguments arrive in declaration order, the [out, retval]
// value comes back as the result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
using invoke_test::ProgramsTypes;
using invoke_test::Str;

class InvokeMethodsTest : public ::testing::TestWithParam<Form> {
 protected:
  ProgramsTypes types_;
};

TEST_P(InvokeMethodsTest, EachMethodGetsItsArgumentsInDeclarationOrder) {
  struct Case {
    MEMBERID memid;
    // As DISPPARAMS holds them: the last argument first.
    std::vector<Arg> rgvarg;
    const char* call;
    const char* result;
  };
  const Case cases[] = {
      {1, {}, "GetNumberOfItems()", "I4 42"},
      {2, {I4(1), I4(3)}, "GetItemKelvaron(3, 1)", "I4 301"},
      {3, {}, "Refresh()", "empty"},
      {4, {I4(5)}, "GetName(5)", "BSTR \"program5\""},
      {5, {I4(2), I4(3)}, "GetItemMemAvail(3, 2)", "I4 3002"},
      {6, {Str(u"notepad.exe")}, "TerminateProgram(\"notepad.exe\")", "empty"},
      {7, {Str(u"Quiet mode")}, "SetInteraction(\"Quiet mode\")", "empty"},
  };
  for (WORD flags : {kDispatchMethod, WORD{kDispatchMethod | kDispatchPropertyget}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.call) + " with flags " + std::to_string(flags));
      CallArguments args(c.rgvarg);
      Outcome outcome = Call(types_.Form(GetParam()), c.memid, flags, args);
      EXPECT_EQ(outcome.hr, S_OK);
      EXPECT_EQ(outcome.calls, std::vector<std::string>{c.call});
      EXPECT_EQ(outcome.result, c.result);
      EXPECT_EQ(outcome.argErr, kUntouched);
    }
  }
}

TEST_P(InvokeMethodsTest, AStringArgumentArrivesAsTheCallerMadeIt) {
  for (MEMBERID memid : {6, 7}) {
    SCOPED_TRACE(memid);
    CallArguments args{Str(u"calc.exe")};
    invoke_test::ProgramsDouble object;
    UINT argErr = kUntouched;
    ASSERT_EQ(
        types_.Form(GetParam())
            ->Invoke(&object, memid, kDispatchMethod, args.Params(), nullptr, nullptr, &argErr),
        S_OK);
    EXPECT_EQ(object.lastString, args.String(0));
  }
}

INSTANTIATE_TEST_SUITE_P(BothForms, InvokeMethodsTest,
                         ::testing::Values(Form::kDispatch, Form::kInterface),
                         invoke_test::FormName);

}  // namespace
}  // namespace kelvaron::platform
