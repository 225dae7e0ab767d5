// What the server's unregistration removes, decided by the files that the
// class's keys name: in one registry view, the module's own registration
// named another way or left by a module file that is gone goes, another
// copy's stays, and so does one whose file cannot be asked; in two views,
// beside the other bitness's registration, only what this module wrote in
// its own view goes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "component_registration/programs_class.h"
#include "component_registration/server_registration.h"
#include "platform/constants.h"
#include "platform/scoped_key.h"
#include "platform/services.h"
#include "server/server_module.h"
#include "tests/fakes/fake_file_identities.h"
#include "tests/fakes/registry_rows.h"
#include "tests/fakes/server_script_rows.h"
#include "tests/fakes/two_view_registry.h"

namespace kelvaron::component_registration {
namespace {

using namespace platform;
using fakes::kProgramsClassKey;
using fakes::RegistryRow;
namespace fs = std::filesystem;

// The class's key as the other view keeps it.
const std::string kOtherViewClassKey =
    std::string(fakes::kOtherViewClasses) + (kProgramsClassKey + std::string("CLSID").size());

// Every key of the component that registration writes, in one list.
std::vector<RegistryRow> RowsOf(const std::vector<std::string>& keys) {
  std::vector<RegistryRow> rows;
  for (const std::string& key : keys) {
    for (RegistryRow& row : fakes::ReadRegistryRows(Registry(), HKEY_CLASSES_ROOT, key)) {
      rows.push_back(std::move(row));
    }
  }
  return fakes::SortedRows(std::move(rows));
}
// The keys that both views share.
std::vector<RegistryRow> SharedRows() {
  return RowsOf({"Kelvaron.Programs", "Kelvaron.Programs.1", fakes::kProgramsAppIdKey,
                 "TypeLib\\{3F6B2A10-7C41-4E9D-A5B2-6D18C0E4F7A3}"});
}
std::vector<RegistryRow> ClassRows() { return RowsOf({kProgramsClassKey}); }

void SetText(const std::string& key, const std::string& text) {
  ScopedKey opened(Registry());
  ASSERT_EQ(Registry().RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0,
                                       KEY_ALL_ACCESS, nullptr, opened.Receive(), nullptr),
            ERROR_SUCCESS)
      << key;
  ASSERT_EQ(Registry().RegSetValueExA(opened.Get(), nullptr, 0, REG_SZ,
                                      reinterpret_cast<const BYTE*>(text.c_str()),
                                      static_cast<DWORD>(text.size() + 1)),
            ERROR_SUCCESS);
}

// A folder of the test's own, with a copy of the component and a link to
// the component's folder, removed when it goes.
class Copies {
 public:
  Copies()
      : folder_(fs::temp_directory_path() / ("kelvaron-copies-" + std::to_string(::getpid()))) {
    std::error_code error;
    fs::remove_all(folder_, error);
    fs::create_directories(folder_ / "copy");
    fs::copy_file(KELVARON_MODULE_PATH, Copy());
    fs::create_directory_symlink(fs::path(KELVARON_MODULE_PATH).parent_path(), folder_ / "link");
  }
  ~Copies() {
    std::error_code error;
    fs::remove_all(folder_, error);
  }
  Copies(const Copies&) = delete;
  Copies& operator=(const Copies&) = delete;

  std::string Copy() const { return (folder_ / "copy" / "Kelvaron.so").string(); }
  std::string ThroughLink() const {
    return (folder_ / "link" / fs::path(KELVARON_MODULE_PATH).filename()).string();
  }
  std::string Missing() const { return (folder_ / "copy" / "Gone.so").string(); }
  std::string InMissingFolder() const { return (folder_ / "gone" / "Kelvaron.so").string(); }

 private:
  fs::path folder_;
};

// This process's module state, with the component's own file as its
// module, and the module and registry services that a test puts in place.
class UnregistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server::Module().Initialize(component_registration::ProgramsClassTable(), nullptr);
    module_ = Modules().LoadLibraryA(KELVARON_MODULE_PATH);
    ASSERT_NE(module_, nullptr);
    server::Module().ModuleInstance = module_;
    server::Module().TypeLibInstance = module_;
  }
  void TearDown() override {
    server::Module().Terminate();
    if (module_ != nullptr) {
      EXPECT_NE(Modules().FreeLibrary(module_), 0);
    }
    ClearRegistry();
  }

  // Back to a registry without the component, for the next case.
  static void ClearRegistry() {
    for (const char* key : {"Kelvaron.Programs", "Kelvaron.Programs.1", kProgramsClassKey,
                            fakes::kProgramsAppIdKey, "Wow6432Node", "Interface", "TypeLib"}) {
      fakes::DeleteRegistryKeyTree(Registry(), HKEY_CLASSES_ROOT, key);
    }
  }

  HMODULE module_ = nullptr;
};

TEST_F(UnregistrationTest, OneViewRemovesTheModulesOwnAndGoneModulesRegistrationsOnly) {
  const Copies copies;
  fakes::FakeFileIdentities files;
  const std::string shortForm = "/KELVAR~1/KELVAR~1.SO";
  files.Alias(shortForm, KELVARON_MODULE_PATH);
  const std::string refused = "/refused/Kelvaron.so";
  files.Fail(refused, ERROR_ACCESS_DENIED);
  const std::string unreachable = "//server/share/Kelvaron.so";
  files.Fail(unreachable, ERROR_BAD_NETPATH);
  const std::string unnamed = "//server/gone-share/Kelvaron.so";
  files.Fail(unnamed, ERROR_BAD_NET_NAME);
  Services replaced{};
  replaced.modules = &files;
  const ScopedServices services(replaced);

  const struct {
    const char* what;
    std::string named;
    bool removed;
  } cases[] = {
      {"this module through a link", copies.ThroughLink(), true},
      {"this module in another form of its path", shortForm, true},
      {"a module file that is gone", copies.Missing(), true},
      {"a module in a folder that is gone", copies.InMissingFolder(), true},
      {"another copy that is there", copies.Copy(), false},
      {"a file that cannot be asked", refused, false},
      {"a share out of reach", unreachable, false},
      {"a share name the server does not know", unnamed, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(RegisterServer(), S_OK);
    SetText(std::string(kProgramsClassKey) + "\\InprocServer32", c.named);
    const std::vector<RegistryRow> shared = SharedRows();
    const std::vector<RegistryRow> classKey = ClassRows();
    EXPECT_EQ(UnregisterServer(), S_OK);
    if (c.removed) {
      EXPECT_TRUE(SharedRows().empty()) << ::testing::PrintToString(SharedRows());
      EXPECT_EQ(ClassRows(),
                fakes::SortedRows({fakes::KeyRow(kProgramsClassKey),
                                   fakes::TextRow(kProgramsClassKey, "", "Programs Class")}));
    } else {
      EXPECT_EQ(SharedRows(), shared);
      EXPECT_EQ(ClassRows(), classKey);
    }
    ClearRegistry();
  }
}

// The other view's class key names the other bitness's module; this view's
// class key has a sub-key that someone else wrote.
TEST_F(UnregistrationTest, BesideTheOtherBitnessOnlyWhatThisViewsRegistrationWroteGoes) {
  fakes::TwoViewRegistry views(*SystemServices().registry);
  Services replaced{};
  replaced.registry = &views;
  const ScopedServices services(replaced);
  const Copies copies;
  const std::string added = std::string(kProgramsClassKey) + "\\TreatAs";
  const std::string otherModule = KELVARON_TEST_NO_SERVER_PATH;
  const struct {
    const char* what;
    std::string otherView;
    bool withAdded;
    bool sharedKept;
  } cases[] = {
      {"a sub-key added", otherModule, true, true},
      {"nothing added", otherModule, false, true},
      {"the other bitness's module gone", copies.Missing(), true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(RegisterServer(), S_OK);
    SetText(kOtherViewClassKey + "\\InprocServer32", c.otherView);
    if (c.withAdded) SetText(added, "{00000000-0000-0000-0000-0000000000AA}");
    const std::vector<RegistryRow> shared = SharedRows();
    EXPECT_EQ(UnregisterServer(), S_OK);

    std::vector<RegistryRow> left = {fakes::KeyRow(kProgramsClassKey),
                                     fakes::TextRow(kProgramsClassKey, "", "Programs Class")};
    if (c.withAdded) {
      left.push_back(fakes::KeyRow(added));
      left.push_back(fakes::TextRow(added, "", "{00000000-0000-0000-0000-0000000000AA}"));
    }
    EXPECT_EQ(ClassRows(), fakes::SortedRows(left));
    if (c.sharedKept) {
      // All but this bitness's entry of the type library.
      std::vector<RegistryRow> kept;
      for (const RegistryRow& row : shared) {
        if (row.key.find("\\0") == std::string::npos) kept.push_back(row);
      }
      EXPECT_EQ(SharedRows(), kept);
      EXPECT_NE(kept.size(), shared.size());
    } else {
      EXPECT_TRUE(SharedRows().empty()) << ::testing::PrintToString(SharedRows());
    }
    EXPECT_EQ(RowsOf({kOtherViewClassKey}).size(), 3u) << "the other view's class key stays";
    ClearRegistry();
  }
}

}  // namespace
}  // namespace kelvaron::component_registration
