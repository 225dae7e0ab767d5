// The scripts of examples/, run as people run them: under the prefix's own
// cscript, creating "Kelvaron.Programs" by its ProgID. Their output is held
// against a process snapshot that the test takes itself.
#include <gtest/gtest.h>

#include <windows.h>
#include <algorithm>
// The Toolhelp header needs the types that windows.h declares.
#include <tlhelp32.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/clients_win32/class_registration.h"
#include "tests/clients_win32/idle_programs.h"
#include "tests/clients_win32/program_listing.h"
#include "tests/clients_win32/program_run.h"
#include "tests/clients_win32/script_folder.h"

namespace kelvaron::clients {
namespace {

std::string Example(const std::string& fileName) {
  return ProgramFolder() + "examples\\" + fileName;
}

// Whether the system walks the heaps of our own process; where it cannot,
// as under Wine, every figure of the survey is 0.
bool SystemWalksHeaps() {
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPHEAPLIST, ::GetCurrentProcessId());
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  HEAPLIST32 heap{};
  heap.dwSize = sizeof heap;
  const bool walked = ::Heap32ListFirst(snapshot, &heap) != 0;
  static_cast<void>(::CloseHandle(snapshot));
  return walked;
}

class ListingScriptTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ListingScriptTest, ListsEveryProgramOfTheSurveyWithItsFiguresInThreeUnits) {
  const auto surveyed = RunWhileProcessesStandStill(Example(GetParam()));
  ASSERT_TRUE(surveyed) << "the processes of the prefix never stood still around a run";
  const ProgramRun& run = surveyed->run;
  ASSERT_EQ(run.exitCode, 0u) << run.output;
  const auto listed = ReadListing(run.output);
  ASSERT_TRUE(listed) << run.output;

  std::vector<std::string> names;
  for (const ListedProgram& program : *listed) names.push_back(program.name);
  // The survey lists every process, its own host among them, last first.
  EXPECT_EQ(names.size(), surveyed->snapshot.size() + 1) << run.output;
  EXPECT_TRUE(ListsSnapshotInReverse(names, surveyed->snapshot, "cscript.exe")) << run.output;
  // Each process of the snapshot is listed with its own process id.
  for (const SnapshotEntry& entry : surveyed->snapshot) {
    EXPECT_TRUE(std::any_of(listed->begin(), listed->end(),
                            [&](const ListedProgram& program) {
                              return program.pid == entry.first && program.name == entry.second;
                            }))
        << entry.first << " " << entry.second << "\n"
        << run.output;
  }

  const bool walksHeaps = SystemWalksHeaps();
  for (const ListedProgram& program : *listed) {
    SCOPED_TRACE(program.name);
    // The three units read the one figure that the last Refresh recorded.
    EXPECT_EQ(program.usedKb, program.usedBytes * 100 / 1024);
    EXPECT_EQ(program.usedMb, program.usedBytes * 100 / 1048576);
    EXPECT_EQ(program.totalKb, program.totalBytes * 100 / 1024);
    EXPECT_EQ(program.totalMb, program.totalBytes * 100 / 1048576);
    EXPECT_LE(program.usedBytes, program.totalBytes);
    if (!walksHeaps) {
      EXPECT_EQ(program.totalBytes, 0u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(VBScriptAndJScript, ListingScriptTest,
                         ::testing::Values("list.vbs", "list.js"));

TEST(ListingScripts, RefuseArgumentsWithTheirUsage) {
  for (const char* script : {"list.vbs", "list.js"}) {
    const ProgramRun run = RunScript(Example(script), "extra");
    EXPECT_EQ(run.exitCode, 64u) << script;
    EXPECT_NE(run.output.find(std::string("Usage: cscript //nologo ") + script), std::string::npos)
        << run.output;
  }
}

TEST(ListingScripts, SayHowToRegisterWhenTheClassIsNotRegistered) {
  ClassUnregistered unregistered;
  for (const char* script : {"list.vbs", "list.js"}) {
    const ProgramRun run = RunScript(Example(script));
    EXPECT_EQ(run.exitCode, 2u) << script;
    EXPECT_NE(run.output.find("Creating \"Kelvaron.Programs\" (is Kelvaron.DLL registered? "
                              "regsvr32 Kelvaron.DLL) failed: error &H"),
              std::string::npos)
        << run.output;
  }
}

// close.vbs's last line: the count of the programs of the name before the
// close and after it.
std::string CountLine(const std::string& name, int before, int left) {
  return "close.vbs: " + name + ": " + std::to_string(before) + " running before, " +
         std::to_string(left) + " left";
}

// close.vbs's answers for names that no program of the prefix bears, and
// for command lines that are not of its form.
struct CloseCase {
  const char* arguments;
  DWORD exitCode;
  const char* message;
};

class CloseScriptArgumentsTest : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseScriptArgumentsTest, ExitsWithItsCodeAndSaysWhy) {
  const ProgramRun run = RunScript(Example("close.vbs"), GetParam().arguments);
  EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.output;
  EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloseScriptArgumentsTest,
    ::testing::Values(
        CloseCase{"kelvaron-no-such-program.exe", 1,
                  "Not closed: no program named kelvaron-no-such-program.exe is running.\r\n"
                  "close.vbs: kelvaron-no-such-program.exe: 0 running before, 0 left"},
        CloseCase{"", 64, "Usage: cscript //nologo close.vbs NAME [/silent | /phrase-file:PATH]"},
        CloseCase{"one.exe two.exe", 64, "Usage:"}, CloseCase{"one.exe /quiet", 64, "Usage:"},
        CloseCase{"one.exe /phrase-file:", 64, "Usage:"}));

// Without a display the warning box cannot appear, which counts as No: the
// program keeps running, and the count after the close says so.
TEST(CloseScript, AsksFirstAndAWarningThatCannotBeShownKeepsTheProgram) {
  const std::string name = UniqueProgramName("kelvaron_close_asked");
  IdlePrograms idle(name, 1);
  ASSERT_TRUE(idle.Started()) << ::GetLastError();
  // In other capitals, as the name matches case aside.
  const std::string asked = Capitals(name);

  const ProgramRun run = RunScript(Example("close.vbs"), asked);
  EXPECT_EQ(run.exitCode, 3u) << run.output;
  EXPECT_NE(run.output.find("Kept: 1 of the programs named " + asked), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find(CountLine(asked, 1, 1)), std::string::npos) << run.output;
  EXPECT_TRUE(idle.Running(0));
}

// /silent reads the pass phrase from standard input. A script host that
// gives scripts no standard input (Wine's cscript) makes the script stop,
// naming the other way, before it closes anything; one that does, as
// Windows' cscript, closes silently.
TEST(CloseScript, SilentTakesThePassPhraseFromStandardInput) {
  const std::string name = UniqueProgramName("kelvaron_close_silent");
  IdlePrograms idle(name, 2);
  ASSERT_TRUE(idle.Started()) << ::GetLastError();

  const ProgramRun run =
      RunScript(Example("close.vbs"), name + " /SILENT", "Quiet mode for batch jobs\r\n");
  if (run.exitCode == 2) {
    EXPECT_NE(run.output.find("Reading the pass phrase from standard input"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("/phrase-file:PATH"), std::string::npos) << run.output;
    EXPECT_TRUE(idle.Running(0));
    EXPECT_TRUE(idle.Running(1));
    std::printf("This cscript gives scripts no standard input: %s", run.output.c_str());
    return;
  }
  EXPECT_EQ(run.exitCode, 0u) << run.output;
  EXPECT_NE(run.output.find(CountLine(name, 2, 0)), std::string::npos) << run.output;
  for (int which = 0; which < idle.Count(); ++which) {
    EXPECT_TRUE(idle.Ended(which)) << which;
    EXPECT_EQ(idle.ExitCode(which), 0u) << which;
  }
}

// /phrase-file:PATH reads the phrase from the file's first line, under any
// cscript: the shipped phrase (no setting in the prefix) closes both
// programs without a question; another phrase leaves them to the warning,
// which cannot be shown; a file that is not there stops the script before
// anything is asked or closed.
struct PhraseFileCase {
  const char* label;
  // The file's text; nullptr for no file.
  const char* fileText;
  DWORD exitCode;
  int left;
  const char* message;
};

class CloseScriptPhraseFileTest : public ::testing::TestWithParam<PhraseFileCase> {};

TEST_P(CloseScriptPhraseFileTest, ClosesAsThePhraseOfTheFileAllows) {
  const PhraseFileCase& which = GetParam();
  const std::string name = UniqueProgramName(std::string("kelvaron_phrase_") + which.label);
  IdlePrograms idle(name, 2);
  ASSERT_TRUE(idle.Started()) << ::GetLastError();
  ScriptFolder folder;
  std::string path = folder.Write("phrase.txt", which.fileText ? which.fileText : "");
  ASSERT_FALSE(path.empty());
  if (which.fileText == nullptr) path += ".missing";

  const ProgramRun run =
      RunScript(Example("close.vbs"), name + " " + Quoted("/Phrase-File:" + path));
  EXPECT_EQ(run.exitCode, which.exitCode) << run.output;
  EXPECT_NE(run.output.find(which.message), std::string::npos) << run.output;
  if (which.exitCode != 2) {
    EXPECT_NE(run.output.find(CountLine(name, 2, which.left)), std::string::npos) << run.output;
  }
  for (int program = 0; program < idle.Count(); ++program) {
    if (which.left == 0) {
      EXPECT_TRUE(idle.Ended(program)) << program;
      EXPECT_EQ(idle.ExitCode(program), 0u) << program;
    } else {
      EXPECT_TRUE(idle.Running(program)) << program;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Phrases, CloseScriptPhraseFileTest,
    ::testing::Values(
        PhraseFileCase{"shipped", "Quiet mode for batch jobs\r\nsecond line\r\n", 0, 0,
                       "running before, 0 left"},
        PhraseFileCase{"lf_only", "Quiet mode for batch jobs\n", 0, 0, "running before, 0 left"},
        PhraseFileCase{"other", "quiet mode for batch jobs\r\n", 3, 2,
                       "a phrase that does not match the setting"},
        PhraseFileCase{"missing", nullptr, 2, 2, "Reading the pass phrase from the file "}),
    [](const ::testing::TestParamInfo<PhraseFileCase>& info) {
      return std::string(info.param.label);
    });

}  // namespace
}  // namespace kelvaron::clients
