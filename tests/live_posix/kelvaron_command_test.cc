// The kelvaron command as people run it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/live_posix/copied_program.h"
#include "tests/support_posix/command_run.h"
#include "tests/support_posix/shared_store_file.h"

namespace {

using Outcome = kelvaron::test_support::CommandOutcome;

// Runs kelvaron through the shell, standard input from input.
Outcome RunKelvaron(const std::string& arguments, const std::string& input = "") {
  // The shell splits and unquotes the arguments, so callers must quote what it would change.
  // Standard error is joined to standard output, and the tests find messages and listings in one
  // string.
  return kelvaron::test_support::RunCommand(KELVARON_TOOL_PATH " " + arguments + " 2>&1", input);
}

// The commands that the tests start, their component module and the tests
// meet in one store file, with the component registered in it for the
// whole program.
class RegisteredStore : public kelvaron::test_support::SharedStoreFile {
 public:
  RegisteredStore() : SharedStoreFile("command-test") {}
  // The base goes first, because register has to write into the shared store. A fatal failure here
  // keeps GoogleTest from running the tests, which would otherwise each fail for want of the
  // component.
  void SetUp() override {
    SharedStoreFile::SetUp();
    const Outcome registered = RunKelvaron("register");
    ASSERT_EQ(registered.status, 0) << registered.output;
  }
};

// The initializer runs before main, in time for the environment to be set up ahead of the first
// test. GoogleTest owns the object and deletes it.
const auto* const kStore = ::testing::AddGlobalTestEnvironment(new RegisteredStore);

// A file beside the command.
std::string BesideCommand(const std::string& name) {
  const std::string tool = KELVARON_TOOL_PATH;
  // The slash is kept: /opt/bin/kelvaron gives /opt/bin/ and the name. Without a slash rfind gives
  // npos, npos + 1 wraps to 0, and the name stands alone.
  return tool.substr(0, tool.rfind('/') + 1) + name;
}

TEST(KelvaronCommand, ListShowsEveryProgramWithItsFiguresInTheUnitAsked) {
  const Outcome table = RunKelvaron("list");
  ASSERT_EQ(table.status, 0) << table.output;
  EXPECT_NE(table.output.find("INDEX"), std::string::npos);
  // The command is itself a running program while it surveys, so its own row is sure to be there.
  // The spaces on both sides keep a path or a longer name from matching.
  EXPECT_NE(table.output.find(" kelvaron "), std::string::npos) << table.output;

  for (const char* unit : {"bytes", "kb", "mb"}) {
    const Outcome listed = RunKelvaron(std::string("list --units ") + unit);
    EXPECT_EQ(listed.status, 0) << unit << listed.output;
  }
  const Outcome bad = RunKelvaron("list --units parsecs");
  // Status 64 stands for a command line that cannot be used, here and in the tests below, apart
  // from 2 for work that failed.
  EXPECT_EQ(bad.status, 64);
  EXPECT_NE(bad.output.find("unknown unit"), std::string::npos);
}

TEST(KelvaronCommand, JsonListsTheCommandItself) {
  const Outcome json = RunKelvaron("list --json");
  ASSERT_EQ(json.status, 0) << json.output;
  EXPECT_EQ(json.output.front(), '[');
  EXPECT_NE(json.output.find("\"name\": \"kelvaron\""), std::string::npos);
  for (const char* key : {"\"index\": 0,", "\"used_bytes\": ", "\"total_bytes\": "}) {
    EXPECT_NE(json.output.find(key), std::string::npos) << key;
  }
}

TEST(KelvaronCommand, RegisterAndUnregisterWorkAsRegsvr32AndListSaysHowToRegister) {
  // The store is shared by the whole test program, so the component has to be back before this
  // test ends. The first case of the table registers it again, which is why that case must stay
  // and succeed.
  const Outcome unregistered = RunKelvaron("unregister");
  EXPECT_EQ(unregistered.status, 0) << unregistered.output;
  const Outcome missing = RunKelvaron("list");
  EXPECT_EQ(missing.status, 2) << missing.output;
  EXPECT_NE(missing.output.find("\"Kelvaron.Programs\" is not registered"), std::string::npos)
      << missing.output;
  EXPECT_NE(missing.output.find("kelvaron register"), std::string::npos) << missing.output;

  struct Case {
    std::string arguments;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"register", 0, "DllRegisterServer in " KELVARON_MODULE_PATH " succeeded"},
      {"register /nonexistent/Kelvaron.so", 2, "cannot load the module"},
      {"unregister " + BesideCommand("libkelvaron_runtime.so"), 2,
       "exports no DllUnregisterServer"},
      {"register a b", 64, "at most the path"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = RunKelvaron(c.arguments);
    EXPECT_EQ(outcome.status, c.status) << c.arguments << outcome.output;
    EXPECT_NE(outcome.output.find(c.message), std::string::npos) << c.arguments << outcome.output;
  }
  // The refused commands after the first case have left the registration as it was, and the list
  // works again.
  const Outcome listed = RunKelvaron("list --json");
  EXPECT_EQ(listed.status, 0) << listed.output;
  EXPECT_NE(listed.output.find("\"name\": \"kelvaron\""), std::string::npos) << listed.output;
}

TEST(KelvaronCommand, CloseReportsTheResultByNameAndNumberAndExitStatus) {
  const Outcome none = RunKelvaron("close no-such-program-anywhere");
  // Status 1 means that no program of that name was there to close; compare 3 below, where
  // programs were found and some are left.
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

TEST(KelvaronCommand, ClosingItsOwnNameEndsTheOthersAndNotItself) {
  // The command under the sleeper's name, through a link of that name.
  const std::string name = kelvaron::live::UniqueName("kvself");
  char folder[] = "/tmp/kelvaron-self-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string command = std::string(folder) + "/" + name;
  ASSERT_EQ(symlink(KELVARON_TOOL_PATH, command.c_str()), 0);
  kelvaron::live::CopiedSleeper program(name);
  kelvaron::live::ChildProcess child = program.Start();
  ASSERT_GT(child.pid(), 0);
  const Outcome closed = kelvaron::test_support::RunCommand(
      command + " close " + name + " --pass-phrase-stdin 2>&1", "Quiet mode for batch jobs\n");
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  EXPECT_EQ(closed.status, 0) << closed.output;
  EXPECT_EQ(kelvaron::live::EndingSignal(child), SIGKILL);
}

}  // namespace
