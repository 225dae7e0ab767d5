// The kelvaron command as people run it.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/live_posix/copied_program.h"
#include "tests/support_posix/command_run.h"
#include "tests/support_posix/shared_store_file.h"

namespace {

using Outcome = kelvaron::test_support::CommandOutcome;

// Runs kelvaron through the shell, standard input from input.
Outcome RunKelvaron(const std::string& arguments, const std::string& input = "") {
  return kelvaron::test_support::RunCommand(KELVARON_TOOL_PATH " " + arguments + " 2>&1", input);
}

// The commands that the tests start, their component module and the tests
// meet in one store file, with the component registered in it for the
// whole program.
class RegisteredStore : public kelvaron::test_support::SharedStoreFile {
 public:
  RegisteredStore() : SharedStoreFile("command-test") {}
  void SetUp() override {
    SharedStoreFile::SetUp();
    const Outcome registered = RunKelvaron("register");
    ASSERT_EQ(registered.status, 0) << registered.output;
  }
};

const auto* const kStore = ::testing::AddGlobalTestEnvironment(new RegisteredStore);

// A file beside the command.
std::string BesideCommand(const std::string& name) {
  const std::string tool = KELVARON_TOOL_PATH;
  return tool.substr(0, tool.rfind('/') + 1) + name;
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
  const Outcome listed = RunKelvaron("list --json");
  EXPECT_EQ(listed.status, 0) << listed.output;
  EXPECT_NE(listed.output.find("\"name\": \"kelvaron\""), std::string::npos) << listed.output;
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

// What the command does with input it cannot use and output it cannot
// write, with hostile program names, and what close reports.

// Runs kelvaron with its standard output sent to sink; what it says on
// standard error comes back.
Outcome RunKelvaronInto(const std::string& arguments, const std::string& sink) {
  return kelvaron::test_support::RunCommand(KELVARON_TOOL_PATH " " + arguments + " 2>&1 " + sink);
}

TEST(KelvaronCommand, AFileArgumentThatCannotBeReadIsRefusedWithTheReason) {
  char pattern[] = "/tmp/kelvaron-folder-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  const std::string missing = folder + "/missing.reg";
  struct Case {
    std::string arguments;
    std::string message;
  };
  const Case cases[] = {
      {"registry import " + folder, folder + ": Is a directory"},
      {"script register " + folder, folder + ": Is a directory"},
      {"typelib " + folder, folder + ": Is a directory"},
      {"registry import " + missing, missing + ": No such file or directory"},
      {"script unregister " + missing, missing + ": No such file or directory"},
      {"typelib " + missing, missing + ": No such file or directory"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = RunKelvaron(c.arguments);
    EXPECT_EQ(outcome.status, 2) << c.arguments << outcome.output;
    EXPECT_EQ(outcome.output, "kelvaron: " + c.message + "\n") << c.arguments;
  }
  std::filesystem::remove(folder);
}

TEST(KelvaronCommand, OutputThatCannotBeWrittenFailsTheCommand) {
  const std::string commands[] = {"list", "list --json", "typelib " KELVARON_MODULE_PATH};
  for (const std::string& command : commands) {
    for (const char* sink : {">/dev/full", ">&-"}) {
      const Outcome outcome = RunKelvaronInto(command, sink);
      EXPECT_EQ(outcome.status, 2) << command << sink << outcome.output;
      EXPECT_NE(outcome.output.find("kelvaron: the output could not be written"), std::string::npos)
          << command << sink << outcome.output;
    }
  }
}

TEST(KelvaronCommand, TheListShowsControlCharactersInNamesAsEscapes) {
  const std::string unique = kelvaron::live::UniqueName("k");
  struct Case {
    std::string name;
    std::string shown;
  };
  const Case cases[] = {
      {unique + "\x1b]0;T\a\x1b[2J", unique + "\\e]0;T\\x07\\e[2J"},
      {unique + "\nFAKE 9", unique + "\\nFAKE 9"},
      {unique + "\xc2\x9bZ", unique + "\\u009bZ"},
  };
  std::vector<std::unique_ptr<kelvaron::live::CopiedSleeper>> programs;
  std::vector<kelvaron::live::ChildProcess> children;
  for (const Case& c : cases) {
    programs.push_back(std::make_unique<kelvaron::live::CopiedSleeper>(c.name));
    children.push_back(programs.back()->Start());
    ASSERT_GT(children.back().pid(), 0);
  }
  const Outcome table = RunKelvaron("list");
  ASSERT_EQ(table.status, 0) << table.output;
  for (const Case& c : cases) EXPECT_NE(table.output.find(c.shown), std::string::npos) << c.shown;
  EXPECT_EQ(table.output.find('\x1b'), std::string::npos);
  EXPECT_EQ(table.output.find("\xc2\x9b"), std::string::npos);
  EXPECT_EQ(table.output.find("\nFAKE"), std::string::npos);
}

TEST(KelvaronCommand, AnEmptyListIsASurveyThatFailed) {
  // Without /proc the platform's snapshot fails, and the component answers
  // with no programs at all.
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a command built with AddressSanitizer cannot run without /proc, which this "
                  "test hides";
#endif
  if (kelvaron::test_support::RunCommand("unshare -m true 2>/dev/null").status != 0) {
    GTEST_SKIP() << "no mount namespace of its own may be made here (needs root)";
  }
  for (const char* command : {"list", "list --json", "close no-such-program"}) {
    const Outcome outcome = kelvaron::test_support::RunCommand(
        std::string("unshare -m sh -c 'mount -t tmpfs none /proc && exec " KELVARON_TOOL_PATH " ") +
        command + "' 2>&1");
    EXPECT_EQ(outcome.status, 2) << command << outcome.output;
    EXPECT_EQ(outcome.output,
              "kelvaron: the survey failed: the running programs could not be listed\n")
        << command;
  }
}

TEST(KelvaronCommand, CloseSaysHowManyRanBeforeAndAreLeft) {
  const std::string name = kelvaron::live::UniqueName("kvleft");
  kelvaron::live::CopiedSleeper program(name);
  kelvaron::live::ChildProcess first = program.Start();
  kelvaron::live::ChildProcess second = program.Start();
  ASSERT_GT(first.pid(), 0);
  ASSERT_GT(second.pid(), 0);

  // No terminal and no phrase: each question counts as No.
  const Outcome declined = kelvaron::test_support::RunCommand(
      "setsid -w " KELVARON_TOOL_PATH " close " + name + " 2>&1 </dev/null");
  EXPECT_EQ(declined.status, 3) << declined.output;
  EXPECT_EQ(declined.output, "kelvaron: " + name + ": 2 running before, 2 left\n");

  // Silent mode, the name in other letters: both end, and the killed ones,
  // zombies until this test reaps them, count as gone.
  const Outcome closed =
      RunKelvaron("close " + std::string("KV") + name.substr(2) + " --pass-phrase-stdin",
                  "Quiet mode for batch jobs\n");
  EXPECT_EQ(closed.status, 0) << closed.output;
  EXPECT_EQ(closed.output, "kelvaron: KV" + name.substr(2) + ": 2 running before, 0 left\n");
  EXPECT_EQ(kelvaron::live::EndingSignal(first), SIGKILL);
  EXPECT_EQ(kelvaron::live::EndingSignal(second), SIGKILL);
}

}  // namespace
