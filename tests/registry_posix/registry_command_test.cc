// kelvaron registry export and import, and the pass phrase kept in the
// registry, as people run them: each run a process of its own on one store.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/registry_posix/scratch_folder.h"
#include "tests/support_posix/command_run.h"

namespace {

using Outcome = kelvaron::test_support::CommandOutcome;

// Fixture for running the command against a store in a folder of the test's own. Since every Run
// is a new process, one run's effect can reach the next through the store file alone, which is
// what these tests rely on to show that settings last.
class RegistryCommand : public ::testing::Test {
 protected:
  // Runs kelvaron on this test's store; standard error goes with the output
  // when both is set.
  Outcome Run(const std::string& arguments, const std::string& input = "", bool both = true) {
    // The shell parses this line: the store's path is quoted here, but arguments go in as they
    // are, so callers quote registry keys themselves to keep the backslashes.
    return kelvaron::test_support::RunCommand("KELVARON_REGISTRY='" + store +
                                                  "' " KELVARON_TOOL_PATH " " + arguments +
                                                  (both ? " 2>&1" : ""),
                                              input);
  }

  // Binary mode keeps the line ends exactly as the test spells them, CRLF or LF.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = folder.File(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  kelvaron::testing_support::ScratchFolder folder;
  // Initialized from folder, so it must stay declared after it. A test may assign another path
  // before its first Run.
  std::string store = folder.File("registry.db");
};

TEST_F(RegistryCommand, KeepsThePassPhraseSettingBetweenRuns) {
  ASSERT_EQ(Run("pass-phrase set", "a new phrase\n").status, 0);
  // Standard error is left out, so that a message there cannot disturb the comparison of the
  // exported text.
  const Outcome shown =
      Run("registry export 'HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelvaron\\Programs'", "", false);
  ASSERT_EQ(shown.status, 0) << shown.output;
  // rfind from position 0 can match only at the start, so this is a prefix check. What follows the
  // iteration count is not compared.
  EXPECT_EQ(shown.output.rfind("Windows Registry Editor Version 5.00\n\n"
                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelvaron\\Programs]\n"
                               "\"SilentModePassPhrase\"=\"pbkdf2-sha256$100000$",
                               0),
            0u)
      << shown.output;
  // The reset takes away the value but leaves its key, so the export still shows the key's heading
  // with nothing under it. The short root HKLM is written out in full.
  ASSERT_EQ(Run("pass-phrase reset").status, 0);
  EXPECT_EQ(Run("registry export 'HKLM\\SOFTWARE\\Kelvaron\\Programs'", "", false).output,
            "Windows Registry Editor Version 5.00\n\n"
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelvaron\\Programs]\n\n");
}

TEST_F(RegistryCommand, ImportsAFileAndRefusesOneNotOfTheFormat) {
  // CRLF goes in and LF comes out; "@" stands for the key's default value.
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

  // The fault is on the fifth line, after a valid change of the default value to "second". The
  // export below must still show "first", which proves that the lines before the fault were not
  // applied either.
  const std::string bad = Write("bad.reg",
                                "Windows Registry Editor Version 5.00\n\n"
                                "[HKEY_CURRENT_USER\\Software\\Demo]\n@=\"second\"\n"
                                "\"n\"=dword:zz\n");
  const Outcome refused = Run("registry import '" + bad + "'");
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.output.find("line 5"), std::string::npos) << refused.output;
  EXPECT_NE(refused.output.find("nothing was changed"), std::string::npos) << refused.output;
  EXPECT_EQ(Run("registry export 'HKEY_CURRENT_USER\\Software\\Demo'", "", false).output, expected);

  // Status 2 is for a complete command that fails, as with a missing file, a missing key or an
  // unknown root; 64 is for a command line that lacks its arguments.
  EXPECT_EQ(Run("registry import '" + folder.File("missing.reg") + "'").status, 2);
  EXPECT_EQ(Run("registry export 'HKEY_CURRENT_USER\\Software\\Missing'").status, 2);
  EXPECT_EQ(Run("registry export 'HKEY_NOWHERE\\x'").status, 2);
  EXPECT_EQ(Run("registry").status, 64);
  EXPECT_EQ(Run("registry import").status, 64);
}

TEST_F(RegistryCommand, FailsCleanlyWhenTheStoreCannotBeOpened) {
  store = folder.path();  // a folder is no store
  const Outcome refused = Run("registry export");
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.output.find("cannot be opened: ERROR_REGISTRY_IO_FAILED (1016)"),
            std::string::npos)
      << refused.output;
  // A command that writes must give the same reason as the export, which only reads.
  const Outcome unset = Run("pass-phrase set", "x\n");
  EXPECT_EQ(unset.status, 2);
  EXPECT_NE(unset.output.find("cannot be opened: ERROR_REGISTRY_IO_FAILED (1016)"),
            std::string::npos)
      << unset.output;
}

}  // namespace
