// The steps of the server's registration in this process's own module
// state, pointed at module files that a test lays out: the type library
// found beside a module that carries none, the help folder, a missing
// script, and the categories with and without a categories manager.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "component_registration/component_categories.h"
#include "component_registration/programs_class.h"
#include "component_registration/server_registration.h"
#include "component_registration/type_library_registration.h"
#include "contract/programs_contract.h"
#include "platform/automation/component_results.h"
#include "platform/constants.h"
#include "platform/posix/runtime/runtime_entry_points.h"
#include "platform/services.h"
#include "server/class_table.h"
#include "server/server_module.h"
#include "tests/fakes/registry_rows.h"
#include "tests/fakes/server_script_rows.h"
#include "tests/support_posix/compiled_type_libraries.h"

namespace kelvaron::component_registration {
namespace {

using namespace platform;
using registration::ScriptMode;
namespace fs = std::filesystem;
using fakes::RegistryRow;

// Runs the registration steps on module files that the tests load, and then compares the rows
// found under HKEY_CLASSES_ROOT with the expected ones. A test normally lays out files in a
// Folder, points the module's ModuleInstance and TypeLibInstance at them through UseFiles, calls
// one step, and reads back the library rows or the categories. Registry rows, loaded modules and
// the categories switch all outlive a single test, so TearDown puts each of them back. Both
// handles must be set before a step that looks for a script or a type library.
constexpr const char* kClassKey = fakes::kProgramsClassKey;
constexpr char kLibraryKey[] = "TypeLib\\{3F6B2A10-7C41-4E9D-A5B2-6D18C0E4F7A3}";

// A folder of the test's own, removed when it goes.
class Folder {
 public:
  // The process id keeps test processes that run at the same time apart. A folder left by an
  // earlier process with the same id is removed first, so the test starts with an empty one.
  explicit Folder(const std::string& name)
      : path_(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    std::error_code error;
    fs::remove_all(path_, error);
    fs::create_directories(path_);
  }
  // Uses the form that reports through an error code, because an exception must not leave a
  // destructor.
  ~Folder() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  const fs::path& Path() const { return path_; }
  // Copies from into the folder as name (which may hold sub-folders).
  std::string Place(const std::string& from, const std::string& name) const {
    const fs::path to = path_ / name;
    // Makes the sub-folders that name asks for, so that lib.d/Thing can be placed in an empty
    // folder.
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    return to.string();
  }

 private:
  fs::path path_;
};

// This process's module state, with its module and type-library files
// loaded from the given paths, and the categories manager as a test wants
// it.
class RegistrationStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server::Module().Initialize(component_registration::ProgramsClassTable(), nullptr);
  }
  void TearDown() override {
    runtime::KelvaronRuntimeSetCategoriesManagerAvailable(true);
    server::Module().Terminate();
    for (HMODULE module : loaded_) EXPECT_NE(Modules().FreeLibrary(module), 0);
    fakes::DeleteRegistryKeyTree(Registry(), HKEY_CLASSES_ROOT, kClassKey);
    fakes::DeleteRegistryKeyTree(Registry(), HKEY_CLASSES_ROOT, kLibraryKey);
  }

  // Each successful load is noted once, even for a path that is already loaded, so that TearDown
  // frees exactly as many times as modules were loaded.
  HMODULE Load(const std::string& path) {
    HMODULE module = Modules().LoadLibraryA(path.c_str());
    EXPECT_NE(module, nullptr) << path;
    if (module != nullptr) loaded_.push_back(module);
    return module;
  }
  // The script is looked for in the first file and the type library in the second; a test may give
  // one path for both.
  void UseFiles(const std::string& module, const std::string& typeLibrary) {
    server::Module().ModuleInstance = Load(module);
    server::Module().TypeLibInstance = Load(typeLibrary);
  }

  // A module without a type library, and the component's type library (with
  // the library it imports) under the given names in folder; the path of the
  // type library.
  std::string LayOut(const Folder& folder, const std::string& moduleName,
                     const std::string& libraryName) {
    const std::string module = folder.Place(KELVARON_TEST_NO_SERVER_PATH, moduleName);
    folder.Place(test_support::StandardOleTypeLibraryPath(), "stdole2.tlb");
    // Both handles point at the module without a type library, so a loader has to fall back to a
    // file beside it.
    UseFiles(module, module);
    return folder.Place(test_support::KelvaronTypeLibraryPath(), libraryName);
  }

  // On success the caller owns both outputs: the library reference is released and the path is
  // freed as a BSTR. The whole path is compared, so a library found in another place fails the
  // test.
  static void ExpectLoadedFrom(const std::string& library) {
    BSTR path = nullptr;
    ITypeLib* loaded = nullptr;
    ASSERT_EQ(LoadTypeLibraryFile(&path, &loaded), S_OK);
    EXPECT_EQ(std::u16string(path), std::u16string(library.begin(), library.end()));
    loaded->Release();
    Strings().SysFreeString(path);
  }

  // The rows of the library's version 1.1 key: its path and help folder.
  static std::vector<RegistryRow> LibraryRows() {
    std::vector<RegistryRow> rows;
    for (RegistryRow& row : fakes::ReadRegistryRows(Registry(), HKEY_CLASSES_ROOT,
                                                    std::string(kLibraryKey) + "\\1.1")) {
      // Takes only the values under the two keys of interest, leaving out rows such as the
      // library's name and flags, which the tests do not compare.
      if (row.value && (row.key.ends_with("win32") || row.key.ends_with("HELPDIR"))) {
        rows.push_back(std::move(row));
      }
    }
    return rows;
  }
  // The empty name stands for a key's default value, where the path and the help folder are kept.
  static RegistryRow Text(const std::string& key, const std::string& text) {
    return fakes::TextRow(std::string(kLibraryKey) + "\\1.1\\" + key, "", text);
  }
  // A category is a key and not a value, so value rows are passed over. The prefix ends in a
  // separator, which leaves out the list's own key, and cutting it off leaves the category's id in
  // braces.
  static std::vector<std::string> Categories(const char* list) {
    std::vector<std::string> categories;
    const std::string prefix = std::string(kClassKey) + "\\" + list + "\\";
    for (const RegistryRow& row :
         fakes::ReadRegistryRows(Registry(), HKEY_CLASSES_ROOT, kClassKey)) {
      if (!row.value && row.key.starts_with(prefix))
        categories.push_back(row.key.substr(prefix.size()));
    }
    return categories;
  }

  std::vector<HMODULE> loaded_;
};

// A backslash, a slash and a colon all count as separators, and the last one is kept:
// C:Kelvaron.tlb gives C: and mixed\then/Kelvaron.tlb gives mixed\then/. A path without a
// separator, or an empty one, gives an empty folder.
TEST(HelpDirectory, IsThePathUpToItsLastSeparatorOfAnyKind) {
  struct Case {
    const char16_t* path;
    const char16_t* directory;
  } const cases[] = {
      {u"C:\\Program Files\\Kelvaron\\Kelvaron.tlb", u"C:\\Program Files\\Kelvaron\\"},
      {u"/usr/lib/kelvaron/Kelvaron.so", u"/usr/lib/kelvaron/"},
      {u"C:Kelvaron.tlb", u"C:"},
      {u"mixed\\then/Kelvaron.tlb", u"mixed\\then/"},
      {u"Kelvaron.tlb", u""},
      {u"", u""},
  };
  for (const Case& c : cases) {
    OLECHAR directory[260];
    HelpDirectoryOf(c.path, directory);
    EXPECT_EQ(std::u16string(directory), std::u16string(c.directory));
  }
}

// Thing.so carries no type library, so its extension is replaced and Thing.tlb is found beside it.
// The help folder is derived from the library's path and therefore ends in a slash.
TEST_F(RegistrationStepsTest, ATypeLibraryBesideAModuleWithoutOneIsRegisteredWithItsOwnFolder) {
  const Folder folder("kelvaron-beside");
  const std::string library = LayOut(folder, "Thing.so", "Thing.tlb");
  ExpectLoadedFrom(library);

  ASSERT_EQ(RegisterTypeLibrary(), S_OK);
  EXPECT_EQ(LibraryRows(),
            (std::vector<RegistryRow>{Text("0\\win32", library),
                                      Text("HELPDIR", folder.Path().string() + "/")}));
  UnregisterTypeLibrary();
  EXPECT_TRUE(LibraryRows().empty());
}

TEST_F(RegistrationStepsTest, TheFallBackNameStartsAtTheLastDotOfTheWholePath) {
  // The module's own name has no dot, its folder's has one.
  const Folder folder("kelvaron-dotted");
  // The last dot of lib.d/Thing is the one in lib.d. The name is cut there and gets the new
  // extension, so the file looked for is lib.tlb in the outer folder, not Thing.tlb beside the
  // module.
  ExpectLoadedFrom(LayOut(folder, "lib.d/Thing", "lib.tlb"));
}

TEST_F(RegistrationStepsTest, WithoutATypeLibraryAnywhereBothOutputsStayNone) {
  const Folder folder("kelvaron-none");
  const std::string module = folder.Place(KELVARON_TEST_NO_SERVER_PATH, "Thing.so");
  UseFiles(module, module);
  // Both outputs start as non-null values, so finding null afterwards shows that the failing call
  // cleared them.
  BSTR path = reinterpret_cast<BSTR>(&path);
  ITypeLib* loaded = reinterpret_cast<ITypeLib*>(&loaded);
  EXPECT_TRUE(FAILED(LoadTypeLibraryFile(&path, &loaded)));
  EXPECT_EQ(path, nullptr);
  EXPECT_EQ(loaded, nullptr);
  EXPECT_TRUE(FAILED(RegisterTypeLibrary()));
  // With nothing registered and no library to be found, this call only has to return.
  UnregisterTypeLibrary();
}

TEST_F(RegistrationStepsTest,
       AMissingScriptFailsRegistrationButTheCategoriesAreRecordedAllTheSame) {
  const Folder folder("kelvaron-noscript");
  const std::string module = folder.Place(KELVARON_TEST_NO_SERVER_PATH, "Thing.so");
  // The module has no script, but the second file does have a type library. The missing library
  // rows below therefore come from the failed script and not from a library that could not be
  // found.
  UseFiles(module, KELVARON_MODULE_PATH);
  const HRESULT hr = RegisterServer();
  EXPECT_TRUE(FAILED(hr));
  // A platform error becomes a result with 0x8007 in its upper half and the error code in the
  // lower. The mask drops the code, so any such error passes; ERROR_INSUFFICIENT_BUFFER, 122,
  // would give 0x8007007A.
  EXPECT_EQ(static_cast<unsigned>(hr) & 0xFFFF0000u, 0x80070000u)
      << "the platform's error, as a result: " << std::hex << hr;
  EXPECT_TRUE(LibraryRows().empty()) << "no type library after a failed script";
  EXPECT_EQ(Categories("Implemented Categories"),
            (std::vector<std::string>{"{7DD95801-9882-11CF-9FA9-00AA006C42C4}",
                                      "{7DD95802-9882-11CF-9FA9-00AA006C42C4}"}));
  // Unregistering succeeds although the module still has no script, and it removes the categories
  // that the failed registration recorded.
  EXPECT_EQ(UnregisterServer(), S_OK);
  EXPECT_TRUE(Categories("Implemented Categories").empty());
}

// The two folder names, the file name and the slashes come to 254 characters, and the test's
// folder in front brings the path to 260 or more.
TEST_F(RegistrationStepsTest, AModulePathTooLongForThePlatformsLimitIsRefusedUntouched) {
  const Folder folder("kelvaron-long");
  const std::string module = folder.Place(
      KELVARON_MODULE_PATH, std::string(120, 'a') + "/" + std::string(120, 'b') + "/Kelvaron.so");
  ASSERT_GE(module.size(), 260u);
  UseFiles(module, module);
  // Everything under the root is read before and after, so a single row written ahead of the
  // length check would show up.
  const std::vector<RegistryRow> before =
      fakes::ReadRegistryRows(Registry(), HKEY_CLASSES_ROOT, "");
  EXPECT_EQ(RegisterComponent(), HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(fakes::ReadRegistryRows(Registry(), HKEY_CLASSES_ROOT, ""), before);
  // Unregistering the same module does not fail on the long path.
  EXPECT_EQ(UnregisterComponent(), S_OK);
}

TEST_F(RegistrationStepsTest, WithoutACategoriesManagerRegistrationStillSucceeds) {
  UseFiles(KELVARON_MODULE_PATH, KELVARON_MODULE_PATH);
  runtime::KelvaronRuntimeSetCategoriesManagerAvailable(false);
  EXPECT_EQ(RegisterServer(), S_OK);
  EXPECT_FALSE(LibraryRows().empty());
  EXPECT_TRUE(Categories("Implemented Categories").empty());
  EXPECT_EQ(UnregisterServer(), S_OK);
  EXPECT_TRUE(LibraryRows().empty());
}

// An installation of version 1.0 (a module of the earlier release), with
// the entries of the given locale\word-size keys.
void WriteEarlierVersion(const std::vector<std::string>& entries) {
  // Creating a key also creates the missing keys above it, so the entry 0\win32 brings the locale
  // key 0 with it. That is why 0 appears among the keys that the cases expect.
  const std::string version = std::string(kLibraryKey) + "\\1.0";
  const auto write = [](const std::string& key, const std::string& text) {
    HKEY opened = nullptr;
    ASSERT_EQ(Registry().RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE,
                                         nullptr, &opened, nullptr),
              ERROR_SUCCESS);
    // The size of a REG_SZ value includes its terminating null, so the text "0" is written as 2
    // bytes.
    EXPECT_EQ(Registry().RegSetValueExA(opened, "", 0, REG_SZ,
                                        reinterpret_cast<const BYTE*>(text.c_str()),
                                        static_cast<DWORD>(text.size() + 1)),
              ERROR_SUCCESS);
    EXPECT_EQ(Registry().RegCloseKey(opened), ERROR_SUCCESS);
  };
  write(version, "Kelvaron 1.0 Type Library");
  write(version + "\\FLAGS", "0");
  write(version + "\\HELPDIR", "/old/");
  for (const std::string& entry : entries) {
    std::string key = version;
    key += '\\';
    key += entry;
    write(key, "/old/Kelvaron.so");
  }
}

// The keys below version 1.0, by their names from there.
std::vector<std::string> EarlierVersionKeys() {
  const std::string version = std::string(kLibraryKey) + "\\1.0";
  std::vector<std::string> keys;
  for (const RegistryRow& row : fakes::ReadRegistryRows(Registry(), HKEY_CLASSES_ROOT, version)) {
    // The version's own key is listed as a dot. For the others the version's path and one
    // separator are cut off, which leaves names such as 0\win64.
    if (!row.value)
      keys.push_back(row.key.size() > version.size() ? row.key.substr(version.size() + 1) : ".");
  }
  return keys;
}

// Registering removes 0\win32 from version 1.0 and then whatever that leaves without use. Alone,
// it takes the whole version with it, flags and help folder included. With 0\win64 beside it, the
// locale key 0 stays. With 409\win32 beside it, the empty key 0 goes and 409 stays. With only
// 0\win64 there is nothing to remove.
TEST_F(RegistrationStepsTest, RegisteringOverVersionOneZeroRemovesOnlyThisWordSizesEntry) {
  const struct {
    const char* what;
    std::vector<std::string> entries;
    std::vector<std::string> left;
  } cases[] = {
      {"this word size alone", {"0\\win32"}, {}},
      {"the other word size beside",
       {"0\\win32", "0\\win64"},
       {".", "0", "0\\win64", "FLAGS", "HELPDIR"}},
      {"another locale beside",
       {"0\\win32", "409\\win32"},
       {".", "409", "409\\win32", "FLAGS", "HELPDIR"}},
      {"the other word size alone", {"0\\win64"}, {".", "0", "0\\win64", "FLAGS", "HELPDIR"}},
  };
  UseFiles(KELVARON_MODULE_PATH, KELVARON_MODULE_PATH);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteEarlierVersion(c.entries);
    ASSERT_EQ(RegisterTypeLibrary(), S_OK);
    EXPECT_EQ(EarlierVersionKeys(), c.left);
    EXPECT_FALSE(LibraryRows().empty()) << "version 1.1 is registered";
    UnregisterTypeLibrary();
    EXPECT_EQ(EarlierVersionKeys(), c.left) << "unregistering 1.1 leaves 1.0 alone";
    // Clears what the case left of version 1.0, which would otherwise be counted among the keys of
    // the next case.
    fakes::DeleteRegistryKeyTree(Registry(), HKEY_CLASSES_ROOT, kLibraryKey);
  }
}

TEST_F(RegistrationStepsTest, AClassesOwnCategoryListIsRecordedByKindAndRemovedAgain) {
  constexpr GUID kFirst = {0x11111111, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
  constexpr GUID kSecond = {0x22222222, 0, 0, {0, 0, 0, 0, 0, 0, 0, 2}};
  const server::CategoryMapEntry list[] = {{1, &kFirst}, {2, &kSecond}, {0, nullptr}};
  ASSERT_EQ(UpdateClassCategories(contract::CLSID_Programs, list, ScriptMode::kRegister), S_OK);
  EXPECT_EQ(Categories("Implemented Categories"),
            std::vector<std::string>{"{11111111-0000-0000-0000-000000000001}"});
  EXPECT_EQ(Categories("Required Categories"),
            std::vector<std::string>{"{22222222-0000-0000-0000-000000000002}"});
  EXPECT_EQ(UpdateClassCategories(contract::CLSID_Programs, nullptr, ScriptMode::kRegister), S_OK);
  EXPECT_EQ(UpdateClassCategories(contract::CLSID_Programs, list, ScriptMode::kUnregister), S_OK);
  EXPECT_TRUE(Categories("Implemented Categories").empty());
  EXPECT_TRUE(Categories("Required Categories").empty());

  runtime::KelvaronRuntimeSetCategoriesManagerAvailable(false);
  EXPECT_EQ(UpdateClassCategories(contract::CLSID_Programs, list, ScriptMode::kRegister), S_OK);
  EXPECT_TRUE(FAILED(AddImplementedCategory(contract::CLSID_Programs, kFirst)));
  EXPECT_TRUE(Categories("Implemented Categories").empty());
}

}  // namespace
}  // namespace kelvaron::component_registration
