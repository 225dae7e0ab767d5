// The kelvaron command as people run it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "tests/live_posix/copied_program.h"
#include "tests/support_posix/command_run.h"

namespace {

using Outcome = kelvaron::test_support::CommandOutcome;

// Runs kelvaron through the shell, standard input from input.
Outcome RunKelvaron(const std::string& arguments, const std::string& input = "") {
  return kelvaron::test_support::RunCommand(KELVARON_TOOL_PATH " " + arguments + " 2>&1", input);
}

TEST(KelvaronCommand, ListShowsEveryProgramWithItsFiguresInTheUnitAsked) {
  const Outcome table = RunKelvaron("list");
  ASSERT_EQ(table.status, 0) << table.output;
  EXPECT_NE(table.output.find("INDEX"), std::string::npos);
  EXPECT_NE(table.output.find(" kelvaron "), std::string::npos) << table.output;

  for (const char* unit : {"bytes", "kb", "mb"}) {
    const Outcome listed = RunKelvaron(std::string("list --units ") + unit);
    EXPECT_EQ(listed.status, 0) << unit << listed.output;
  }
  const Outcome bad = RunKelvaron("list --units parsecs");
  EXPECT_EQ(bad.status, 64);
  EXPECT_NE(bad.output.find("unknown unit"), std::string::npos);
}

TEST(KelvaronCommand, JsonListsTheCommandItselfWithItsOwnId) {
  const Outcome json = RunKelvaron("list --json");
  ASSERT_EQ(json.status, 0) << json.output;
  EXPECT_EQ(json.output.front(), '[');
  EXPECT_NE(json.output.find("\"name\": \"kelvaron\""), std::string::npos);
  for (const char* key : {"\"index\": 0,", "\"pid\": ", "\"used_bytes\": ", "\"total_bytes\": "}) {
    EXPECT_NE(json.output.find(key), std::string::npos) << key;
  }
}

TEST(KelvaronCommand, CloseReportsTheResultByNameAndNumberAndExitStatus) {
  const Outcome none = RunKelvaron("close no-such-program-anywhere");
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.output.find("E_FAIL (0x80004005)"), std::string::npos) << none.output;

  const Outcome silent = RunKelvaron("close no-such-program-anywhere --pass-phrase-stdin",
                                     "Quiet mode for batch jobs\n");
  EXPECT_EQ(silent.status, 1) << silent.output;

  const Outcome usage = RunKelvaron("close");
  EXPECT_EQ(usage.status, 64);
  EXPECT_EQ(RunKelvaron("frobnicate").status, 64);
}

TEST(KelvaronCommand, ClosingASleeperInSilentModeEndsIt) {
  const std::string name = kelvaron::live::UniqueName("kvcmd");
  kelvaron::live::CopiedSleeper program(name);
  kelvaron::live::ChildProcess child = program.Start();
  ASSERT_GT(child.pid(), 0);
  const Outcome closed =
      RunKelvaron("close " + name + " --pass-phrase-stdin", "Quiet mode for batch jobs\n");
  EXPECT_EQ(closed.status, 0) << closed.output;
  EXPECT_EQ(kelvaron::live::EndingSignal(child), SIGKILL);
}

}  // namespace
