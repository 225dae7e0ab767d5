// What comes back from a call that was made: the method's failure as it
// gave it, the [out, retval] value in the result (a string is the
// caller's), and a result left as it was where there is no such value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/automation_results.h"
#include "platform/automation/runtime_services.h"
#include "tests/invoke_posix/call_arguments.h"
#include "tests/invoke_posix/invoke_harness.h"
#include "tests/invoke_posix/programs_double.h"

namespace kelvaron::platform {
namespace {

using invoke_test::Arg;
using invoke_test::CallArguments;
using invoke_test::CallOptions;
using invoke_test::Form;
using invoke_test::I4;
using invoke_test::Outcome;
using invoke_test::ProgramsDouble;
using invoke_test::ProgramsTypes;

class InvokeResultTest : public ::testing::TestWithParam<Form> {
 protected:
  ProgramsTypes types_;
};

TEST_P(InvokeResultTest, TheMethodsResult) {
  struct Case {
    const char* name;
    MEMBERID memid;
    std::vector<Arg> rgvarg;
    HRESULT methodResult;
    bool writesOut;
    HRESULT hr;
    // Whatever the method left in its [out, retval] parameter, also when it
    // failed, as on the platform.
    const char* result;
  };
  const Case cases[] = {
      {"E_FAIL", 1, {}, E_FAIL, true, E_FAIL, "I4 42"},
      {"E_FAIL, nothing written", 1, {}, E_FAIL, false, E_FAIL, "I4 0"},
      {"E_FAIL from GetName", 4, {I4(5)}, E_FAIL, true, E_FAIL, "BSTR \"program5\""},
      {"E_FAIL, no name", 4, {I4(5)}, E_FAIL, false, E_FAIL, "BSTR null"},
      {"E_POINTER from Refresh", 3, {}, E_POINTER, true, E_POINTER, "empty"},
      {"DISP_E_EXCEPTION", 3, {}, DISP_E_EXCEPTION, true, DISP_E_EXCEPTION, "empty"},
      {"S_FALSE is success", 1, {}, S_FALSE, true, S_OK, "I4 42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CallArguments args(c.rgvarg);
    CallOptions options;
    options.methodResult = c.methodResult;
    options.writesOut = c.writesOut;
    // Call checks that the EXCEPINFO comes back as it went.
    Outcome outcome = Call(types_.Form(GetParam()), c.memid, kDispatchMethod, args, options);
    EXPECT_EQ(outcome.hr, c.hr);
    EXPECT_EQ(outcome.calls.size(), 1u);
    EXPECT_EQ(outcome.result, c.result);
  }
}

TEST_P(InvokeResultTest, TheNamesStringBelongsToTheCaller) {
  CallArguments args{I4(7)};
  ProgramsDouble object;
  VARIANT result{};
  ASSERT_EQ(types_.Form(GetParam())
                ->Invoke(&object, 4, kDispatchMethod | kDispatchPropertyget, args.Params(), &result,
                         nullptr, nullptr),
            S_OK);
  ASSERT_EQ(result.vt, VT_BSTR);
  EXPECT_EQ(std::u16string(result.bstrVal, platform::SysStringLen(result.bstrVal)), u"program7");
  platform::SysFreeString(result.bstrVal);
}

TEST_P(InvokeResultTest, WithoutAResultTheValueIsDropped) {
  // A string dropped is freed: the leak checker of a sanitized build sees
  // it otherwise.
  struct Case {
    MEMBERID memid;
    std::vector<Arg> rgvarg;
  };
  const Case cases[] = {{1, {}}, {2, {I4(1), I4(2)}}, {4, {I4(3)}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memid);
    CallArguments args(c.rgvarg);
    CallOptions options;
    options.withResult = false;
    Outcome outcome = Call(types_.Form(GetParam()), c.memid, kDispatchMethod, args, options);
    EXPECT_EQ(outcome.hr, S_OK);
    EXPECT_EQ(outcome.calls.size(), 1u);
  }
}

TEST_P(InvokeResultTest, AResultIsWrittenOnlyByAValue) {
  struct Case {
    const char* name;
    MEMBERID memid;
    std::vector<Arg> rgvarg;
    HRESULT hr;
    const char* result;
  };
  const Case cases[] = {
      {"a value replaces it", 1, {}, S_OK, "I4 42"},
      {"a method without one leaves it", 3, {}, S_OK, "I4 77"},
      {"a refused call leaves it",
       2,
       {I4(1), invoke_test::Str(u"abc")},
       DISP_E_TYPEMISMATCH,
       "I4 77"},
      {"a miscounted call leaves it", 2, {I4(1)}, DISP_E_BADPARAMCOUNT, "I4 77"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CallArguments args(c.rgvarg);
    ProgramsDouble object;
    VARIANT result{};
    result.vt = VT_I4;
    result.lVal = 77;
    EXPECT_EQ(
        types_.Form(GetParam())
            ->Invoke(&object, c.memid, kDispatchMethod, args.Params(), &result, nullptr, nullptr),
        c.hr);
    EXPECT_EQ(invoke_test::Describe(&result), c.result);
  }
}

INSTANTIATE_TEST_SUITE_P(BothForms, InvokeResultTest,
                         ::testing::Values(Form::kDispatch, Form::kInterface),
                         invoke_test::FormName);

}  // namespace
}  // namespace kelvaron::platform
