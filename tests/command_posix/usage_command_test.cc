// The help and the usage errors of kelvaron as people meet them: help on
// standard output, a usage error as one line on standard error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support_posix/command_run.h"
#include "tests/support_posix/scratch_folder.h"

namespace {

using Outcome = kelvaron::test_support::CommandOutcome;

// Each test gets a scratch folder of its own. The fixture only works out the store's path and
// never creates the file, so a test can tell from its existence whether a command made it.
class UsageCommand : public ::testing::Test {
 protected:
  // What kelvaron writes to standard output (error: to standard error).
  Outcome Run(const std::string& arguments, bool error = false) {
    // The shell applies redirections from left to right. For error, standard error is first joined
    // to the captured output and only then is standard output discarded; in the other order both
    // would be lost.
    return kelvaron::test_support::RunCommand("KELVARON_REGISTRY='" + store_ +
                                              "' " KELVARON_TOOL_PATH " " + arguments +
                                              (error ? " 2>&1 >/dev/null" : " 2>/dev/null"));
  }

  kelvaron::testing_support::ScratchFolder folder_;
  // Initialised from folder_, so it must stay declared after it.
  std::string store_ = folder_.File("registry.db");
};

TEST_F(UsageCommand, HelpGoesToStandardOutputForEachCommand) {
  const Outcome overview = Run("--help");
  EXPECT_EQ(overview.status, 0);
  // rfind with position 0 can match only at the very start, so this tests a prefix: any text
  // before the usage line fails it.
  EXPECT_EQ(overview.output.rfind("usage: kelvaron COMMAND", 0), 0u) << overview.output;
  EXPECT_NE(overview.output.find("KELVARON_REGISTRY"), std::string::npos);
  EXPECT_NE(overview.output.find("~/.local/share/kelvaron/registry.db"), std::string::npos);
  EXPECT_EQ(Run("help").output, overview.output);
  EXPECT_EQ(Run("-h").output, overview.output);

  // Each command's own help: its usage lines and options, not another's,
  // whatever else stands on the line.
  const struct {
    const char* arguments;
    // The start of the expected text may name a sibling: 'registry import' is answered with help
    // that begins with 'registry export', and 'unregister' with that of 'register', because each
    // pair shares one help text.
    const char* begins;
    const char* option;
  } cases[] = {
      {"list --help", "usage: kelvaron list", "--units"},
      {"help list", "usage: kelvaron list", "--top"},
      {"list --top --help", "usage: kelvaron list", "--sort"},
      {"close -h", "usage: kelvaron close", "--pass-phrase-stdin"},
      {"registry import --help", "usage: kelvaron registry export", "--code-page"},
      {"script register x --set --help", "usage: kelvaron script register", "--set"},
      {"pass-phrase set --help", "usage: kelvaron pass-phrase set", "reset"},
      {"unregister --help", "usage: kelvaron register", "regsvr32 /u"},
  };
  for (const auto& c : cases) {
    const Outcome help = Run(c.arguments);
    EXPECT_EQ(help.status, 0) << c.arguments;
    EXPECT_EQ(help.output.rfind(c.begins, 0), 0u) << c.arguments << help.output;
    EXPECT_NE(help.output.find(c.option), std::string::npos) << c.arguments << help.output;
    // None of the cases asks about typelib, so its usage line appearing here would mean that help
    // for more than the named command was printed.
    EXPECT_EQ(help.output.find("kelvaron typelib"), std::string::npos) << c.arguments;
  }
  // No store was needed, nor made, for any of it.
  EXPECT_FALSE(std::filesystem::exists(store_));
}

TEST_F(UsageCommand, AUsageErrorIsOneLineThatNamesTheFaultAndTheHelp) {
  const struct {
    const char* arguments;
    const char* line;
  } cases[] = {
      {"", "no command given; see 'kelvaron --help'"},
      {"frobnicate", "unknown command 'frobnicate'; see 'kelvaron --help'"},
      {"help frobnicate", "no command 'frobnicate'; see 'kelvaron --help'"},
      {"list --top",
       "--top needs a count of rows after it, and none was given; see 'kelvaron "
       "list --help'"},
      {"list --top=0", "--top needs a count of 1 or more, not '0'; see 'kelvaron list --help'"},
      {"list --sort=rss",
       "unknown sort key 'rss' (pid, name, used or total); see 'kelvaron list "
       "--help'"},
      {"list --json=yes", "--json takes no value, not 'yes'; see 'kelvaron list --help'"},
      {"close", "close needs the name of a program; see 'kelvaron close --help'"},
      {"close --quiet x", "unknown option '--quiet'; see 'kelvaron close --help'"},
      {"registry export --code-page 1252",
       "--code-page is for import alone; see 'kelvaron registry --help'"},
      {"script register",
       "script takes 'register FILE' or 'unregister FILE', then --set "
       "NAME=TEXT; see 'kelvaron script --help'"},
      {"register a b",
       "register and unregister take at most the path of a module; see "
       "'kelvaron register --help'"},
  };
  for (const auto& c : cases) {
    const Outcome refused = Run(c.arguments, true);
    // 64 is EX_USAGE of sysexits.h. It keeps a mistyped command apart from one that was understood
    // but failed, which the next test expects to end with 2.
    EXPECT_EQ(refused.status, 64) << c.arguments;
    // The whole output is compared, so a second line, a missing newline or a different prefix
    // fails as well.
    EXPECT_EQ(refused.output, std::string("kelvaron: ") + c.line + "\n") << c.arguments;
    // A second run captures standard output instead, which must stay empty so that a script
    // reading it never takes an error for data.
    EXPECT_EQ(Run(c.arguments).output, "") << c.arguments;
  }
}

TEST_F(UsageCommand, AValueIsTakenAfterAnEqualsSignOrAsTheNextArgument) {
  // Only the path is formed and no file is written, so an import that gets past its options must
  // fail on opening it.
  const std::string file = folder_.File("missing.reg");
  // Both forms reach the same step: the file that is not there.
  for (const std::string& arguments :
       {"registry import --code-page=65001 " + file, "registry import --code-page 65001 " + file,
        "registry --code-page 65001 import " + file}) {
    const Outcome refused = Run(arguments, true);
    // Status 2 rather than 64 shows that the option and its value were accepted in all three
    // spellings, including the one with the option before 'import'.
    EXPECT_EQ(refused.status, 2) << arguments;
    EXPECT_NE(refused.output.find("No such file or directory"), std::string::npos)
        << arguments << refused.output;
  }
}

}  // namespace
