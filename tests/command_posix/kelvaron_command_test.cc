// The kelvaron command as people run it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/support_posix/command_run.h"
#include "tests/support_posix/copied_program.h"
#include "tests/support_posix/shared_store_file.h"
// For the store's messages.
#include "platform/constants.h"
#include "platform/posix/registry/sqlite_errors.h"
#include "platform/posix/registry/sqlite_registry_services.h"
#include "tests/support_posix/scratch_folder.h"
#include "tools/console/result_names.h"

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
  for (const char* key : {"\"index\": 0,", "\"pid\": ", "\"used_bytes\": ", "\"total_bytes\": "}) {
    EXPECT_NE(json.output.find(key), std::string::npos) << key;
  }
}

TEST(KelvaronCommand, ListShowsTheProcessIdOfAProgramItStartedAndSortsAndCuts) {
  const std::string name = kelvaron::live::UniqueName("kvpid");
  kelvaron::live::CopiedSleeper program(name);
  kelvaron::live::ChildProcess child = program.Start();
  ASSERT_GT(child.Pid(), 0);
  const Outcome json = RunKelvaron("list --json --sort pid");
  ASSERT_EQ(json.status, 0) << json.output;
  EXPECT_NE(
      json.output.find("\"pid\": " + std::to_string(child.Pid()) + ", \"name\": \"" + name + "\""),
      std::string::npos)
      << json.output;
  const Outcome top = RunKelvaron("list --sort used --top 3");
  ASSERT_EQ(top.status, 0) << top.output;
  EXPECT_EQ(std::count(top.output.begin(), top.output.end(), '\n'), 1 + 3) << top.output;
  // A count past the rows there are, past what a number of the machine
  // holds too, lists every row.
  for (const char* count : {"1000000000", "18446744073709551616", "00099999999999999999999999"}) {
    const Outcome all = RunKelvaron(std::string("list --sort pid --top ") + count);
    EXPECT_EQ(all.status, 0) << count << all.output;
    EXPECT_NE(all.output.find(" " + name + " "), std::string::npos) << count << all.output;
  }
  for (const char* bad : {"list --top 0", "list --top 000", "list --top -1", "list --top x",
                          "list --sort rss", "list --top"}) {
    EXPECT_EQ(RunKelvaron(bad).status, 64) << bad;
  }
}

// The lines of text, each without its line end.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// Characters, not bytes: a name may hold some of more than one byte.
std::size_t Width(const std::string& line) {
  return static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Whether the process runs: there, and not ended awaiting its parent.
bool Runs(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// The process ids of a table's rows, in order; each row "INDEX PID NAME...".
std::vector<long> RowPids(const std::vector<std::string>& rows) {
  std::vector<long> ids;
  ids.reserve(rows.size());
  for (const std::string& row : rows) ids.push_back(std::stol(row.substr(5, 9)));
  return ids;
}

// Two copies of a program of a name of their own, running for a minute.
struct Namesakes {
  explicit Namesakes(const char* stem)
      : name(kelvaron::live::UniqueName(stem)),
        program(name),
        first(program.Start()),
        second(program.Start()) {}
  // The name in capitals, which the component matches case aside.
  std::string Upper() const {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
  }

  const std::string name;
  kelvaron::live::CopiedSleeper program;
  kelvaron::live::ChildProcess first;
  kelvaron::live::ChildProcess second;
};

TEST(KelvaronCommand, ListsTheProgramsOfANamePatternOrAProcessIdInEitherOrder) {
  Namesakes programs("kvsel");
  ASSERT_GT(programs.first.Pid(), 0);
  ASSERT_GT(programs.second.Pid(), 0);
  const std::string& name = programs.name;
  const std::string upper = programs.Upper();
  const std::string pattern = "'" + upper.substr(0, 3) + "*" + upper.substr(4) + "'";
  const Outcome named = RunKelvaron("list --no-header --name=" + pattern);
  ASSERT_EQ(named.status, 0) << named.output;
  const std::vector<std::string> rows = Lines(named.output);
  ASSERT_EQ(rows.size(), 2u) << named.output;
  for (const std::string& row : rows) EXPECT_NE(row.find(" " + name + " "), std::string::npos);
  // Indexes and figures change from one survey to the next; the ids stay.
  const std::vector<long> order = RowPids(rows);
  const Outcome reversed = RunKelvaron("list --reverse --no-header --name " + pattern);
  EXPECT_EQ(RowPids(Lines(reversed.output)), (std::vector<long>{order[1], order[0]}))
      << reversed.output;

  const Outcome byPid = RunKelvaron("list --json --pid " + std::to_string(programs.second.Pid()));
  ASSERT_EQ(byPid.status, 0) << byPid.output;
  EXPECT_EQ(std::count(byPid.output.begin(), byPid.output.end(), '{'), 1) << byPid.output;
  EXPECT_NE(byPid.output.find("\"pid\": " + std::to_string(programs.second.Pid()) +
                              ", \"name\": \"" + name + "\""),
            std::string::npos)
      << byPid.output;
  // Both filters at once; and a pattern that matches none gives only the header.
  EXPECT_EQ(Lines(RunKelvaron("list --no-header --name " + name + " --pid " +
                              std::to_string(programs.first.Pid()))
                      .output)
                .size(),
            1u);
  EXPECT_EQ(Lines(RunKelvaron("list --name " + name + "x").output).size(), 1u);
  for (const char* bad : {"list --pid x", "list --pid -1", "list --pid 4294967296", "list --pid"}) {
    EXPECT_EQ(RunKelvaron(bad).status, 64) << bad;
  }
}

TEST(KelvaronCommand, ADryRunListsWhatACloseWouldAskAboutInItsOrderAndEndsNothing) {
  Namesakes programs("kvdry");
  ASSERT_GT(programs.first.Pid(), 0);
  ASSERT_GT(programs.second.Pid(), 0);
  const std::string& name = programs.name;
  const std::string upper = programs.Upper();

  const Outcome listed = RunKelvaron("list --no-header --name " + name);
  const Outcome dry = RunKelvaron("close --dry-run " + upper);
  ASSERT_EQ(dry.status, 0) << dry.output;
  std::vector<std::string> lines = Lines(dry.output);
  ASSERT_EQ(lines.size(), 4u) << dry.output;
  EXPECT_EQ(lines[0], "INDEX     PID  NAME");
  EXPECT_NE(
      lines[3].find("a close would ask about 2 programs called '" + upper + "', in this order"),
      std::string::npos)
      << dry.output;
  // The component's order, index 0 first, which the list shows too.
  const std::vector<long> asked = RowPids({lines[1], lines[2]});
  EXPECT_EQ(asked, RowPids(Lines(listed.output))) << dry.output << listed.output;
  EXPECT_LT(std::stol(lines[1].substr(0, 5)), std::stol(lines[2].substr(0, 5))) << dry.output;
  EXPECT_EQ(std::set<long>(asked.begin(), asked.end()),
            (std::set<long>{programs.first.Pid(), programs.second.Pid()}));

  // With the pass phrase the close would end them without asking; still
  // nothing is ended.
  const Outcome silent =
      RunKelvaron("close --dry-run --pass-phrase-stdin " + name, "Quiet mode for batch jobs\n");
  EXPECT_EQ(silent.status, 0) << silent.output;
  EXPECT_NE(silent.output.find("would end, without asking, 2 programs"), std::string::npos)
      << silent.output;
  EXPECT_TRUE(Runs(programs.first.Pid()));
  EXPECT_TRUE(Runs(programs.second.Pid()));

  const Outcome none = RunKelvaron("close --dry-run " + name + "x");
  EXPECT_EQ(none.status, 1) << none.output;
  EXPECT_NE(none.output.find("no program called '" + name + "x' is listed"), std::string::npos);
}

TEST(KelvaronCommand, AClosesWrongPassPhraseIsToldAndEachProgramWasAsked) {
  const std::string name = kelvaron::live::UniqueName("kvwrong");
  kelvaron::live::CopiedSleeper program(name);
  kelvaron::live::ChildProcess child = program.Start();
  ASSERT_GT(child.Pid(), 0);
  // Without a terminal to answer it, each question counts as No.
  const Outcome wrong = kelvaron::test_support::RunCommand(
      "echo 'quiet mode for batch jobs' | setsid " KELVARON_TOOL_PATH
      " close --pass-phrase-stdin " +
      name + " 2>&1");
  EXPECT_EQ(wrong.status, 3) << wrong.output;
  EXPECT_NE(wrong.output.find("kelvaron: the pass phrase does not match the setting: each program "
                              "was asked about\n"),
            std::string::npos)
      << wrong.output;
  EXPECT_NE(wrong.output.find(name + ": 1 running before, 1 left"), std::string::npos)
      << wrong.output;
  EXPECT_EQ(wrong.output.find("quiet mode"), std::string::npos) << "the phrase was shown";
  EXPECT_TRUE(Runs(child.Pid()));
}

TEST(KelvaronCommand, TheHeaderIsAsWideAsTheRowsInEveryUnit) {
  for (const char* units : {"", " --units bytes", " --units kb", " --units mb"}) {
    const Outcome table = RunKelvaron(std::string("list --name kelvaron") + units);
    ASSERT_EQ(table.status, 0) << table.output;
    const std::vector<std::string> lines = Lines(table.output);
    ASSERT_GE(lines.size(), 2u) << table.output;
    for (const std::string& line : lines) {
      EXPECT_EQ(Width(line), Width(lines[0])) << units << "\n" << table.output;
    }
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
  ASSERT_GT(child.Pid(), 0);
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
      {"registry import " + folder, folder + ": Is a directory; nothing was changed"},
      {"script register " + folder, folder + ": Is a directory"},
      {"typelib " + folder, folder + ": Is a directory"},
      {"registry import " + missing, missing + ": No such file or directory; nothing was changed"},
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
    ASSERT_GT(children.back().Pid(), 0);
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
  ASSERT_GT(first.Pid(), 0);
  ASSERT_GT(second.Pid(), 0);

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

// A program that was killed and that its parent (this test) has not yet
// collected stays in /proc and may still be opened and signalled, but it no
// longer runs: close passes it over without a question, and with nothing
// else of the name it fails as for a name that no program bears.
TEST(KelvaronCommand, CloseCountsAKilledUncollectedProgramAsNoneAndFails) {
  const std::string name = kelvaron::live::UniqueName("kvzombie");
  kelvaron::live::CopiedSleeper program(name);
  kelvaron::live::ChildProcess zombie = program.Start();
  ASSERT_GT(zombie.Pid(), 0);
  ASSERT_TRUE(zombie.KillLeavingZombie());
  const struct {
    const char* what;
    std::string command;
    std::string input;
  } cases[] = {
      // No terminal: a question, were one asked, would count as No.
      {"confirming", "setsid -w " KELVARON_TOOL_PATH " close " + name + " 2>&1 </dev/null", ""},
      {"silent", KELVARON_TOOL_PATH " close " + name + " --pass-phrase-stdin 2>&1",
       "Quiet mode for batch jobs\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = kelvaron::test_support::RunCommand(c.command, c.input);
    EXPECT_EQ(outcome.status, 1) << c.what << outcome.output;
    EXPECT_NE(outcome.output.find("no program called '" + name + "' was closed"), std::string::npos)
        << c.what << outcome.output;
    EXPECT_NE(outcome.output.find("E_FAIL (0x80004005)"), std::string::npos) << c.what;
    EXPECT_NE(outcome.output.find(name + ": 0 running before, 0 left\n"), std::string::npos)
        << c.what << outcome.output;
  }
  EXPECT_EQ(kelvaron::live::EndingSignal(zombie), SIGKILL);
}

// The store's messages: a store that cannot be opened is named, with its
// path and reason, by every command that uses it; one that its user may
// read but not write is read, and register says why it fails.
namespace store_messages {

using kelvaron::testing_support::ScratchFolder;

TEST(KelvaronStoreMessages, EveryCommandNamesAStoreThatCannotBeOpened) {
  ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string notAStore = folder.File("notes.txt");
  std::ofstream(notAStore) << "no store\n";
  const std::string script = folder.File("a.rgs");
  std::ofstream(script) << "HKCU { NoWhere }\n";
  const std::string regFile = folder.File("a.reg");
  std::ofstream(regFile) << "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\X]\n";
  struct Store {
    std::string path;
    const char* reason;
  };
  const Store stores[] = {
      {notAStore, "ERROR_REGISTRY_CORRUPT (1015)"},
      {folder.File("missing/registry.db"), "ERROR_REGISTRY_IO_FAILED (1016)"},
  };
  const std::string commands[] = {
      "list",
      "close someone",
      "register",
      "unregister",
      "registry export",
      "registry import " + regFile,
      "script register " + script,
      "pass-phrase reset",
      "pass-phrase set",
  };
  for (const Store& store : stores) {
    for (const std::string& command : commands) {
      SCOPED_TRACE(store.path + ": " + command);
      const Outcome named = kelvaron::test_support::RunCommand(
          "KELVARON_REGISTRY='" + store.path + "' " KELVARON_TOOL_PATH " " + command + " 2>&1",
          "phrase\n");
      EXPECT_EQ(named.status, 2) << named.output;
      // A store that is not there, for a command that makes none.
      const bool reads = command == "list" || command == "close someone" ||
                         command == "registry export" || command == "pass-phrase reset";
      const std::string told =
          reads && store.path != notAStore
              ? "there is no registry store " + store.path + ": "
              : "the registry store " + store.path + " cannot be opened: " + store.reason;
      EXPECT_NE(named.output.find(told), std::string::npos) << named.output;
      EXPECT_EQ(named.output.find("not registered"), std::string::npos) << named.output;
    }
  }
}

// Who reads the store: nobody, through setpriv, when the test runs as root
// (who ignores file modes); else this user.
bool ReaderPrefix(std::string& prefix, std::string& why) {
  if (geteuid() != 0) return true;
  if (access("/usr/bin/setpriv", X_OK) != 0) {
    why = "running as root, who ignores file modes, without setpriv to run as nobody";
    return false;
  }
  prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  return true;
}

TEST(KelvaronStoreMessages, AStoreItsUserMayNotWriteIsReadWithANoteAndRegisterIsRefused) {
  std::string reader, why;
  if (!ReaderPrefix(reader, why)) GTEST_SKIP() << why;
  struct Case {
    const char* what;
    bool closeLog;  // the log put into the file and its files gone
    mode_t folderMode;
  };
  const Case cases[] = {
      {"with the log its writer left", false, 0755},
      {"as the file stands, in a folder that takes no log", true, 0555},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string path = folder.File("registry.db");
    const std::string store = "KELVARON_REGISTRY='" + path + "' ";
    const Outcome registered =
        kelvaron::test_support::RunCommand(store + KELVARON_TOOL_PATH " register 2>&1");
    ASSERT_EQ(registered.status, 0) << registered.output;
    if (c.closeLog) {
      kelvaron::platform::posix::registry::SqliteRegistryServices last(path);
      ASSERT_EQ(last.RegFlushKey(kelvaron::platform::HKEY_CLASSES_ROOT), 0);
    }
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(chmod(folder.Path().c_str(), c.folderMode), 0);
    if (c.closeLog) {
      struct stat log {};
      ASSERT_NE(stat((path + "-wal").c_str(), &log), 0) << "the log is gone";
    }
    const std::string command = store + reader + KELVARON_TOOL_PATH " ";
    const auto run = [&](const std::string& arguments) {
      return kelvaron::test_support::RunCommand(command + arguments + " 2>&1");
    };
    const Outcome listed = run("list --json");
    EXPECT_EQ(listed.status, 0) << listed.output;
    EXPECT_NE(listed.output.find("\"name\": \"kelvaron\""), std::string::npos) << listed.output;
    const Outcome exported = run("registry export HKCR\\\\Kelvaron.Programs");
    EXPECT_EQ(exported.status, 0) << exported.output;
    EXPECT_NE(exported.output.find("[HKEY_CLASSES_ROOT\\Kelvaron.Programs]"), std::string::npos)
        << exported.output;
    const std::string unwritable =
        "the registry store " + path + " can be read but not written: ERROR_ACCESS_DENIED (5)";
    // Those that only read say that the store is open for reading only.
    for (const Outcome* reading : {&listed, &exported}) {
      EXPECT_NE(
          reading->output.find("kelvaron: note: " + unwritable + "; it is open for reading only\n"),
          std::string::npos)
          << reading->output;
    }
    // register is refused before the module is loaded.
    const Outcome refused = run("register");
    EXPECT_EQ(refused.status, 2) << refused.output;
    EXPECT_EQ(refused.output, "kelvaron: " + unwritable + "\n");
    chmod(folder.Path().c_str(), 0700);
  }
}

TEST(KelvaronStoreMessages, NamesEveryResultTheStoreCanGive) {
  using kelvaron::tools::DescribeError;
  using kelvaron::tools::DescribeResult;
  struct Case {
    std::uint32_t result;
    const char* text;
  };
  const Case cases[] = {
      {0x80070070, "HRESULT_FROM_WIN32(ERROR_DISK_FULL) (0x80070070)"},
      {0x800703F7, "HRESULT_FROM_WIN32(ERROR_REGISTRY_CORRUPT) (0x800703F7)"},
      {0x800703F8, "HRESULT_FROM_WIN32(ERROR_REGISTRY_IO_FAILED) (0x800703F8)"},
      {0x80070519, "HRESULT_FROM_WIN32(ERROR_UNKNOWN_REVISION) (0x80070519)"},
      {0x800700AA, "HRESULT_FROM_WIN32(ERROR_BUSY) (0x800700AA)"},
      {0x80070002, "HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) (0x80070002)"},
      {0x80070005, "E_ACCESSDENIED (0x80070005)"},
      {0x80040150, "REGDB_E_READREGDB (0x80040150)"},
      {0x8002801C, "TYPE_E_REGISTRYACCESS (0x8002801C)"},
      {0x80071234, "0x80071234"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DescribeResult(static_cast<kelvaron::platform::HRESULT>(c.result)), c.text);
  }
  EXPECT_EQ(DescribeError(112), "ERROR_DISK_FULL (112)");
  EXPECT_EQ(DescribeError(4660), "error 4660");
  // Whatever SQLite answers, the store's error has a name.
  for (int code = 0; code <= SQLITE_WARNING; ++code) {
    const std::string text =
        DescribeError(kelvaron::platform::posix::registry::RegistryErrorFromSqlite(code));
    EXPECT_NE(text.rfind("ERROR_", 0), std::string::npos) << code << ": " << text;
  }
  for (const kelvaron::platform::LONG error :
       {kelvaron::platform::ERROR_PATH_NOT_FOUND, kelvaron::platform::ERROR_INVALID_HANDLE,
        kelvaron::platform::ERROR_KEY_DELETED, kelvaron::platform::ERROR_BAD_PATHNAME,
        kelvaron::platform::ERROR_MORE_DATA, kelvaron::platform::ERROR_NO_MORE_ITEMS,
        kelvaron::platform::ERROR_UNSUPPORTED_TYPE, kelvaron::platform::ERROR_UNKNOWN_REVISION}) {
    EXPECT_EQ(DescribeError(error).rfind("ERROR_", 0), 0u) << error;
  }
}

}  // namespace store_messages

TEST(KelvaronCommand, ClosingItsOwnNameEndsTheOthersAndNotItself) {
  // The command under the sleeper's name, through a link of that name.
  const std::string name = kelvaron::live::UniqueName("kvself");
  char folder[] = "/tmp/kelvaron-self-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string command = std::string(folder) + "/" + name;
  ASSERT_EQ(symlink(KELVARON_TOOL_PATH, command.c_str()), 0);
  kelvaron::live::CopiedSleeper program(name);
  kelvaron::live::ChildProcess child = program.Start();
  ASSERT_GT(child.Pid(), 0);
  const Outcome closed = kelvaron::test_support::RunCommand(
      command + " close " + name + " --pass-phrase-stdin 2>&1", "Quiet mode for batch jobs\n");
  std::error_code error;
  std::filesystem::remove_all(folder, error);
  EXPECT_EQ(closed.status, 0) << closed.output;
  EXPECT_EQ(kelvaron::live::EndingSignal(child), SIGKILL);
}

}  // namespace
