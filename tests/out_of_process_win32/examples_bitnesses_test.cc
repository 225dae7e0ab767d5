// The scripts of examples/ in a 64-bit system with both Kelvaron.DLLs
// registered, each in its own registry view: under the 64-bit cscript they
// load the x64 DLL, under syswow64's 32-bit cscript the 32-bit one, both in
// process. With only the 32-bit DLL registered the 64-bit cscript makes the
// object in the system's surrogate, and the listing is the surrogate's.
// Each run is held against a process snapshot that the test takes itself.
// tests/scripts/out_of_process.sh registers the DLLs around each suite and
// runs this program from the 64-bit tree.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/out_of_process_win32/surrogates.h"
#include "tests/support_win32/idle_programs.h"
#include "tests/support_win32/program_listing.h"
#include "tests/support_win32/program_run.h"
#include "tests/support_win32/script_folder.h"

namespace kelvaron::clients {
namespace {

constexpr int kStillAttempts = 10;
constexpr DWORD kPauseMilliseconds = 200;

std::string Example(const std::string& fileName) {
  return ProgramFolder() + "examples\\" + fileName;
}

// The 32-bit cscript of a 64-bit system; empty where there is none.
std::string Cscript32() {
  char folder[MAX_PATH] = {};
  const UINT length = ::GetSystemWow64DirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::string(folder, length) + "\\cscript.exe";
}

// A 32-bit program's system folder is syswow64: it cannot start the 64-bit
// cscript.
bool SkipUnlessBothHostsRun(std::string& why) {
  if (sizeof(void*) != 8) {
    why = "a 32-bit program cannot start the 64-bit cscript";
  } else if (Cscript32().empty()) {
    why = "no 32-bit cscript in this system (not a 64-bit prefix)";
  }
  return !why.empty();
}

std::vector<std::string> Names(const std::vector<ListedProgram>& listed) {
  std::vector<std::string> names;
  names.reserve(listed.size());
  for (const ListedProgram& program : listed) names.push_back(program.name);
  return names;
}

struct HostedScript {
  bool wow64;
  const char* script;
};

class BothRegisteredTest : public ::testing::TestWithParam<HostedScript> {};

TEST_P(BothRegisteredTest, EachCscriptListsInProcessWithItsOwnBitness) {
  std::string why;
  if (SkipUnlessBothHostsRun(why)) GTEST_SKIP() << why;
  const std::string host = GetParam().wow64 ? Cscript32() : SystemProgram("cscript.exe");
  const auto surveyed = RunWhileProcessesStandStill(Example(GetParam().script), host);
  ASSERT_TRUE(surveyed) << "the processes of the prefix never stood still around a run";
  ASSERT_EQ(surveyed->run.exitCode, 0u) << surveyed->run.output;
  const auto listed = ReadListing(surveyed->run.output);
  ASSERT_TRUE(listed) << surveyed->run.output;
  // No surrogate came (the snapshot stood still), and the host itself is
  // the one process that the snapshot did not see.
  EXPECT_EQ(listed->size(), surveyed->snapshot.size() + 1) << surveyed->run.output;
  EXPECT_TRUE(ListsSnapshotInReverse(Names(*listed), surveyed->snapshot, "cscript.exe"))
      << surveyed->run.output;
}

INSTANTIATE_TEST_SUITE_P(Examples, BothRegisteredTest,
                         ::testing::Values(HostedScript{false, "list.vbs"},
                                           HostedScript{false, "list.js"},
                                           HostedScript{true, "list.vbs"},
                                           HostedScript{true, "list.js"}));

TEST(BothRegisteredClose, EachCscriptSaysThatNoProgramBearsTheName) {
  std::string why;
  if (SkipUnlessBothHostsRun(why)) GTEST_SKIP() << why;
  for (const std::string& host : {SystemProgram("cscript.exe"), Cscript32()}) {
    const ProgramRun run =
        RunScriptUnder(host, Example("close.vbs"), "kelvaron-no-such-program.exe");
    EXPECT_EQ(run.exitCode, 1u) << host << ": " << run.output;
    EXPECT_NE(run.output.find("Not closed: no program named kelvaron-no-such-program.exe"),
              std::string::npos)
        << host << ": " << run.output;
    EXPECT_NE(run.output.find("close.vbs: kelvaron-no-such-program.exe: 0 running before, 0 left"),
              std::string::npos)
        << host << ": " << run.output;
  }
}

// close.vbs with the pass phrase from a file (Wine's cscripts give scripts
// no standard input): under each cscript the DLL of its bitness closes a
// program of the test's own silently, and the recount says so. No setting
// is in the prefix, so the shipped phrase holds.
TEST(BothRegisteredClose, EachCscriptClosesSilentlyWithThePhraseOfAFile) {
  std::string why;
  if (SkipUnlessBothHostsRun(why)) GTEST_SKIP() << why;
  ScriptFolder folder;
  const std::string phrase = folder.Write("phrase.txt", "Quiet mode for batch jobs\r\n");
  ASSERT_FALSE(phrase.empty());
  for (const std::string& host : {SystemProgram("cscript.exe"), Cscript32()}) {
    const std::string name = UniqueProgramName("kelvaron_close_bitness");
    IdlePrograms idle(name, 1);
    ASSERT_TRUE(idle.Started()) << ::GetLastError();
    const ProgramRun run =
        RunScriptUnder(host, Example("close.vbs"), name + " " + Quoted("/phrase-file:" + phrase));
    EXPECT_EQ(run.exitCode, 0u) << host << ": " << run.output;
    EXPECT_NE(run.output.find("close.vbs: " + name + ": 1 running before, 0 left"),
              std::string::npos)
        << host << ": " << run.output;
    EXPECT_TRUE(idle.Ended(0)) << host;
  }
}

// Only the 32-bit DLL registered: the 64-bit cscript's CreateObject gets the
// class from the surrogate, which is the newest process of its listing.
TEST(OnlyThe32BitDll, The64BitCscriptListsThroughTheSurrogate) {
  std::string why;
  if (SkipUnlessBothHostsRun(why)) GTEST_SKIP() << why;
  SurrogateEnder ender;
  for (int attempt = 0; attempt < kStillAttempts; ++attempt) {
    const std::vector<SnapshotEntry> before = TakeSnapshot();
    const ProgramRun run = RunScript(Example("list.vbs"));
    const std::vector<SnapshotEntry> after = TakeSnapshot();
    const std::vector<DWORD> started = NewSurrogates(before, after);
    ender.Add(started);
    if (!OnlySurrogatesCame(before, after)) {
      ASSERT_TRUE(ender.EndAll());
      ::Sleep(kPauseMilliseconds);
      continue;
    }
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    ASSERT_EQ(started.size(), 1u) << "not one new dllhost.exe with the script's CreateObject";
    const auto listed = ReadListing(run.output);
    ASSERT_TRUE(listed) << run.output;
    const std::vector<std::string> names = Names(*listed);
    // The surrogate is the last of the snapshot and the first of the
    // listing; the script's host, gone by the second snapshot, is among
    // the rest.
    ASSERT_EQ(after.back().first, started.front());
    EXPECT_EQ(listed->size(), after.size() + 1) << run.output;
    EXPECT_EQ(::lstrcmpiA(names.front().c_str(), "dllhost.exe"), 0) << run.output;
    EXPECT_TRUE(ListsSnapshotInReverse(names, after, "cscript.exe")) << run.output;
    EXPECT_TRUE(ender.EndAll()) << "the surrogate could not be ended";
    return;
  }
  FAIL() << "the processes of the prefix never stood still around a run";
}

}  // namespace
}  // namespace kelvaron::clients
