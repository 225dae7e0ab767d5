// RegisterTypeLib, UnRegisterTypeLib and LoadRegTypeLib over the process's
// own store, with the project's type library from the built module.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/automation/component_runtime.h"
#include "platform/type_library_services.h"
#include "tests/com_runtime_posix/com_test_support.h"
#include "tests/fakes/small_stack_thread.h"
#include "tests/fakes/typelib_registration_layout.h"
#include "tests/support/test_ids.h"

namespace kelvaron::com_test {
namespace {

constexpr GUID kLibraryId = test_ids::LibraryId<GUID>();
// Must spell the same GUID as kLibraryId, because the tests register by id and inspect the store
// by this text.
constexpr char kLibraryKey[] = "TypeLib\\{3F6B2A10-7C41-4E9D-A5B2-6D18C0E4F7A3}";
// One interface of the library, whose key stands for them all where a test checks that interfaces
// were kept or removed.
constexpr char kInterfaceKey[] = "Interface\\{3F6B2A1C-7C41-4E9D-A5B2-6D18C0E4F7A3}";
constexpr char kModulePath[] = KELVARON_MODULE_PATH;

// Cuts at the last slash, leaving the slash out: /opt/k/K.so gives /opt/k. A path without a slash
// comes back whole, since rfind then gives npos.
std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

class TypeLibRegistrationTest : public ClassesRootTest {
 protected:
  // Read once for all the tests: reading the module takes a while.
  static void SetUpTestSuite() {
    ASSERT_EQ(LoadTypeLib(Wide(kModulePath).c_str(), shared_.Typed()), S_OK) << kModulePath;
  }
  // Releases the library when the suite ends and not during static destruction, when what it
  // relies on may be gone.
  static void TearDownTestSuite() { shared_.Reset(); }

  void SetUp() override {
    ClassesRootTest::SetUp();
    if (IsSkipped()) return;
    // Stops the test here if the shared load gave nothing, before library_ is used.
    ASSERT_NE(shared_.Get(), nullptr);
    library_ = shared_.Get();
  }

  // Without an argument helpDir is null, which has the path's folder written as the help folder.
  // The UTF-16 copy of the path is a temporary that lives until the call returns.
  HRESULT Register(const char16_t* helpDir = nullptr) {
    return RegisterTypeLib(library_, Wide(kModulePath).c_str(), helpDir);
  }

  std::string Flags() {
    TLIBATTR* attributes = nullptr;
    EXPECT_EQ(library_->GetLibAttr(&attributes), S_OK);
    // wLibFlags has 16 bits, so its hexadecimal text has at most four digits and fits with its
    // NUL.
    char text[8];
    std::snprintf(text, sizeof text, "%x", attributes->wLibFlags);
    // The attributes belong to the library and must be given back to it; the flags have been
    // copied into text by then.
    library_->ReleaseTLibAttr(attributes);
    return text;
  }

  static inline Ref<ITypeLib> shared_;
  // Borrowed from shared_, which holds the reference, so a test must not release it.
  ITypeLib* library_ = nullptr;
};

TEST_F(TypeLibRegistrationTest, RoundTripWritesTheTableAndRemovesItAll) {
  Ref<ITypeLib> loaded;
  // Shows that the store holds no registration beforehand, so that the later success comes from
  // Register.
  EXPECT_EQ(LoadRegTypeLib(kLibraryId, 1, 1, 0, loaded.Typed()), TYPE_E_LIBNOTREGISTERED);
  EXPECT_EQ(loaded.Get(), nullptr);

  ASSERT_EQ(Register(), S_OK);
  EXPECT_EQ(fakes::ReadTypeLibLayout(Registry()),
            fakes::ExpectedTypeLibLayout({kModulePath, FolderOf(kModulePath), Flags()}));

  // The library is registered for the neutral locale, which serves any.
  ASSERT_EQ(LoadRegTypeLib(kLibraryId, 1, 1, 0x409, loaded.Typed()), S_OK);
  TLIBATTR* attributes = nullptr;
  ASSERT_EQ(loaded->GetLibAttr(&attributes), S_OK);
  EXPECT_TRUE(IsEqualGUID(attributes->guid, kLibraryId));
  // Given back before loaded is used for the next load, since the release has to go to the library
  // that handed the attributes out.
  loaded->ReleaseTLibAttr(attributes);
  // A caller of version 1.0 is given 1.1, the addition to it.
  ASSERT_EQ(LoadRegTypeLib(kLibraryId, 1, 0, 0, loaded.Typed()), S_OK);
  ASSERT_EQ(loaded->GetLibAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->wMinorVerNum, 1);
  loaded->ReleaseTLibAttr(attributes);

  ASSERT_EQ(UnRegisterTypeLib(kLibraryId, 1, 1, 0, SYS_WIN32), S_OK);
  // The library's own keys are gone, but the TypeLib key above them stays. A row with no value
  // name, type or data stands for the key itself, so one such row means an empty key.
  EXPECT_EQ(ClassesRows("TypeLib"), (std::vector<fakes::RegistryRow>{{"TypeLib", {}, 0, {}}}));
  EXPECT_EQ(ClassesRows("Interface"), (std::vector<fakes::RegistryRow>{{"Interface", {}, 0, {}}}));
  EXPECT_EQ(LoadRegTypeLib(kLibraryId, 1, 1, 0, loaded.Typed()), TYPE_E_LIBNOTREGISTERED);
}

TEST_F(TypeLibRegistrationTest, UnregisteringRemovesATreeDeeperThanASmallStackHolds) {
  ASSERT_EQ(Register(), S_OK);
  // win32\k\k\...: each level made in the one above, through the store.
  constexpr int kDepth = 20000;
  const std::string top = std::string(kLibraryKey) + "\\1.1\\0\\win32";
  HKEY level = nullptr;
  ASSERT_EQ(Registry().RegOpenKeyExA(HKEY_CLASSES_ROOT, top.c_str(), 0, KEY_ALL_ACCESS, &level),
            ERROR_SUCCESS);
  // Each round makes a child, closes its parent and goes on from the child, so at most two keys
  // are open at once and no path grows with the depth.
  for (int depth = 0; depth < kDepth && level != nullptr; ++depth) {
    HKEY made = nullptr;
    const LONG created = Registry().RegCreateKeyExA(level, "k", 0, nullptr, 0, KEY_ALL_ACCESS,
                                                    nullptr, &made, nullptr);
    static_cast<void>(Registry().RegCloseKey(level));
    level = created == ERROR_SUCCESS ? made : nullptr;
    ASSERT_EQ(created, ERROR_SUCCESS) << "at depth " << depth;
  }
  // The deepest key is still open after the loop and is closed before the tree is removed.
  static_cast<void>(Registry().RegCloseKey(level));

  // Starts as a failure, so the test cannot pass unless the thread really ran the call.
  HRESULT removed = E_FAIL;
  // 256 << 10 is 262144 bytes, about 13 for each of the 20000 levels. A removal that called itself
  // once per level would overflow this stack.
  fakes::OnThreadWithStack(std::size_t{256} << 10,
                           [&] { removed = UnRegisterTypeLib(kLibraryId, 1, 1, 0, SYS_WIN32); });
  EXPECT_EQ(removed, S_OK);
  EXPECT_EQ(ClassesRows("TypeLib"), (std::vector<fakes::RegistryRow>{{"TypeLib", {}, 0, {}}}));
}

TEST_F(TypeLibRegistrationTest, HelpFolderIsTheGivenOneElseThePathsFolder) {
  struct Case {
    const char16_t* helpDir;
    std::string written;
  };
  // Null and empty differ: null means the folder of the module's path, while an empty string is
  // written as it is. A Windows path is also kept unchanged.
  const Case cases[] = {
      {nullptr, FolderOf(kModulePath)},
      {u"", ""},
      {u"/usr/share/doc/kelvaron", "/usr/share/doc/kelvaron"},
      {u"C:\\Help", "C:\\Help"},
  };
  for (const Case& c : cases) {
    // Registers again over the case before without unregistering, so each call must also replace
    // the old HELPDIR value.
    ASSERT_EQ(Register(c.helpDir), S_OK);
    const std::string key = std::string(kLibraryKey) + "\\1.1\\HELPDIR";
    // Two rows are expected, the key itself and its default value, whose name is "". The data
    // includes the NUL, so the empty help folder is stored as a single NUL.
    EXPECT_EQ(ClassesRows(key), (std::vector<fakes::RegistryRow>{
                                    {key, {}, 0, {}}, {key, "", REG_SZ, c.written + '\0'}}));
  }
}

TEST_F(TypeLibRegistrationTest, UnregisteringWhatIsNotRegisteredChangesNothing) {
  struct Case {
    const char* name;
    WORD major;
    WORD minor;
    LCID lcid;
    SYSKIND syskind;
  };
  // Registered is 1.1, neutral, win32, and each case misses it in one part. Unregistering needs an
  // exact match: 1.0 is refused here, although LoadRegTypeLib would serve it with 1.1.
  const Case cases[] = {
      {"another minor version", 1, 0, 0, SYS_WIN32},
      {"another major version", 2, 0, 0, SYS_WIN32},
      {"a locale not registered", 1, 1, 0x409, SYS_WIN32},
      {"another system", 1, 1, 0, SYS_WIN64},
      {"no system at all", 1, 1, 0, static_cast<SYSKIND>(7)},
  };
  ASSERT_EQ(Register(), S_OK);
  // Taken after registering, so that any key or value a refused call removes or changes shows up
  // as a difference.
  const std::vector<fakes::RegistryRow> before = fakes::ReadTypeLibLayout(Registry());
  for (const Case& c : cases) {
    EXPECT_EQ(UnRegisterTypeLib(kLibraryId, c.major, c.minor, c.lcid, c.syskind), E_INVALIDARG)
        << c.name;
    EXPECT_EQ(fakes::ReadTypeLibLayout(Registry()), before) << c.name;
  }
  // A library that was never registered, its id one off the registered one's.
  GUID otherLibrary = kLibraryId;
  ++otherLibrary.Data1;
  EXPECT_EQ(UnRegisterTypeLib(otherLibrary, 1, 0, 0, SYS_WIN32), E_INVALIDARG);
}

TEST_F(TypeLibRegistrationTest, AnotherLocaleKeepsTheVersionAndItsInterfaces) {
  ASSERT_EQ(Register(), S_OK);
  const std::string german = std::string(kLibraryKey) + "\\1.1\\407";
  // A second locale for the same version, written by hand. Its path need not exist, as
  // unregistering by id is only expected to work on the registry.
  SetClassesString(german + "\\win32", nullptr, "/opt/kelvaron/de/Kelvaron.so");

  ASSERT_EQ(UnRegisterTypeLib(kLibraryId, 1, 1, 0, SYS_WIN32), S_OK);
  const std::string version = std::string(kLibraryKey) + "\\1.1";
  // Only the neutral locale goes. FLAGS and the interfaces belong to the version as a whole, which
  // the German locale still needs.
  EXPECT_TRUE(ClassesRows(version + "\\0").empty());
  EXPECT_FALSE(ClassesRows(german).empty());
  EXPECT_FALSE(ClassesRows(version + "\\FLAGS").empty());
  EXPECT_FALSE(ClassesRows(kInterfaceKey).empty());

  // Removing the last locale takes the version, the then empty library key and the interfaces with
  // it.
  ASSERT_EQ(UnRegisterTypeLib(kLibraryId, 1, 1, 0x407, SYS_WIN32), S_OK);
  EXPECT_TRUE(ClassesRows(kLibraryKey).empty());
  EXPECT_TRUE(ClassesRows(kInterfaceKey).empty());
}

TEST_F(TypeLibRegistrationTest, InterfacesOfOtherLibrariesAndVersionsStay) {
  struct Case {
    const char* key;
    const char* library;
    const char* version;
  };
  // None of these belongs to version 1.1 of this library: the first names another library (2A11
  // for 2A10), the other two the same library at 2.0 and 1.0. An interface may be removed only if
  // both the library and the version match.
  const Case cases[] = {
      {"Interface\\{00000000-0000-0000-0000-0000000000A1}",
       "{3F6B2A11-7C41-4E9D-A5B2-6D18C0E4F7A3}", "1.0"},
      {"Interface\\{00000000-0000-0000-0000-0000000000A2}",
       "{3F6B2A10-7C41-4E9D-A5B2-6D18C0E4F7A3}", "2.0"},
      {"Interface\\{00000000-0000-0000-0000-0000000000A3}",
       "{3F6B2A10-7C41-4E9D-A5B2-6D18C0E4F7A3}", "1.0"},
  };
  for (const Case& c : cases) {
    SetClassesString(std::string(c.key) + "\\TypeLib", nullptr, c.library);
    // The version is a named value beside the default value that holds the library id; the two
    // together tell whose interface it is.
    SetClassesString(std::string(c.key) + "\\TypeLib", "Version", c.version);
  }
  ASSERT_EQ(Register(), S_OK);
  ASSERT_EQ(UnRegisterTypeLib(kLibraryId, 1, 1, 0, SYS_WIN32), S_OK);
  // Shows that the unregistering did remove interfaces, so the survivors checked next were really
  // passed over.
  EXPECT_TRUE(ClassesRows(kInterfaceKey).empty());
  for (const Case& c : cases) EXPECT_FALSE(ClassesRows(c.key).empty()) << c.key;
}

TEST_F(TypeLibRegistrationTest, NullArguments) {
  EXPECT_EQ(RegisterTypeLib(nullptr, Wide(kModulePath).c_str(), nullptr), E_INVALIDARG);
  EXPECT_EQ(RegisterTypeLib(library_, nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(LoadRegTypeLib(kLibraryId, 1, 1, 0, nullptr), E_INVALIDARG);
  // Not even an empty TypeLib key was made, so the refused calls wrote nothing there. A key that
  // exists would give at least one row.
  EXPECT_TRUE(ClassesRows("TypeLib").empty());
}

TEST_F(TypeLibRegistrationTest, RegisteredPathThatIsGoneFailsToLoad) {
  // Written straight into the store, since only the lookup matters here. The version is found and
  // its file then fails to load, which gives TYPE_E_CANTLOADLIBRARY and not the
  // TYPE_E_LIBNOTREGISTERED of a library without an entry.
  SetClassesString(std::string(kLibraryKey) + "\\1.1\\0\\win32", nullptr,
                   "/nonexistent/Kelvaron.so");
  Ref<ITypeLib> loaded;
  EXPECT_EQ(LoadRegTypeLib(kLibraryId, 1, 1, 0, loaded.Typed()), TYPE_E_CANTLOADLIBRARY);
  EXPECT_EQ(loaded.Get(), nullptr);
}

}  // namespace
}  // namespace kelvaron::com_test
