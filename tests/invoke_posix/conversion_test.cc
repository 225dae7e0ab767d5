// Arguments of other types than the parameters', converted as the platform
// converts them, or refused with the index of the first one that cannot be.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/automation_results.h"
#include "tests/invoke_posix/call_arguments.h"
#include "tests/invoke_posix/invoke_harness.h"

namespace kelvaron::platform {
namespace {

using invoke_test::Arg;
using invoke_test::Bool;
using invoke_test::ByRef;
using invoke_test::CallArguments;
using invoke_test::Empty;
using invoke_test::Form;
using invoke_test::I2;
using invoke_test::I4;
using invoke_test::InVariant;
using invoke_test::kUntouched;
using invoke_test::Missing;
using invoke_test::Null;
using invoke_test::OfType;
using invoke_test::Outcome;
using invoke_test::ProgramsTypes;
using invoke_test::R4;
using invoke_test::R8;
using invoke_test::Str;
using invoke_test::UI1;
using invoke_test::UI4;

class InvokeConversionTest : public ::testing::TestWithParam<Form> {
 protected:
  // The framework makes a new fixture for each test, so the type library is loaded and released
  // around every one of them.
  ProgramsTypes types_;
};

// Runs each row twice, once as Index and once as Flags, so that a conversion that works for only
// one position, or an error index that is fixed, shows up.
TEST_P(InvokeConversionTest, ToLongInEitherPlace) {
  struct Case {
    const char* name;
    Arg arg;
    HRESULT hr;
    LONG value;
  };
  // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The range is checked on
  // the rounded value: 2147483647.4 rounds down to the largest LONG and passes, while 2147483647.5
  // rounds to 2147483648 and overflows. An unsigned 0xFFFFFFFF is not an overflow but keeps its
  // bits and becomes -1. Text goes by the same rules once it is read as a number, so "2.5" gives 2
  // and "2147483648" overflows.
  const Case cases[] = {
      {"I4", I4(7), S_OK, 7},
      {"I2", I2(-4), S_OK, -4},
      {"UI1", UI1(200), S_OK, 200},
      {"UI4 keeps its bits", UI4(0xFFFFFFFFu), S_OK, -1},
      {"true", Bool(true), S_OK, -1},
      {"false", Bool(false), S_OK, 0},
      {"2.5 to the even 2", R8(2.5), S_OK, 2},
      {"3.5 to the even 4", R8(3.5), S_OK, 4},
      {"-2.5 to the even -2", R8(-2.5), S_OK, -2},
      {"2.6", R8(2.6), S_OK, 3},
      {"R4 4.5", R4(4.5f), S_OK, 4},
      {"2147483647.4", R8(2147483647.4), S_OK, 2147483647},
      {"text 12", Str(u"12"), S_OK, 12},
      {"text with blanks", Str(u" \t12 "), S_OK, 12},
      {"text -7", Str(u"-7"), S_OK, -7},
      {"text 2.5", Str(u"2.5"), S_OK, 2},
      {"text 3.5", Str(u"3.5"), S_OK, 4},
      {"text 1e3", Str(u"1e3"), S_OK, 1000},
      {"text &H10", Str(u"&H10"), S_OK, 16},
      {"text 1,000", Str(u"1,000"), S_OK, 1000},
      {"text (7)", Str(u"(7)"), S_OK, -7},
      {"text 7-", Str(u"7-"), S_OK, -7},
      {"empty", Empty(), S_OK, 0},
      {"by reference", ByRef(I4(7)), S_OK, 7},
      {"R8 by reference", ByRef(R8(3.5)), S_OK, 4},
      {"text by reference", ByRef(Str(u"12")), S_OK, 12},
      {"in a variant", InVariant(I4(9)), S_OK, 9},
      {"text abc", Str(u"abc"), DISP_E_TYPEMISMATCH, 0},
      {"text 12abc", Str(u"12abc"), DISP_E_TYPEMISMATCH, 0},
      {"empty text", Str(u""), DISP_E_TYPEMISMATCH, 0},
      {"null string", Str(nullptr), DISP_E_TYPEMISMATCH, 0},
      {"null", Null(), DISP_E_TYPEMISMATCH, 0},
      {"left out", Missing(), DISP_E_TYPEMISMATCH, 0},
      {"object", OfType(VT_UNKNOWN), DISP_E_TYPEMISMATCH, 0},
      {"null IDispatch", OfType(VT_DISPATCH), DISP_E_BADVARTYPE, 0},
      {"1e20", R8(1e20), DISP_E_OVERFLOW, 0},
      {"2147483647.5", R8(2147483647.5), DISP_E_OVERFLOW, 0},
      {"text 2147483648", Str(u"2147483648"), DISP_E_OVERFLOW, 0},
      {"no such type", OfType(0x7F), DISP_E_BADVARTYPE, 0},
      {"reference to empty", ByRef(Empty()), DISP_E_BADVARTYPE, 0},
  };
  struct Place {
    const char* name;
    UINT index;
  };
  // GetItemKelvaron(Index, Flags): Index is rgvarg[1], Flags rgvarg[0].
  for (Place place : {Place{"Index", 1}, Place{"Flags", 0}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " as " + place.name);
      // The list is in rgvarg order, so the argument under test stands second for Index and first
      // for Flags. The other argument is already a long, 1 or 3, and cannot be the cause of a
      // failure.
      CallArguments args(place.index == 1 ? std::vector<Arg>{I4(1), c.arg}
                                          : std::vector<Arg>{c.arg, I4(3)});
      Outcome outcome = Call(types_.Form(GetParam()), 2, kDispatchMethod, args);
      EXPECT_EQ(outcome.hr, c.hr);
      if (c.hr == S_OK) {
        const std::string value = std::to_string(c.value);
        // The test object's own record proves the converted value and its position: the row for
        // 2.5 expects GetItemKelvaron(2, 1) as Index and GetItemKelvaron(3, 2) as Flags.
        EXPECT_EQ(outcome.calls,
                  std::vector<std::string>{place.index == 1 ? "GetItemKelvaron(" + value + ", 1)"
                                                            : "GetItemKelvaron(3, " + value + ")"});
        EXPECT_EQ(outcome.argErr, kUntouched);
      } else {
        // A refusal must come before the method is entered, so nothing is recorded. The index
        // reported counts in rgvarg, last argument first: a bad Index gives 1 although it is
        // declared first.
        EXPECT_TRUE(outcome.calls.empty());
        EXPECT_EQ(outcome.argErr, place.index);
        EXPECT_EQ(outcome.result, "empty");
      }
    }
  }
}

// The object records each string as text while the call runs, so the comparison below does not
// depend on a converted string that is gone by then.
TEST_P(InvokeConversionTest, ToStringsThatAreFreedAfterTheCall) {
  struct Case {
    const char* name;
    Arg arg;
    HRESULT hr;
    const char* call;
  };
  // The source type decides the text: 0xFFFFFFFF as UI4 is written unsigned as 4294967295, where
  // the conversion to long gives -1, and true is written as the number -1. Empty becomes a string
  // of no characters, while a null string stays null and is not refused, unlike in the conversion
  // to long.
  const Case cases[] = {
      {"string", Str(u"a.exe"), S_OK, "TerminateProgram(\"a.exe\")"},
      {"null string", Str(nullptr), S_OK, "TerminateProgram(null)"},
      {"string by reference", ByRef(Str(u"b.exe")), S_OK, "TerminateProgram(\"b.exe\")"},
      {"string in a variant", InVariant(Str(u"c.exe")), S_OK, "TerminateProgram(\"c.exe\")"},
      {"empty", Empty(), S_OK, "TerminateProgram(\"\")"},
      {"I4", I4(-12), S_OK, "TerminateProgram(\"-12\")"},
      {"UI1", UI1(200), S_OK, "TerminateProgram(\"200\")"},
      {"UI4", UI4(0xFFFFFFFFu), S_OK, "TerminateProgram(\"4294967295\")"},
      {"true", Bool(true), S_OK, "TerminateProgram(\"-1\")"},
      {"I4 in a variant", InVariant(I4(9)), S_OK, "TerminateProgram(\"9\")"},
      {"R8 2.5", R8(2.5), S_OK, "TerminateProgram(\"2.5\")"},
      {"R8 0.1", R8(0.1), S_OK, "TerminateProgram(\"0.1\")"},
      {"R8 1e20", R8(1e20), S_OK, "TerminateProgram(\"1E+20\")"},
      {"null", Null(), DISP_E_TYPEMISMATCH, nullptr},
      {"left out", Missing(), DISP_E_TYPEMISMATCH, nullptr},
      {"no such type", OfType(0x7F), DISP_E_BADVARTYPE, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CallArguments args{c.arg};
    Outcome outcome = Call(types_.Form(GetParam()), 6, kDispatchMethod, args);
    EXPECT_EQ(outcome.hr, c.hr);
    if (c.hr == S_OK) {
      EXPECT_EQ(outcome.calls, std::vector<std::string>{c.call});
      EXPECT_EQ(outcome.argErr, kUntouched);
    } else {
      EXPECT_TRUE(outcome.calls.empty());
      // The only argument is rgvarg[0]. Zero is still told apart from an index that was not
      // written, since that one would read kUntouched.
      EXPECT_EQ(outcome.argErr, 0u);
    }
  }
}

TEST_P(InvokeConversionTest, TheFirstArgumentInDeclarationOrderThatFailsIsReported) {
  struct Case {
    const char* name;
    std::vector<Arg> rgvarg;
    HRESULT hr;
    UINT argErr;
  };
  // The rows hold Flags first and Index second. In the first row Index is "abc" and Flags 1e20, so
  // a mismatch at 1 is due; converting from rgvarg[0] upwards would give an overflow at 0 instead.
  // The second row swaps the two errors. In the third both fail alike, and only the index tells
  // which was met first.
  const Case cases[] = {
      {"Index no number, Flags too large", {R8(1e20), Str(u"abc")}, DISP_E_TYPEMISMATCH, 1},
      {"Index too large, Flags no number", {Str(u"abc"), R8(1e20)}, DISP_E_OVERFLOW, 1},
      {"both no number", {Str(u"abc"), Str(u"abc")}, DISP_E_TYPEMISMATCH, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CallArguments args(c.rgvarg);
    Outcome outcome = Call(types_.Form(GetParam()), 2, kDispatchMethod, args);
    EXPECT_EQ(outcome.hr, c.hr);
    EXPECT_EQ(outcome.argErr, c.argErr);
    EXPECT_TRUE(outcome.calls.empty());
  }
}

TEST_P(InvokeConversionTest, WithoutAPlaceForTheIndexTheFailureStillComesBack) {
  CallArguments args{I4(1), Str(u"abc")};
  invoke_test::CallOptions options;
  // Call now passes a null puArgErr, so Invoke must return the error without writing an index. The
  // outcome's argErr keeps kUntouched in any case and is therefore not compared.
  options.withArgErr = false;
  Outcome outcome = Call(types_.Form(GetParam()), 2, kDispatchMethod, args, options);
  EXPECT_EQ(outcome.hr, DISP_E_TYPEMISMATCH);
  EXPECT_TRUE(outcome.calls.empty());
}

// Every TEST_P above runs once for each form and must give the same results in both; FormName
// makes the form readable in the test's name.
INSTANTIATE_TEST_SUITE_P(BothForms, InvokeConversionTest,
                         ::testing::Values(Form::kDispatch, Form::kInterface),
                         invoke_test::FormName);

}  // namespace
}  // namespace kelvaron::platform
