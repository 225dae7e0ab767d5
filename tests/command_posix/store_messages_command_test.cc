// What kelvaron's messages say of the registry and its store: the error by
// name, the store's path, how to name a key, the module file that is gone;
// and that a command that only reads, or resets, makes no store.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support_posix/command_run.h"
#include "tests/support_posix/scratch_folder.h"

namespace {

using Outcome = kelvaron::test_support::CommandOutcome;

class StoreMessages : public ::testing::Test {
 protected:
  // Runs kelvaron on store (this test's by default); standard error with
  // the output.
  Outcome Run(const std::string& arguments, const std::string& input = "") {
    return kelvaron::test_support::RunCommand(
        "KELVARON_REGISTRY='" + store_ + "' " KELVARON_TOOL_PATH " " + arguments + " 2>&1", input);
  }
  bool StoreIsThere() const {
    for (const char* suffix : {"", "-wal", "-shm"}) {
      if (std::filesystem::exists(store_ + suffix)) return true;
    }
    return false;
  }

  kelvaron::testing_support::ScratchFolder folder_;
  std::string store_ = folder_.File("registry.db");
};

TEST_F(StoreMessages, ACommandThatReadsOrResetsMakesNoStoreAndSaysThatNoneIsThere) {
  for (const char* command :
       {"list", "list --json", "close x", "close --dry-run x", "registry export",
        "registry export 'HKCR\\CLSID'", "pass-phrase reset"}) {
    const Outcome refused = Run(command, "Quiet mode for batch jobs\n");
    EXPECT_EQ(refused.status, 2) << command << refused.output;
    EXPECT_EQ(refused.output.rfind("kelvaron: there is no registry store " + store_ +
                                       ": this command makes none, and nothing was read or changed",
                                   0),
              0u)
        << command << refused.output;
    EXPECT_FALSE(StoreIsThere()) << command;
  }
  // In the default place too, where the folder is not made either.
  const Outcome unset = kelvaron::test_support::RunCommand(
      "env -u KELVARON_REGISTRY -u XDG_DATA_HOME HOME='" + folder_.Path() +
      "' " KELVARON_TOOL_PATH " pass-phrase reset 2>&1");
  EXPECT_EQ(unset.status, 2) << unset.output;
  EXPECT_NE(unset.output.find("no registry store " + folder_.Path() +
                              "/.local/share/kelvaron/registry.db"),
            std::string::npos)
      << unset.output;
  EXPECT_FALSE(std::filesystem::exists(folder_.File(".local")));

  // A command that writes makes it; then the others read it.
  ASSERT_EQ(Run("pass-phrase set", "night shift\n").status, 0);
  EXPECT_EQ(Run("pass-phrase reset").status, 0);
  EXPECT_EQ(Run("registry export 'HKLM\\SOFTWARE'").status, 0);
}

TEST_F(StoreMessages, ARegistryErrorIsNamedWithTheStoreAndAKeyWithSlashesIsToldHowToBeNamed) {
  ASSERT_EQ(Run("pass-phrase set", "night shift\n").status, 0);
  const std::string inStore = ", in the registry store " + store_;
  const struct {
    const char* key;
    std::string line;
  } cases[] = {
      {"HKCR\\NoSuchKey",
       "opening HKCR\\NoSuchKey failed: ERROR_FILE_NOT_FOUND (2)" + inStore + "\n"},
      {"HKCR/CLSID",
       "finding the root key of HKCR/CLSID failed: ERROR_BAD_PATHNAME (161)" + inStore +
           "; a key's names are joined by backslashes, not slashes: " + "HKCR\\CLSID\n"},
      {"HKLM/SOFTWARE/Kelvaron",
       "finding the root key of HKLM/SOFTWARE/Kelvaron failed: "
       "ERROR_BAD_PATHNAME (161)" +
           inStore +
           "; a key's names are joined by backslashes, not slashes: "
           "HKLM\\SOFTWARE\\Kelvaron\n"},
      // A slash below the root key may be part of a name: no advice.
      {"HKLM\\SOFTWARE/Kelvaron",
       "opening HKLM\\SOFTWARE/Kelvaron failed: ERROR_FILE_NOT_FOUND (2)" + inStore + "\n"},
  };
  for (const auto& c : cases) {
    const Outcome refused = Run(std::string("registry export '") + c.key + "'");
    EXPECT_EQ(refused.status, 2) << c.key;
    EXPECT_EQ(refused.output, "kelvaron: " + c.line) << c.key;
  }
}

TEST_F(StoreMessages, ListNamesTheStoreItReadAndTheModuleFileThatIsGone) {
  ASSERT_EQ(Run("pass-phrase set", "night shift\n").status, 0);
  const Outcome unregistered = Run("list");
  EXPECT_EQ(unregistered.status, 2);
  EXPECT_NE(unregistered.output.find("\"Kelvaron.Programs\" is not registered in the registry "
                                     "store " +
                                     store_),
            std::string::npos)
      << unregistered.output;

  // A copy of the module, registered and then deleted.
  const std::string copy = folder_.File("Kelvaron.so");
  std::filesystem::copy_file(KELVARON_MODULE_PATH, copy);
  ASSERT_EQ(Run("register '" + copy + "'").status, 0);
  std::filesystem::remove(copy);
  const Outcome gone = Run("list");
  EXPECT_EQ(gone.status, 2);
  EXPECT_NE(gone.output.find("CO_E_DLLNOTFOUND (0x800401F8); the module file that it is "
                             "registered to cannot be opened: " +
                             copy + ": No such file or directory"),
            std::string::npos)
      << gone.output;
}

}  // namespace
