// The component registers itself and removes its registration again, through
// its own exports, as regsvr32 drives them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>
#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "platform/automation/component_runtime.h"
#include "platform/constants.h"
#include "platform/scoped_key.h"
#include "platform/services.h"
#include "tests/fakes/server_script_rows.h"
#include "tests/self_registration/registered_component.h"
#if !defined(_WIN32)
#include "tests/support_posix/shared_store_file.h"
#endif

namespace kelvaron::self_registration {
namespace {

using namespace platform;
using fakes::KeyRow;
using fakes::RegistryRow;
using fakes::ServerScriptRows;
using fakes::TextRow;

#if !defined(_WIN32)
// The module meets this test in one registry only through a file.
const auto* const kStoreFile =
    ::testing::AddGlobalTestEnvironment(new test_support::SharedStoreFile("self-registration"));
#endif

const std::vector<std::string> kBothCategories = {"{7DD95801-9882-11CF-9FA9-00AA006C42C4}",
                                                  "{7DD95802-9882-11CF-9FA9-00AA006C42C4}"};

class SelfRegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The categories manager is an object of the platform's runtime, which
    // the thread joins as regsvr32's does.
    ASSERT_TRUE(SUCCEEDED(CoInitialize()));
    RemoveEverything();
  }
  void TearDown() override {
    RemoveEverything();
    CoUninitialize();
  }

  // Back to a registry without the component, whatever a test left: the
  // class's key first, which may name another module that would keep the
  // rest.
  static void RemoveEverything() {
    RegisteredComponent component(BuiltModule());
    ASSERT_TRUE(component.Loaded());
    fakes::DeleteRegistryKeyTree(Registry(), HKEY_CLASSES_ROOT, kClassKey);
    EXPECT_EQ(component.Unregister(), S_OK);
    fakes::DeleteRegistryKeyTree(Registry(), HKEY_CLASSES_ROOT, kClassKey);
  }
};

TEST_F(SelfRegistrationTest, RegistrationWritesTheTableAndUnregistrationTakesItBack) {
  RegisteredComponent component(BuiltModule());
  ASSERT_TRUE(component.Loaded());
  const std::vector<RegistryRow> before = ComponentRows();
  EXPECT_TRUE(before.empty());

  ASSERT_EQ(component.Register(), S_OK);
  EXPECT_EQ(ComponentRows(), ServerScriptRows(component.ShortPath()));
  EXPECT_TRUE(TypeLibraryRegistered());
  EXPECT_EQ(ImplementedCategories(), kBothCategories);
  // The class is found by its ProgID, the way scripts make it.
  CLSID classId{};
  EXPECT_EQ(CLSIDFromProgID(u"Kelvaron.Programs", &classId), S_OK);

  EXPECT_EQ(component.Unregister(), S_OK);
  // The category records stood under the class's key while the script ran,
  // so the key stays, with its default value; the rest is gone, and CLSID
  // stays whatever happens.
  EXPECT_EQ(ComponentRows(),
            fakes::SortedRows({KeyRow(kClassKey), TextRow(kClassKey, "", "Programs Class")}));
  EXPECT_FALSE(TypeLibraryRegistered());
  EXPECT_TRUE(ImplementedCategories().empty());
  EXPECT_FALSE(fakes::ReadRegistryRows(Registry(), HKEY_CLASSES_ROOT, "CLSID").empty());

  // Once the categories are gone, a second unregistration finds the class's
  // key holding its default value only, which counts as empty: it goes,
  // unless the platform keeps records of its own below it (Wine leaves an
  // empty "Implemented Categories" key).
  EXPECT_EQ(component.Unregister(), S_OK);
  const bool platformKeepsRecords =
      fakes::ReadRegistryRows(Registry(), HKEY_CLASSES_ROOT, kClassKey).size() > 2;
  EXPECT_EQ(ComponentRows(),
            platformKeepsRecords
                ? fakes::SortedRows({KeyRow(kClassKey), TextRow(kClassKey, "", "Programs Class")})
                : std::vector<RegistryRow>{});
}

TEST_F(SelfRegistrationTest, UnregisteringWhatWasNeverRegisteredChangesNothing) {
  RegisteredComponent component(BuiltModule());
  ASSERT_TRUE(component.Loaded());
  const std::vector<RegistryRow> classes =
      fakes::ReadRegistryRows(Registry(), HKEY_CLASSES_ROOT, "CLSID");
  EXPECT_EQ(component.Unregister(), S_OK);
  EXPECT_EQ(fakes::ReadRegistryRows(Registry(), HKEY_CLASSES_ROOT, "CLSID"), classes);
  EXPECT_TRUE(ComponentRows().empty());
  EXPECT_FALSE(TypeLibraryRegistered());
}

TEST_F(SelfRegistrationTest, RegisteringTwiceLeavesTheSameKeysAndDropsAHandAddedSubKey) {
  RegisteredComponent component(BuiltModule());
  ASSERT_TRUE(component.Loaded());
  ASSERT_EQ(component.Register(), S_OK);
  {
    ScopedKey added(Registry());
    ASSERT_EQ(Registry().RegCreateKeyExA(
                  HKEY_CLASSES_ROOT, (std::string(kClassKey) + "\\AddedByHand").c_str(), 0, nullptr,
                  0, KEY_ALL_ACCESS, nullptr, added.Receive(), nullptr),
              0);
  }
  ASSERT_EQ(component.Register(), S_OK);
  EXPECT_EQ(ComponentRows(), ServerScriptRows(component.ShortPath()));
  EXPECT_EQ(ImplementedCategories(), kBothCategories);
}

// The keys that both registry views share stay while another module still
// registers the class: here in the same view (on Linux, and in a 32-bit
// prefix, the only one), where the class's key now names another copy; the
// 64-bit prefix's test runs the same rule across the two views.
TEST_F(SelfRegistrationTest, UnregisteringLeavesTheClassToTheModuleItNamesNow) {
  RegisteredComponent component(BuiltModule());
  ASSERT_TRUE(component.Loaded());
  ASSERT_EQ(component.Register(), S_OK);
  const std::string otherModule = "C:\\Other\\Kelvaron.DLL";
  {
    ScopedKey server(Registry());
    ASSERT_EQ(Registry().RegOpenKeyExA(HKEY_CLASSES_ROOT,
                                       (std::string(kClassKey) + "\\InprocServer32").c_str(), 0,
                                       KEY_ALL_ACCESS, server.Receive()),
              0);
    ASSERT_EQ(Registry().RegSetValueExA(server.Get(), nullptr, 0, REG_SZ,
                                        reinterpret_cast<const BYTE*>(otherModule.c_str()),
                                        static_cast<DWORD>(otherModule.size() + 1)),
              0);
  }
  const std::vector<RegistryRow> other = ComponentRows();
  ASSERT_EQ(other, ServerScriptRows(otherModule));

  EXPECT_EQ(component.Unregister(), S_OK);
  EXPECT_EQ(ComponentRows(), other);
  EXPECT_TRUE(TypeLibraryRegistered());
  CLSID classId{};
  EXPECT_EQ(CLSIDFromProgID(u"Kelvaron.Programs", &classId), S_OK);
}

// A copy of the module in a folder whose name holds an apostrophe, which the
// script must write between its own apostrophes.
class CopiedModule {
 public:
  CopiedModule() {
    folder_ = std::filesystem::temp_directory_path() /
              ("kelvaron it's here " + std::to_string(std::rand()));
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    RegisteredComponent original(BuiltModule());
    const std::filesystem::path source = original.FullPath();
    path_ = folder_ / source.filename();
    std::filesystem::copy_file(source, path_, error);
  }
  ~CopiedModule() {
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path folder_;
  std::filesystem::path path_;
};

TEST_F(SelfRegistrationTest, AnApostropheInTheModulesPathIsWrittenOnceInItsShortForm) {
  const CopiedModule copy;
  {
    RegisteredComponent component(copy.Path());
    ASSERT_TRUE(component.Loaded()) << copy.Path();
    ASSERT_NE(component.FullPath().find('\''), std::string::npos);
    ASSERT_EQ(component.Register(), S_OK);
    EXPECT_EQ(ComponentRows(), ServerScriptRows(component.ShortPath()));
    EXPECT_EQ(component.Unregister(), S_OK);
  }
}

}  // namespace
}  // namespace kelvaron::self_registration
