// Late-bound calls from VBScript under the prefix's cscript: small scripts of
// the test's own reach every method by its name in any capitals, with
// arguments that convert to 32-bit integers, the retval coming back as the
// call's value and failures as errors that On Error Resume Next catches.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "tests/support_win32/idle_programs.h"
#include "tests/support_win32/program_run.h"
#include "tests/support_win32/script_folder.h"

namespace kelvaron::clients {
namespace {

// Each Show prints "label<TAB>value<TAB>type", or "label<TAB>!code" with the
// error's number in hex when the call failed.
constexpr char kShowSub[] = R"vbs(
Sub Show(label, value, number)
  If number <> 0 Then
    WScript.Echo label & vbTab & "!" & Hex(number)
  Else
    WScript.Echo label & vbTab & value & vbTab & TypeName(value)
  End If
End Sub
On Error Resume Next
)vbs";

constexpr char kCalls[] = R"vbs(
Dim fresh, p, n, i, v
Set fresh = CreateObject("Kelvaron.Programs")
Show "create", TypeName(fresh), Err.Number
Err.Clear : v = fresh.GetNumberOfItems : Show "fresh count", v, Err.Number
Err.Clear : v = fresh.GetName(0) : Show "fresh GetName", v, Err.Number
Err.Clear : v = fresh.GetItemKelvaron(0, 0) : Show "fresh GetItemKelvaron", v, Err.Number
Err.Clear : v = fresh.GetItemMemAvail(0, 0) : Show "fresh GetItemMemAvail", v, Err.Number
Err.Clear : fresh.TerminateProgram "cscript.exe" : Show "fresh TerminateProgram", "", Err.Number

Set p = CreateObject("Kelvaron.Programs")
Err.Clear : p.Refresh : Show "Refresh", "", Err.Number
Err.Clear : n = p.GetNumberOfItems : Show "count", n, Err.Number
For i = 0 To n - 1
  Err.Clear : v = p.GetName(i) : Show "name " & i, v, Err.Number
Next
For i = 0 To 2
  Err.Clear : v = p.GetItemKelvaron(0, i) : Show "used " & i, v, Err.Number
  Err.Clear : v = p.GetItemMemAvail(0, i) : Show "total " & i, v, Err.Number
Next

Err.Clear : p.refresh : Show "refresh", "", Err.Number
Err.Clear : p.REFRESH : Show "REFRESH", "", Err.Number
Err.Clear : v = p.getnumberofitems : Show "getnumberofitems", v, Err.Number
Err.Clear : v = p.GETNUMBEROFITEMS() : Show "GETNUMBEROFITEMS()", v, Err.Number
Err.Clear : v = p.getname(0) : Show "getname(0)", v, Err.Number
Err.Clear : v = p.GETNAME(0) : Show "GETNAME(0)", v, Err.Number
Err.Clear : v = p.getitemkelvaron(0, 1) : Show "getitemkelvaron(0, 1)", v, Err.Number
Err.Clear : v = p.GETITEMKELVARON(0, 2) : Show "GETITEMKELVARON(0, 2)", v, Err.Number
Err.Clear : v = p.getitemmemavail(0, 1) : Show "getitemmemavail(0, 1)", v, Err.Number
Err.Clear : v = p.GetITEMMemAvail(0, 2) : Show "GetITEMMemAvail(0, 2)", v, Err.Number
Err.Clear : p.setinteraction "" : Show "setinteraction", "", Err.Number
Err.Clear : p.SETINTERACTION "x" : Show "SETINTERACTION", "", Err.Number
Err.Clear : p.terminateprogram "kelvaron-no-such.exe" : Show "terminateprogram", "", Err.Number
Err.Clear : p.TERMINATEPROGRAM "kelvaron-no-such.exe" : Show "TERMINATEPROGRAM", "", Err.Number

Err.Clear : v = p.GetName("1") : Show "GetName(""1"")", v, Err.Number
Err.Clear : v = p.GetName(" 2 ") : Show "GetName("" 2 "")", v, Err.Number
Err.Clear : v = p.GetName("-1") : Show "GetName(""-1"")", v, Err.Number
Err.Clear : v = p.GetName(1.4) : Show "GetName(1.4)", v, Err.Number
Err.Clear : v = p.GetName(1.5) : Show "GetName(1.5)", v, Err.Number
Err.Clear : v = p.GetName(2.5) : Show "GetName(2.5)", v, Err.Number
Err.Clear : v = p.GetName(CDbl(n) - 0.6) : Show "GetName(count - 0.6)", v, Err.Number
Err.Clear : v = p.GetItemKelvaron("0", "2") : Show "GetItemKelvaron(""0"", ""2"")", v, Err.Number
Err.Clear : v = p.GetItemMemAvail(0.2, 1.4) : Show "GetItemMemAvail(0.2, 1.4)", v, Err.Number

Err.Clear : v = p.GetName(n) : Show "GetName(count)", v, Err.Number
Err.Clear : v = p.GetItemKelvaron(n, 1) : Show "GetItemKelvaron(count, 1)", v, Err.Number
Err.Clear : v = p.GetItemMemAvail(n + 0.4, 2) : Show "GetItemMemAvail(count + 0.4, 2)", v, Err.Number
Err.Clear : v = p.GetName("abc") : Show "GetName(""abc"")", v, Err.Number
Err.Clear : v = p.GetName(2147483648) : Show "GetName(2147483648)", v, Err.Number
Err.Clear : v = p.GetName() : Show "GetName()", v, Err.Number
Err.Clear : v = p.GetName(0, 1) : Show "GetName(0, 1)", v, Err.Number
Err.Clear : v = p.GetNameOf(0) : Show "GetNameOf(0)", v, Err.Number
)vbs";

using Results = std::map<std::string, std::string>;

// The lines of Show, by label.
Results ReadResults(const std::string& output) {
  Results results;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) results[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return results;
}

// The calls script runs once for the suite; each test reads its lines.
// What a script printed for label; "<missing>" when it printed nothing.
std::string Line(const Results& results, const std::string& label) {
  const auto found = results.find(label);
  return found == results.end() ? "<missing>" : found->second;
}

class LateBindingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ScriptFolder folder;
    run_ = RunScript(folder.Write("calls.vbs", std::string(kShowSub) + kCalls));
    results_ = ReadResults(run_.output);
  }
  void SetUp() override {
    ASSERT_EQ(run_.exitCode, 0u) << run_.output << run_.errors;
    ASSERT_EQ(Result("create"), "IPrograms2\tString") << run_.output;
    ASSERT_GE(Count(), 3) << run_.output;
  }

  static std::string Result(const std::string& label) { return Line(results_, label); }
  static int Count() { return std::atoi(Result("count").c_str()); }
  static std::string Name(int index) { return Result("name " + std::to_string(index)); }

  static inline ProgramRun run_{};
  static inline Results results_;
};

TEST_F(LateBindingTest, TheRetvalIsTheValueOfTheCall) {
  EXPECT_EQ(Result("count"), std::to_string(Count()) + "\tLong");
  for (int index = 0; index < Count(); ++index) {
    EXPECT_NE(Name(index).find("\tString"), std::string::npos) << Name(index);
  }
  for (const char* label : {"used 0", "used 1", "used 2", "total 0", "total 1", "total 2"}) {
    EXPECT_NE(Result(label).find("\tLong"), std::string::npos) << label << ": " << Result(label);
  }
}

TEST_F(LateBindingTest, EveryMethodAnswersToItsNameInOtherCapitals) {
  const std::string done = "\tString";  // Show's line for a call without a value
  const std::string count = std::to_string(Count()) + "\tLong";
  const std::map<std::string, std::string> expected = {
      {"refresh", done},
      {"REFRESH", done},
      {"getnumberofitems", count},
      {"GETNUMBEROFITEMS()", count},
      {"getname(0)", Name(0)},
      {"GETNAME(0)", Name(0)},
      {"getitemkelvaron(0, 1)", Result("used 1")},
      {"GETITEMKELVARON(0, 2)", Result("used 2")},
      {"getitemmemavail(0, 1)", Result("total 1")},
      {"GetITEMMemAvail(0, 2)", Result("total 2")},
      {"setinteraction", done},
      {"SETINTERACTION", done},
      // Reached, and no such program: the method's own failure.
      {"terminateprogram", "!80004005"},
      {"TERMINATEPROGRAM", "!80004005"},
  };
  for (const auto& [label, value] : expected) EXPECT_EQ(Result(label), value) << label;
}

TEST_F(LateBindingTest, StringsAndRealsConvertToTheIntegerArguments) {
  // Reals round to the nearest integer, halves to the even one; text is
  // read as a number, blanks around it allowed; below 0 is the first.
  const std::map<std::string, std::string> expected = {
      {"GetName(\"1\")", Name(1)},
      {"GetName(\" 2 \")", Name(2)},
      {"GetName(\"-1\")", Name(0)},
      {"GetName(1.4)", Name(1)},
      {"GetName(1.5)", Name(2)},
      {"GetName(2.5)", Name(2)},
      {"GetName(count - 0.6)", Name(Count() - 1)},
      {"GetItemKelvaron(\"0\", \"2\")", Result("used 2")},
      {"GetItemMemAvail(0.2, 1.4)", Result("total 1")},
  };
  for (const auto& [label, value] : expected) EXPECT_EQ(Result(label), value) << label;
}

TEST_F(LateBindingTest, FailuresReachTheScriptAsErrorsThatItCanCatch) {
  // An index with no record, also on an object before its first Refresh, is
  // E_FAIL; VBScript gives argument and name failures numbers of its own:
  // 13 type mismatch, 6 overflow, 450 wrong number of arguments, 438 no such
  // method.
  const std::map<std::string, std::string> expected = {
      {"fresh count", "0\tLong"},
      {"fresh GetName", "!80004005"},
      {"fresh GetItemKelvaron", "!80004005"},
      {"fresh GetItemMemAvail", "!80004005"},
      {"fresh TerminateProgram", "!80004005"},
      {"GetName(count)", "!80004005"},
      {"GetItemKelvaron(count, 1)", "!80004005"},
      {"GetItemMemAvail(count + 0.4, 2)", "!80004005"},
      {"GetName(\"abc\")", "!D"},
      {"GetName(2147483648)", "!6"},
      {"GetName()", "!1C2"},
      {"GetName(0, 1)", "!1C2"},
      {"GetNameOf(0)", "!1B6"},
  };
  for (const auto& [label, value] : expected) EXPECT_EQ(Result(label), value) << label;
}

TEST(LateBoundFailure, UncaughtItEndsTheScriptAtTheCall) {
  ScriptFolder folder;
  const ProgramRun run = RunScript(folder.Write("uncaught.vbs", R"vbs(
Set p = CreateObject("Kelvaron.Programs")
p.Refresh
WScript.Echo "before"
WScript.Echo p.GetName(p.GetNumberOfItems)
WScript.Echo "after"
)vbs"));
  EXPECT_NE(run.output.find("before"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("after"), std::string::npos) << run.output;
}

// The pass phrase switches a late-bound object into silent mode, in which
// every program of the name is ended at once with exit code 0; the phrase in
// other capitals leaves it asking, and a box that cannot be shown keeps the
// program running (this test runs without a display).
TEST(LateBoundTermination, SilentModeEndsEveryProgramOfTheNameAndOnlyThere) {
  const std::string kept = UniqueProgramName("kelvaron_late_kept");
  const std::string ended = UniqueProgramName("kelvaron_late_ended");
  IdlePrograms keptPrograms(kept, 1);
  IdlePrograms endedPrograms(ended, 2);
  ASSERT_TRUE(keptPrograms.Started() && endedPrograms.Started()) << ::GetLastError();

  ScriptFolder folder;
  const ProgramRun run =
      RunScript(folder.Write("terminate.vbs", std::string(kShowSub) + R"vbs(
Set asking = CreateObject("Kelvaron.Programs")
asking.Refresh
asking.SetInteraction "quiet mode for batch jobs"
Err.Clear : asking.TerminateProgram ")vbs" + Capitals(kept) +
                                                  R"vbs(" : Show "asking", "", Err.Number
Set silent = CreateObject("Kelvaron.Programs")
silent.Refresh
silent.SetInteraction "Quiet mode for batch jobs"
Err.Clear : silent.TerminateProgram ")vbs" + Capitals(ended) +
                                                  R"vbs(" : Show "silent", "", Err.Number
)vbs"));
  const Results results = ReadResults(run.output);
  EXPECT_EQ(Line(results, "asking"), "\tString") << run.output;
  EXPECT_EQ(Line(results, "silent"), "\tString") << run.output;

  EXPECT_TRUE(keptPrograms.Running(0));
  for (int which = 0; which < endedPrograms.Count(); ++which) {
    ASSERT_TRUE(endedPrograms.Ended(which)) << which;
    EXPECT_EQ(endedPrograms.ExitCode(which), 0u) << which;
  }
}

}  // namespace
}  // namespace kelvaron::clients
