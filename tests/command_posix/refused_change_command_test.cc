// register and unregister where the store refuses the change of one key
// (a trigger of the test's own in the store's file): the module's exports
// give S_OK all the same, and the command, which looks at the registry
// afterwards, says what was left undone and exits 2 instead of telling a
// success.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>

#include "tests/support_posix/command_run.h"
#include "tests/support_posix/scratch_folder.h"

namespace {

using kelvaron::test_support::CommandOutcome;
using kelvaron::test_support::RunCommand;

CommandOutcome RunOn(const std::string& store, const std::string& arguments) {
  return RunCommand("env KELVARON_REGISTRY='" + store + "' " KELVARON_TOOL_PATH " " + arguments +
                    " 2>&1");
}

// Makes every later change of kind ("INSERT", "DELETE") of a key called
// name fail in store.
bool Refuse(const std::string& store, const char* kind, const char* name) {
  sqlite3* database = nullptr;
  bool made = sqlite3_open(store.c_str(), &database) == SQLITE_OK;
  const std::string row = std::string(kind) == "INSERT" ? "NEW" : "OLD";
  const std::string trigger = "CREATE TRIGGER refused BEFORE " + std::string(kind) +
                              " ON keys WHEN " + row + ".name = '" + name +
                              "' BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;";
  made = made && sqlite3_exec(database, trigger.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  (void)sqlite3_close(database);
  return made;
}

TEST(RefusedChange, RegisterAndUnregisterSayWhatWasLeftUndone) {
  struct Case {
    const char* command;
    bool registeredBefore;
    const char* kind;
    const char* name;  // of the key whose change is refused
    const char* told;
  };
  const Case cases[] = {
      {"register", false, "INSERT", "{7DD95801-9882-11CF-9FA9-00AA006C42C4}",
       "the class is not recorded in its component categories"},
      {"unregister", true, "DELETE", "1.1", "the type library's entries are left"},
      // The library's key, left empty with no version below it.
      {"unregister", true, "DELETE", "{3F6B2A10-7C41-4E9D-A5B2-6D18C0E4F7A3}",
       "the type library's entries are left"},
      {"unregister", true, "DELETE", "VersionIndependentProgID", "the class's entries are left"},
      {"unregister", true, "DELETE", "Kelvaron.Programs", "the class's entries are left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + ", " + c.kind + " of " + c.name + " refused");
    kelvaron::testing_support::ScratchFolder folder;
    const std::string store = folder.File("registry.db");
    const std::string none = folder.File("none.reg");
    std::ofstream(none) << "Windows Registry Editor Version 5.00\n";
    // Either makes the store.
    ASSERT_EQ(
        RunOn(store, c.registeredBefore ? "register" : "registry import '" + none + "'").status, 0);
    ASSERT_TRUE(Refuse(store, c.kind, c.name));
    const CommandOutcome outcome = RunOn(store, c.command);
    EXPECT_EQ(outcome.status, 2) << outcome.output;
    const std::string doing =
        std::string(c.command) == "register"
            ? "registration in " KELVARON_MODULE_PATH " did not make every entry"
            : "unregistration in " KELVARON_MODULE_PATH " did not remove everything";
    EXPECT_NE(outcome.output.find("kelvaron: " + doing + ": "), std::string::npos)
        << outcome.output;
    EXPECT_NE(outcome.output.find(c.told), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("succeeded"), std::string::npos) << outcome.output;
  }
}

}  // namespace
