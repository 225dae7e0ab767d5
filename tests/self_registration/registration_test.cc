// The component registers itself and removes its registration again, through
// its own exports, as regsvr32 drives them.
#include <gtest/gtest.h>

#include <cctype>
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

// A copy of the module in a folder of its own, whose name holds spaces and
// an apostrophe (which the script must write between its own apostrophes)
// and is too long for a short name of its own, so that the platform gives
// its path a short form where it keeps short names.
class CopiedModule {
 public:
  explicit CopiedModule(const char* name = "kelvaron it's here") {
    folder_ = std::filesystem::temp_directory_path() /
              (std::string(name) + " " + std::to_string(std::rand()));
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
  CopiedModule(const CopiedModule&) = delete;
  CopiedModule& operator=(const CopiedModule&) = delete;
  std::string Path() const { return path_.string(); }
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path path_;
};

// Writes server as the class's InprocServer32 default value, as another
// registration would have written it.
void NameServer(const std::string& server) {
  ScopedKey key(Registry());
  ASSERT_EQ(Registry().RegOpenKeyExA(HKEY_CLASSES_ROOT,
                                     (std::string(kClassKey) + "\\InprocServer32").c_str(), 0,
                                     KEY_ALL_ACCESS, key.Receive()),
            0);
  ASSERT_EQ(Registry().RegSetValueExA(key.Get(), nullptr, 0, REG_SZ,
                                      reinterpret_cast<const BYTE*>(server.c_str()),
                                      static_cast<DWORD>(server.size() + 1)),
            0);
}

// What the first unregistration leaves of a registration that it removed:
// the class's key with its default value, for the category records stood
// below it while the script ran.
std::vector<RegistryRow> RemovedRegistration() {
  return fakes::SortedRows({KeyRow(kClassKey), TextRow(kClassKey, "", "Programs Class")});
}

// The keys that both registry views share stay while another copy of the
// module is registered: here in the same view (on Linux, and in a 32-bit
// prefix, the only one), where the class's key now names that copy, which
// is there; the 64-bit prefix's test runs the rule across the two views.
TEST_F(SelfRegistrationTest, UnregisteringLeavesTheClassToTheCopyItNamesNow) {
  const CopiedModule other("kelvaron other copy");
  ASSERT_TRUE(std::filesystem::exists(other.Path())) << other.Path();
  RegisteredComponent component(BuiltModule());
  ASSERT_TRUE(component.Loaded());
  ASSERT_EQ(component.Register(), S_OK);
  NameServer(other.Path());
  const std::vector<RegistryRow> rows = ComponentRows();
  ASSERT_EQ(rows, ServerScriptRows(other.Path()));

  EXPECT_EQ(component.Unregister(), S_OK);
  EXPECT_EQ(ComponentRows(), rows);
  EXPECT_TRUE(TypeLibraryRegistered());
  CLSID classId{};
  EXPECT_EQ(CLSIDFromProgID(u"Kelvaron.Programs", &classId), S_OK);
}

// The module registered from a folder with a long name: the class's key
// names it in its short form, which its own unregistration takes for its
// own file, as it does the same file named in other capitals where the
// file system ignores case. A registration whose module file is gone is
// removed by any copy. Capitals matter to Linux file names: there the path
// in capitals names no file, which is gone all the same.
TEST_F(SelfRegistrationTest, UnregisteringRemovesThisModuleNamedAnotherWayAndAGoneOne) {
  const CopiedModule copy;
  RegisteredComponent component(copy.Path());
  ASSERT_TRUE(component.Loaded()) << copy.Path();
  ASSERT_NE(component.FullPath().find('\''), std::string::npos);
  std::string capitals = component.FullPath();
  for (char& c : capitals) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string gone = (copy.Folder() / "gone" / "Kelvaron.DLL").string();
  const struct {
    const char* what;
    std::string named;  // empty: as registration wrote it
  } cases[] = {
      {"the short form that registration wrote", ""},
      {"the full path in capitals", capitals},
      {"a module file that is gone", (copy.Folder() / "Gone.DLL").string()},
      {"a module whose folder is gone", gone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(component.Register(), S_OK);
    EXPECT_EQ(ComponentRows(), ServerScriptRows(component.ShortPath()));
    if (!c.named.empty()) NameServer(c.named);
    EXPECT_EQ(component.Unregister(), S_OK);
    EXPECT_EQ(ComponentRows(), RemovedRegistration());
    EXPECT_FALSE(TypeLibraryRegistered());
  }
#if defined(_WIN32)
  // Under Wine the folder's name has a short form of its own (LONG~xxx), so
  // that the first case compared two spellings of one file.
  EXPECT_NE(component.ShortPath(), component.FullPath()) << "no short form to compare";
#endif
}

// The module registered through a link to its folder, and unregistered
// through its own path: one file.
TEST_F(SelfRegistrationTest, UnregisteringRemovesThisModuleRegisteredThroughALink) {
  const CopiedModule copy("kelvaron linked");
  const std::filesystem::path link = copy.Folder().string() + " link";
  std::error_code error;
  std::filesystem::create_directory_symlink(copy.Folder(), link, error);
  if (error) GTEST_SKIP() << "no link can be made here: " << error.message();
  struct RemovedLink {
    std::filesystem::path path;
    ~RemovedLink() {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
  } const removed{link};
  std::string registered;
  {
    RegisteredComponent linked((link / std::filesystem::path(copy.Path()).filename()).string());
    ASSERT_TRUE(linked.Loaded());
    ASSERT_EQ(linked.Register(), S_OK);
    registered = linked.ShortPath();
    ASSERT_EQ(ComponentRows(), ServerScriptRows(registered));
  }
  RegisteredComponent component(copy.Path());
  ASSERT_TRUE(component.Loaded());
  ASSERT_NE(component.FullPath(), registered) << "the module goes by the link's path still";
  EXPECT_EQ(component.Unregister(), S_OK);
  EXPECT_EQ(ComponentRows(), RemovedRegistration());
  EXPECT_FALSE(TypeLibraryRegistered());
}

}  // namespace
}  // namespace kelvaron::self_registration
