// The command on a store that its user may read but not write: every command
// that writes is refused before it does anything, with the reason and
// status 2, and leaves the file as it was. As root (who ignores file modes)
// the commands run as nobody, on root's 0644 store.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support_posix/command_run.h"
#include "tests/support_posix/scratch_folder.h"

namespace {

using kelvaron::test_support::CommandOutcome;
using kelvaron::test_support::RunCommand;

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class UnwritableStore : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.Path().empty());
    if (geteuid() == 0) {
      if (getpwnam("nobody") == nullptr || access("/usr/bin/setpriv", X_OK) != 0) {
        GTEST_SKIP() << "running as root, who ignores file modes, without nobody or setpriv "
                        "to run the commands as another user";
      }
      as_ = "/usr/bin/setpriv --reuid=nobody --regid=nogroup --clear-groups ";
    }
    ASSERT_EQ(chmod(folder_.Path().c_str(), 0755), 0);
    // The store as its owner leaves it: the component registered, then the
    // file closed to writing by others (by all, for a user who is no root).
    ASSERT_EQ(Run("", "register").status, 0);
    ASSERT_EQ(Run("", "registry export").status, 0);
    ASSERT_EQ(chmod(store_.c_str(), geteuid() == 0 ? 0644 : 0444), 0);
    before_ = FileBytes(store_);
    ASSERT_FALSE(before_.empty());
  }

  CommandOutcome Run(const std::string& as, const std::string& arguments,
                     const std::string& input = "") {
    return RunCommand(
        as + "env KELVARON_REGISTRY='" + store_ + "' " KELVARON_TOOL_PATH " " + arguments + " 2>&1",
        input);
  }

  std::string Write(const std::string& name, const std::string& text) {
    return folder_.Write(name, text);
  }

  kelvaron::testing_support::ScratchFolder folder_;
  std::string store_ = folder_.File("registry.db");
  std::string as_;
  std::string before_;
};

TEST_F(UnwritableStore, RefusesEveryCommandThatWritesBeforeItSaysAnything) {
  const std::string values = Write("values.rgs", "HKCU { val Planted = s 'x' }");
  const std::string reg = Write("a.reg",
                                "Windows Registry Editor Version 5.00\n\n"
                                "[HKEY_CURRENT_USER\\Software\\Planted]\n\"v\"=\"1\"\n");
  struct Case {
    std::string arguments;
    std::string input;
  } cases[] = {
      {"script register '" + values + "'", ""},
      {"script unregister '" + values + "'", ""},
      {"register", ""},
      {"unregister", ""},
      {"registry import '" + reg + "'", ""},
      {"pass-phrase set", "other\n"},
      {"pass-phrase reset", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CommandOutcome refused = Run(as_, c.arguments, c.input);
    EXPECT_EQ(refused.status, 2) << refused.output;
    EXPECT_NE(refused.output.find("can be read but not written: ERROR_ACCESS_DENIED (5)"),
              std::string::npos)
        << refused.output;
    EXPECT_EQ(refused.output.find("succeeded"), std::string::npos) << refused.output;
    EXPECT_EQ(refused.output.find("S_OK"), std::string::npos) << refused.output;
    EXPECT_TRUE(FileBytes(store_) == before_) << "the store changed";
  }
}

}  // namespace
