// kelvaron registry export and import, and the pass phrase kept in the
// registry, as people run them: each run a process of its own on one store.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <string_view>

#include "platform/constants.h"
#include "platform/posix/registry/sqlite_registry_services.h"
#include "platform/scoped_key.h"
#include "tests/support_posix/command_run.h"
#include "tests/support_posix/scratch_folder.h"

namespace {

using Outcome = kelvaron::test_support::CommandOutcome;

// Checks the tool from outside, by exit status and printed text, with a scratch folder and store
// path for each test. Tests write a .reg or script file, run a command on it, then often export
// the key again to prove what the store holds, above all that a refused file changed nothing. Two
// tests fill the store through SqliteRegistryServices instead, and close it before the tool opens
// it. The statuses expected are 0 for success, 1 for an export that had to leave keys out, 2 for a
// command that failed and 64 for a command line that is wrong.
class RegistryCommand : public ::testing::Test {
 protected:
  // Runs kelvaron on this test's store; standard error goes with the output
  // when both is set.
  Outcome Run(const std::string& arguments, const std::string& input = "", bool both = true) {
    // The command is text for a shell, so the store's path stands in single quotes and the
    // arguments must bring their own quotes. The redirection comes last, after any that the
    // arguments hold, which matters to a caller that redirects for itself.
    return kelvaron::test_support::RunCommand("KELVARON_REGISTRY='" + store_ +
                                                  "' " KELVARON_TOOL_PATH " " + arguments +
                                                  (both ? " 2>&1" : ""),
                                              input);
  }

  std::string Write(const std::string& name, const std::string& text) {
    return folder_.Write(name, text);
  }

  kelvaron::testing_support::ScratchFolder folder_;
  // Built from folder_, so it must stay declared after it: members are initialized in the order of
  // their declaration.
  std::string store_ = folder_.File("registry.db");
};

TEST_F(RegistryCommand, KeepsThePassPhraseSettingBetweenRuns) {
  ASSERT_EQ(Run("pass-phrase set", "a new phrase\n").status, 0);
  // Standard error is kept out wherever an export is compared as text, so that a message cannot
  // mix with it.
  const Outcome shown =
      Run("registry export 'HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelvaron\\Programs'", "", false);
  ASSERT_EQ(shown.status, 0) << shown.output;
  // A search backwards from position 0 can match only there, so this asks whether the output
  // starts with the text. What follows the last dollar sign is left unchecked.
  EXPECT_EQ(shown.output.rfind("Windows Registry Editor Version 5.00\n\n"
                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelvaron\\Programs]\n"
                               "\"SilentModePassPhrase\"=\"pbkdf2-sha256$100000$",
                               0),
            0u)
      << shown.output;
  ASSERT_EQ(Run("pass-phrase reset").status, 0);
  // The reset removes the value but leaves its key, so the export still has the key's line. The
  // short root name HKLM is accepted and printed in full.
  EXPECT_EQ(Run("registry export 'HKLM\\SOFTWARE\\Kelvaron\\Programs'", "", false).output,
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelvaron\\Programs]\n\n");
}

TEST_F(RegistryCommand, ImportsAFileAndRefusesOneNotOfTheFormat) {
  // Written with CRLF line ends, while the export expected below has LF alone: the comparison is
  // with the tool's own form, not with the bytes of this file.
  const std::string good = Write("good.reg",
                                 "Windows Registry Editor Version 5.00\r\n\r\n"
                                 "[HKEY_CURRENT_USER\\Software\\Demo]\r\n"
                                 "@=\"first\"\r\n\"n\"=dword:00000010\r\n");
  const Outcome imported = Run("registry import '" + good + "'");
  EXPECT_EQ(imported.status, 0) << imported.output;
  const std::string expected =
      "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Demo]\n"
      "@=\"first\"\n\"n\"=dword:00000010\n\n";
  EXPECT_EQ(Run("registry export 'HKEY_CURRENT_USER\\Software\\Demo'", "", false).output, expected);

  const std::string bad = Write("bad.reg",
                                "Windows Registry Editor Version 5.00\n\n"
                                "[HKEY_CURRENT_USER\\Software\\Demo]\n@=\"second\"\n"
                                "\"n\"=dword:zz\n");
  const Outcome refused = Run("registry import '" + bad + "'");
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.output.find("line 5"), std::string::npos) << refused.output;
  EXPECT_NE(refused.output.find("nothing was changed"), std::string::npos) << refused.output;
  EXPECT_EQ(Run("registry export 'HKEY_CURRENT_USER\\Software\\Demo'", "", false).output, expected);

  // Well-formed commands whose file, key or root key does not exist give 2; the two after them
  // lack a word of the command line itself and give 64.
  EXPECT_EQ(Run("registry import '" + folder_.File("missing.reg") + "'").status, 2);
  EXPECT_EQ(Run("registry export 'HKEY_CURRENT_USER\\Software\\Missing'").status, 2);
  EXPECT_EQ(Run("registry export 'HKEY_NOWHERE\\x'").status, 2);
  EXPECT_EQ(Run("registry").status, 64);
  EXPECT_EQ(Run("registry import").status, 64);
}

// An empty KELVARON_REGISTRY names no store: it is refused, never taken for
// the default store (here one in the test's own folder, had it been taken).
TEST_F(RegistryCommand, RefusesAnEmptyStoreVariable) {
  for (const char* command : {"registry export", "list", "pass-phrase reset"}) {
    SCOPED_TRACE(command);
    // Run cannot serve here, as it puts the test's store into the variable. HOME points into the
    // scratch folder to keep a default store away from the user's own.
    const Outcome refused = kelvaron::test_support::RunCommand(
        "HOME='" + folder_.Path() + "' XDG_DATA_HOME= KELVARON_REGISTRY= " KELVARON_TOOL_PATH " " +
        command + " 2>&1");
    EXPECT_EQ(refused.status, 2) << refused.output;
    EXPECT_NE(refused.output.find("KELVARON_REGISTRY is set but empty"), std::string::npos)
        << refused.output;
  }
}

TEST_F(RegistryCommand, FailsCleanlyWhenTheStoreCannotBeOpened) {
  store_ = folder_.Path();  // a folder is no store
  // Both a command that reads and one that writes are tried, since each must report the failed
  // opening by name and number.
  const Outcome refused = Run("registry export");
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.output.find("cannot be opened: ERROR_REGISTRY_IO_FAILED (1016)"),
            std::string::npos)
      << refused.output;
  const Outcome unset = Run("pass-phrase set", "x\n");
  EXPECT_EQ(unset.status, 2);
  EXPECT_NE(unset.output.find("cannot be opened: ERROR_REGISTRY_IO_FAILED (1016)"),
            std::string::npos)
      << unset.output;
}

TEST_F(RegistryCommand, RefusesAFileItCannotReadWithTheReason) {
  // Makes the store first, so that the refusals below are about the file and not about a store
  // that is missing.
  EXPECT_EQ(Run("pass-phrase set", "x\n").status, 0);
  const std::string locked = Write("locked.reg", "Windows Registry Editor Version 5.00\n");
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);
  // A privileged user such as root can read a file of mode 0. The permission case means something
  // only if the mode really shuts this user out, so that is asked rather than assumed.
  const bool modeHolds = access(locked.c_str(), R_OK) != 0;
  struct Case {
    std::string file;
    const char* reason;
  } cases[] = {{folder_.Path(), "Is a directory"}, {locked, "Permission denied"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    if (c.file == locked && !modeHolds) continue;
    // Each command ends in an opening quote, which is closed after the file's name.
    for (const char* command : {"registry import '", "script register '"}) {
      const Outcome refused = Run(command + c.file + "'");
      EXPECT_EQ(refused.status, 2) << refused.output;
      EXPECT_NE(refused.output.find(c.reason), std::string::npos) << refused.output;
    }
  }
  // Stands after the loop so that the directory case has run for every user; only then is the test
  // marked as skipped.
  if (!modeHolds) GTEST_SKIP() << "this user reads files whatever their mode: that case is not run";
}

// A NUL in a name once cut it short: [-HKLM\SOFTWARE<NUL>\Other] removed
// all of HKLM\SOFTWARE. A script with a NUL ran only up to it.
TEST_F(RegistryCommand, RefusesFilesWithANul) {
  // Puts a key under HKLM\SOFTWARE, so that a wrongly shortened deletion would show as a
  // difference between the two exports.
  ASSERT_EQ(Run("pass-phrase set", "x\n").status, 0);
  const std::string kept = "registry export 'HKLM\\SOFTWARE'";
  const std::string before = Run(kept, "", false).output;
  // The NUL is added as a string of length 1, because a literal turned into a string ends at its
  // first NUL. The minus sign after the bracket asks for the key's deletion.
  const std::string reg = Write("nul.reg",
                                "Windows Registry Editor Version 5.00\n\n"
                                "[-HKEY_LOCAL_MACHINE\\SOFTWARE" +
                                    std::string(1, '\0') + "\\Other]\n");
  const Outcome refused = Run("registry import '" + reg + "'");
  EXPECT_EQ(refused.status, 2) << refused.output;
  EXPECT_NE(refused.output.find("line 3: a NUL"), std::string::npos) << refused.output;
  EXPECT_EQ(Run(kept, "", false).output, before);

  // The text before the NUL is 25 bytes long, so the NUL is at offset 25, counted from 0. That
  // first part is a whole script by itself; the missing NoScript key below shows that it was not
  // run.
  const std::string script = Write(
      "nul.rgs", "HKCU { NoScript = s 'a' }" + std::string(1, '\0') + "HKCU { Tail = s 'b' }");
  const Outcome stopped = Run("script register '" + script + "'");
  EXPECT_EQ(stopped.status, 2) << stopped.output;
  EXPECT_NE(stopped.output.find("NUL byte at offset 25"), std::string::npos) << stopped.output;
  EXPECT_EQ(Run("registry export 'HKCU\\NoScript'").status, 2);
}

TEST_F(RegistryCommand, ReadsARegedit4FileInTheCodePageNamed) {
  // The literal is split before the "e" because a hex escape takes in every hex digit that
  // follows: unsplit, it would read as \xdfe.
  const std::string file = Write("old.reg",
                                 "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Gr\xfc\xdf"
                                 "e]\r\n");
  // Code page 437 is turned down as a wrong argument, with 64. Code page 65001 is accepted, and it
  // is the file's bytes that fail: 0xfc cannot occur in UTF-8.
  EXPECT_EQ(Run("registry import --code-page 437 '" + file + "'").status, 64);
  const Outcome utf8 = Run("registry import --code-page 65001 '" + file + "'");
  EXPECT_EQ(utf8.status, 2);
  EXPECT_NE(utf8.output.find("line 3: bytes that are not text in UTF-8"), std::string::npos)
      << utf8.output;
  // With no code page given, 0xfc is read as ü and 0xdf as ß, as in Windows-1252. The export
  // proves it by finding the key under its name in UTF-8.
  ASSERT_EQ(Run("registry import '" + file + "'").status, 0);
  const Outcome exported = Run("registry export 'HKEY_CURRENT_USER\\Grüße'");
  EXPECT_EQ(exported.status, 0) << exported.output;
}

// One key that a .reg file cannot hold once made the export print nothing.
// What the registry or a file holds reaches the terminal escaped, as the
// list shows names: no line break or escape sequence of a name goes through.
TEST_F(RegistryCommand, ExportsAllButTheKeysTheFormatCannotHold) {
  {
    // The keys are made through the registry's own calls, since no .reg file could bring in names
    // with line breaks. The block closes the store before the tool runs.
    kelvaron::platform::posix::registry::SqliteRegistryServices registry(store_);
    for (const char* name :
         {"Software\\T\\a", "Software\\T\\two\nlines", "Software\\T\\\x1b[2Jb\r\n[HKEY_X]"}) {
      kelvaron::platform::ScopedKey key(registry);
      ASSERT_EQ(registry.RegCreateKeyExA(kelvaron::platform::HKEY_CURRENT_USER, name, 0, nullptr, 0,
                                         kelvaron::platform::KEY_ALL_ACCESS, nullptr, key.Receive(),
                                         nullptr),
                kelvaron::platform::ERROR_SUCCESS);
    }
  }
  const Outcome exported = Run("registry export 'HKCU\\Software\\T'", "", false);
  EXPECT_EQ(exported.status, 1);
  EXPECT_EQ(exported.output,
            "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\T]\n\n"
            "[HKEY_CURRENT_USER\\Software\\T\\a]\n\n");
  // The order of the redirections matters: standard error first takes over the captured output,
  // then standard output is thrown away. With both left true, a further redirection at the end
  // would send the messages to /dev/null too.
  const Outcome told = Run("registry export 'HKCU\\Software\\T' 2>&1 >/dev/null", "", false);
  EXPECT_EQ(told.output,
            "kelvaron: left out, as a .reg file cannot hold them:\n"
            "HKEY_CURRENT_USER\\Software\\T\\\\e[2Jb\\r\\n[HKEY_X] (its name holds a line break), "
            "with all under it\n"
            "HKEY_CURRENT_USER\\Software\\T\\two\\nlines (its name holds a line break), with all "
            "under it\n");
}

TEST_F(RegistryCommand, QuotesAFileEscapedInItsErrors) {
  const std::string header = "Windows Registry Editor Version 5.00\n\n";
  // The raw bytes must come out as visible text: ESC as \e, CR as \r and BEL as \x07. In the last
  // case the file's own backslash comes before the escaped ESC, hence two backslashes in the
  // message.
  const struct {
    std::string text;
    const char* shown;
  } cases[] = {
      {header + "[HKEY_\x1b[2J\\x]\n", "line 3: no such root key: HKEY_\\e[2J\\x;"},
      {header + "[HKEY_X\rY\x1b]0;T\a]\n", "line 3: no such root key: HKEY_X\\rY\\e]0;T\\x07;"},
      {header + "[HKEY_CURRENT_USER\\x]\n\"a\"=\"\\\x1b\"\n",
       "line 4: unknown escape \\\\e in quotes;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    const Outcome refused = Run("registry import '" + Write("bad.reg", c.text) + "'");
    EXPECT_EQ(refused.status, 2) << refused.output;
    EXPECT_NE(refused.output.find(c.shown), std::string::npos) << refused.output;
    // Finding the escaped form is not enough, as the raw bytes might be printed elsewhere in the
    // message; none of them may occur at all.
    EXPECT_EQ(refused.output.find_first_of("\x1b\r\a"), std::string::npos) << refused.output;
  }
}

// What export and import hold is bounded by the deepest key and the longest
// line, not by the text: each run here has an address space far smaller than
// the text it writes or reads.
TEST_F(RegistryCommand, ExportsAndImportsTextFarLargerThanItsMemory) {
  // The limit is in units of 1024 bytes, so 65536 is 64 MiB. It binds the shell that sets it and
  // what that shell starts, so each use stands in parentheses, and exec puts the tool in that
  // shell's place.
  const std::string limited = "ulimit -v 65536; KELVARON_REGISTRY='" + store_ + "' ";
  const Outcome starts = kelvaron::test_support::RunCommand(
      "(" + limited + "exec " KELVARON_TOOL_PATH " help) 2>/dev/null");
  if (starts.status != 0) {
    GTEST_SKIP() << "this build does not start in 64 MB of address space (a sanitizer's "
                    "reservations): the bound is not checked";
  }
  // A chain of keys whose export's text grows with the square of its depth.
  constexpr int kDepth = 4000;
  const std::string name(20, 'n');
  const std::string top = "[HKEY_CURRENT_USER\\Software\\Deep";
  std::size_t textBytes = std::string_view("Windows Registry Editor Version 5.00\n\n").size();
  {
    using namespace kelvaron::platform;
    // Declared before the batch and the key, so it is destroyed after both of them.
    posix::registry::SqliteRegistryServices registry(store_);
    ScopedRegistryBatch batch(registry);
    ScopedKey parent(registry);
    ASSERT_EQ(registry.RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Deep", 0, nullptr, 0,
                                       KEY_ALL_ACCESS, nullptr, parent.Receive(), nullptr),
              ERROR_SUCCESS);
    for (int level = 0; level < kDepth; ++level) {
      // Adds one key's line: the path so far, a backslash and 20 letters for each level, then the
      // closing bracket and two line breaks. Level 0 gives 32 + 0 + 3 = 35 bytes, level 2 gives 32
      // + 42 + 3 = 77. All 4000 levels and the header come to 168,098,038 bytes, about two and a
      // half times the limit.
      textBytes += top.size() + level * (1 + name.size()) + 3;
      // The top key counts as level 0, so the last pass only adds its length and makes no further
      // key.
      if (level + 1 == kDepth) break;
      // The new handle needs a variable of its own: parent is still in use as the key to create
      // under, and is replaced only after the call.
      HKEY child = nullptr;
      ASSERT_EQ(registry.RegCreateKeyExA(parent.Get(), name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                         nullptr, &child, nullptr),
                ERROR_SUCCESS);
      *parent.Receive() = child;
    }
    // Ended by hand, so that a failure is seen here and not as a wrong byte count later.
    ASSERT_EQ(batch.End(), ERROR_SUCCESS);
  }
  // 96 MB of comments before the file's one value.
  const std::string big = folder_.File("big.reg");
  {
    std::ofstream file(big, std::ios::binary);
    file << "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Big]\n";
    // Each line is 1 + 94 + 1 = 96 bytes, so a million of them make 96,000,000 bytes, more than
    // the address space allowed.
    const std::string comment = ";" + std::string(94, 'c') + "\n";
    for (int i = 0; i < 1'000'000; ++i) file << comment;
    file << "\"v\"=\"last\"\n";
    ASSERT_TRUE(file.good());
  }
  // A gigabyte of NULs, in no room on the disk, from its third line.
  const std::string sparse = Write("sparse.reg", "Windows Registry Editor Version 5.00\n\n");
  ASSERT_EQ(truncate(sparse.c_str(), off_t{1} << 30), 0);

  // In the export case a pipeline would report the status of wc, so the tool's own status is
  // echoed to standard error. It comes first in the output because wc prints its count only once
  // its input has ended. The limit stays inside the inner parentheses and binds neither echo nor
  // wc.
  struct Case {
    const char* what;
    std::string command;
    std::string output;  // what the run printed, standard error first
  } const cases[] = {
      {"export",
       "((" + limited +
           "exec " KELVARON_TOOL_PATH
           " registry export 'HKCU\\Software\\Deep'); echo \"exit $?\" >&2) | wc -c",
       "exit 0\n" + std::to_string(textBytes) + "\n"},
      {"import", "(" + limited + "exec " KELVARON_TOOL_PATH " registry import '" + big + "')",
       "kelvaron: 1 keys of " + big + " imported\n"},
      {"import refused",
       "(" + limited + "exec " KELVARON_TOOL_PATH " registry import '" + sparse + "')",
       "kelvaron: " + sparse +
           " is not a registry file: line 3: a NUL character, which no name "
           "or text of a .reg file may hold; nothing was changed\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome run = kelvaron::test_support::RunCommand("(" + c.command + ") 2>&1");
    EXPECT_EQ(run.output, c.output);
  }
  // The value after the million comments arrived, and the comments themselves are not kept in the
  // store.
  EXPECT_EQ(Run("registry export 'HKCU\\Software\\Big'", "", false).output,
            "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Big]\n"
            "\"v\"=\"last\"\n\n");
}

}  // namespace

// A command leaves the store's log folded into the store's file: the next
// command to open it need not read the log again, whatever the first wrote,
// and the file alone holds every change.
TEST_F(RegistryCommand, LeavesNoLogBehindWhenItEnds) {
  const std::string file = Write("keys.reg",
                                 "Windows Registry Editor Version 5.00\n\n"
                                 "[HKEY_CURRENT_USER\\Software\\Folded]\n\"a\"=\"b\"\n");
  ASSERT_EQ(Run("registry import '" + file + "'").status, 0);
  // The word struct is needed, as stat is also the name of the function called below.
  struct stat log {};
  // SQLite keeps its write-ahead log beside the database, under the same name with "-wal" added. A
  // result other than 0 means that no such file was found.
  EXPECT_NE(::stat((store_ + "-wal").c_str(), &log), 0) << "the log is still there";
  ASSERT_EQ(Run("registry export 'HKCU\\Software\\Folded'", "", false).output,
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_CURRENT_USER\\Software\\Folded]\n\"a\"=\"b\"\n\n");
  // Checked again because a command that only reads opens the store too, and must leave no log
  // either.
  EXPECT_NE(::stat((store_ + "-wal").c_str(), &log), 0) << "a reading left a log";
}
