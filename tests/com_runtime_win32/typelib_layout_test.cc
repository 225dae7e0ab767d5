// The system's RegisterTypeLib (oleaut32 under Wine) held to the same table
// of keys and values as our Linux runtime, with the project's module beside
// this program; then UnRegisterTypeLib takes it all away again.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/automation/component_runtime.h"
#include "platform/constants.h"
#include "platform/services.h"
#include "platform/type_library_services.h"
#include "tests/fakes/typelib_registration_layout.h"
#include "tests/support/test_ids.h"

namespace kelvaron::platform {
namespace {

constexpr GUID kLibraryId = test_ids::LibraryId<GUID>();

// The target's word size: the x64 DLL's library is SYS_WIN64 and registers
// its path under the "win64" key, where the 32-bit one writes "win32".
#ifdef _WIN64
constexpr SYSKIND kSysKind = SYS_WIN64;
constexpr const char* kPlatformKey = "\\win64";
#else
constexpr SYSKIND kSysKind = SYS_WIN32;
constexpr const char* kPlatformKey = "\\win32";
#endif

// The shared table's rows, whose path key is the 32-bit one, with the
// target's platform key in its place.
std::vector<fakes::RegistryRow> ForThisPlatform(std::vector<fakes::RegistryRow> rows) {
  const std::string shared = "\\win32";
  for (fakes::RegistryRow& row : rows) {
    const std::size_t at = row.key.rfind(shared);
    if (at != std::string::npos && at + shared.size() == row.key.size()) {
      row.key.replace(at, shared.size(), kPlatformKey);
    }
  }
  return fakes::SortedRows(std::move(rows));
}

// This program's folder, without the separator after it.
std::string ProgramFolder() {
  char path[MAX_PATH] = {};
  const DWORD length = Modules().GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string program(path, length);
  return program.substr(0, program.find_last_of("\\/"));
}

// ASCII text (the path under Wine) as UTF-16.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

class Library {
 public:
  ~Library() {
    if (library_ != nullptr) library_->Release();
  }
  ITypeLib** Out() { return &library_; }
  ITypeLib* Get() const { return library_; }

 private:
  ITypeLib* library_ = nullptr;
};

TEST(TypeLibLayoutTest, RegistrationWritesTheTableAndUnregistrationRemovesIt) {
  const std::string folder = ProgramFolder();
  const std::string path = folder + "\\Kelvaron.DLL";
  Library library;
  ASSERT_EQ(LoadTypeLib(Wide(path).c_str(), library.Out()), S_OK) << path;
  TLIBATTR* attributes = nullptr;
  ASSERT_EQ(library.Get()->GetLibAttr(&attributes), S_OK);
  char flags[8];
  std::snprintf(flags, sizeof flags, "%x", attributes->wLibFlags);
  library.Get()->ReleaseTLibAttr(attributes);

  // A registration left by an earlier run goes first.
  static_cast<void>(UnRegisterTypeLib(kLibraryId, 1, 1, 0, kSysKind));
  ASSERT_TRUE(fakes::ReadTypeLibLayout(Registry()).empty());
  Library none;
  EXPECT_EQ(LoadRegTypeLib(kLibraryId, 1, 1, 0, none.Out()), TYPE_E_LIBNOTREGISTERED);

  ASSERT_EQ(RegisterTypeLib(library.Get(), Wide(path).c_str(), nullptr), S_OK);
  EXPECT_EQ(fakes::ReadTypeLibLayout(Registry()),
            ForThisPlatform(fakes::ExpectedTypeLibLayout({path, folder, flags})));
  Library loaded;
  EXPECT_EQ(LoadRegTypeLib(kLibraryId, 1, 1, 0x409, loaded.Out()), S_OK);

  ASSERT_EQ(UnRegisterTypeLib(kLibraryId, 1, 1, 0, kSysKind), S_OK);
  EXPECT_TRUE(fakes::ReadTypeLibLayout(Registry()).empty());
  Library gone;
  EXPECT_EQ(LoadRegTypeLib(kLibraryId, 1, 1, 0, gone.Out()), TYPE_E_LIBNOTREGISTERED);
}

}  // namespace
}  // namespace kelvaron::platform
