// kelvaron unregister as an administrator runs it on copies of the module:
// a copy named through a link, a copy whose file was deleted since it was
// registered, and another copy that is there, which keeps its registration
// and makes the command say so. Each in a store of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support_posix/command_run.h"
#include "tests/support_posix/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using Outcome = kelvaron::test_support::CommandOutcome;

// Two copies of the module and a link to the first one's folder, in a
// folder of the test's own, with a store there.
class Copies {
 public:
  Copies() {
    fs::create_directories(A());
    fs::create_directories(B());
    fs::copy_file(KELVARON_MODULE_PATH, A() + "/Kelvaron.so");
    fs::copy_file(KELVARON_MODULE_PATH, B() + "/Kelvaron.so");
    fs::create_directory_symlink(A(), Link());
  }
  std::string A() const { return scratch_.File("a/copyA"); }
  std::string B() const { return scratch_.File("a/copyB"); }
  std::string Link() const { return scratch_.File("a/linkA"); }

  // kelvaron with arguments, run in the folder against its own store.
  Outcome Run(const std::string& arguments) const {
    return kelvaron::test_support::RunCommand(
        "(cd '" + scratch_.Path() + "' && KELVARON_REGISTRY='" + scratch_.File("store.db") +
        "' " KELVARON_TOOL_PATH " " + arguments + " 2>&1)");
  }
  // The keys and values of the store, as exported.
  std::string Exported() const { return Run("registry export HKEY_CLASSES_ROOT").output; }

 private:
  kelvaron::testing_support::ScratchFolder scratch_;
};

constexpr char kClass[] = "[HKEY_CLASSES_ROOT\\CLSID\\{3F6B2A1D-7C41-4E9D-A5B2-6D18C0E4F7A3}";
constexpr char kProgId[] = "[HKEY_CLASSES_ROOT\\Kelvaron.Programs]";

TEST(UnregisterCommand, RemovesTheRegistrationOfTheSameFileReachedThroughALink) {
  const Copies copies;
  const Outcome registered = copies.Run("register a/copyA/Kelvaron.so");
  ASSERT_EQ(registered.status, 0) << registered.output;
  ASSERT_NE(copies.Exported().find("copyA/Kelvaron.so"), std::string::npos);
  const Outcome unregistered = copies.Run("unregister a/linkA/Kelvaron.so");
  EXPECT_EQ(unregistered.status, 0) << unregistered.output;
  EXPECT_NE(unregistered.output.find("succeeded"), std::string::npos) << unregistered.output;
  const std::string left = copies.Exported();
  EXPECT_EQ(left.find("InprocServer32"), std::string::npos) << left;
  EXPECT_EQ(left.find(kProgId), std::string::npos) << left;
}

TEST(UnregisterCommand, AnyCopyRemovesARegistrationWhoseModuleWasDeleted) {
  const Copies copies;
  const Outcome registered = copies.Run("register a/copyA/Kelvaron.so");
  ASSERT_EQ(registered.status, 0) << registered.output;
  fs::remove(copies.A() + "/Kelvaron.so");
  const Outcome unregistered = copies.Run("unregister a/copyB/Kelvaron.so");
  EXPECT_EQ(unregistered.status, 0) << unregistered.output;
  const std::string left = copies.Exported();
  EXPECT_EQ(left.find("InprocServer32"), std::string::npos) << left;
  EXPECT_EQ(left.find(kProgId), std::string::npos) << left;
  // Nothing is left for list to find, so it says how to register.
  const Outcome listed = copies.Run("list");
  EXPECT_EQ(listed.status, 2) << listed.output;
  EXPECT_NE(listed.output.find("is not registered"), std::string::npos) << listed.output;
}

TEST(UnregisterCommand, LeavesAnotherCopysRegistrationAndSaysSo) {
  const Copies copies;
  const Outcome registered = copies.Run("register a/copyA/Kelvaron.so");
  ASSERT_EQ(registered.status, 0) << registered.output;
  const std::string before = copies.Exported();
  const Outcome unregistered = copies.Run("unregister a/copyB/Kelvaron.so");
  EXPECT_EQ(unregistered.status, 1) << unregistered.output;
  EXPECT_NE(unregistered.output.find("left as it is: the class is registered to " + copies.A() +
                                     "/Kelvaron.so"),
            std::string::npos)
      << unregistered.output;
  EXPECT_EQ(copies.Exported(), before);
  EXPECT_NE(before.find(kClass), std::string::npos);
  // The copy that is registered removes its own registration.
  EXPECT_EQ(copies.Run("unregister a/copyA/Kelvaron.so").status, 0);
  EXPECT_EQ(copies.Exported().find(kProgId), std::string::npos);
}

}  // namespace
