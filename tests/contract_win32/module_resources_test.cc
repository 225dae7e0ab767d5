// The resources of Kelvaron.DLL as Windows itself reads them.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <string_view>

#include "tests/contract_win32/module_path.h"
#include "tests/fakes/server_registry_script.h"

namespace kelvaron::contract {
namespace {

// Reads the module's embedded script, type library and version block through the Windows resource
// and version functions and compares them with fixed values. DataModule maps the file as data, so
// the module's own code does not run, and frees it when it goes out of scope. ResourceBytes
// returns views into that mapping, so a DataModule must outlive the views taken from it. The
// version test works on a separate copy of the block, read by file path, into which its pointers
// lead.
class DataModule {
 public:
  DataModule()
      : module_(::LoadLibraryExA(ModulePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
  ~DataModule() {
    if (module_ != nullptr) ::FreeLibrary(module_);
  }
  HMODULE Get() const { return module_; }

 private:
  HMODULE module_;
};

// The view covers exactly the resource's size and is not null-terminated. A resource that isn't
// found gives an empty view, which lets the caller check for absence with a plain comparison.
std::string_view ResourceBytes(HMODULE module, LPCSTR type, WORD id, WORD language) {
  HRSRC found = ::FindResourceExA(module, type, MAKEINTRESOURCEA(id), language);
  if (found == nullptr) return {};
  HGLOBAL loaded = ::LoadResource(module, found);
  const char* data = static_cast<const char*>(::LockResource(loaded));
  return std::string_view(data, ::SizeofResource(module, found));
}

TEST(ModuleResources, CarriesTheRegistryScriptByteForByteUnderUsEnglish) {
  DataModule module;
  ASSERT_NE(module.Get(), nullptr) << ModulePath();
  EXPECT_EQ(ResourceBytes(module.Get(), "REGISTRY", 101, 0x0409), fakes::kServerRegistryScript);
  // The script must be absent under another language, which shows that the lookup above matched
  // 0x0409 itself.
  EXPECT_EQ(ResourceBytes(module.Get(), "REGISTRY", 101, 0x0407), std::string_view{});
  const std::string_view library = ResourceBytes(module.Get(), "TYPELIB", 1, 0x0409);
  // Ends the test with a clear message if the resource is missing or too short to hold the
  // four-byte signature.
  ASSERT_GE(library.size(), 4u);
  EXPECT_EQ(library.substr(0, 4), "MSFT");
}

// The path's "040904b0" is the language and code page of the block's Translation entry, 0x0409 and
// 0x04B0. The value found lies inside the block, so it is copied out. "<missing>" equals none of
// the expected strings, so an absent key fails its comparison.
std::wstring VersionString(const std::vector<char>& block, const wchar_t* key) {
  std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + key;
  void* value = nullptr;
  UINT length = 0;
  if (!::VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0) {
    return L"<missing>";
  }
  return std::wstring(static_cast<const wchar_t*>(value));
}

TEST(ModuleResources, TheVersionBlockReadsAsGiven) {
  const std::string path = ModulePath();
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeA(path.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  // Owns the bytes that fixed, translation and raw point into, so it must neither shrink nor grow
  // after this.
  std::vector<char> block(size);
  ASSERT_TRUE(::GetFileVersionInfoA(path.c_str(), 0, size, block.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(::VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  // Each half holds two 16-bit numbers: 0x00010000 is 1 and 0, 0x00000003 is 0 and 3, together the
  // "1, 0, 0, 3" of the strings below.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00000003u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x00000003u);
  EXPECT_EQ(fixed->dwFileFlagsMask, 0x3Fu);
  EXPECT_EQ(fixed->dwFileFlags, 0x28u);
  EXPECT_EQ(fixed->dwFileOS, 0x4u);
  EXPECT_EQ(fixed->dwFileType, 0x2u);
  EXPECT_EQ(fixed->dwFileSubtype, 0u);
  EXPECT_EQ(fixed->dwFileDateMS, 0u);
  EXPECT_EQ(fixed->dwFileDateLS, 0u);

  WORD* translation = nullptr;
  ASSERT_TRUE(::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
  // Four bytes are one pair of WORDs, so the block declares a single translation.
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(translation[0], 0x0409);
  EXPECT_EQ(translation[1], 0x04B0);

  const std::pair<const wchar_t*, const wchar_t*> strings[] = {
      {L"Comments", L"N/A"},
      {L"FileDescription", L"Kelvaron Module"},
      {L"FileVersion", L"1, 0, 0, 3"},
      {L"InternalName", L"Kelvaron"},
      {L"OLESelfRegister", L"Yes"},
      {L"OriginalFilename", L"Kelvaron.DLL"},
      {L"PrivateBuild", L"N/A"},
      {L"ProductName", L"Kelvaron Module"},
      {L"ProductVersion", L"1, 0, 0, 3"},
      {L"SpecialBuild", L"N/A"},
  };
  // VerQueryValueW finds a key wherever it stands, so the order of the strings is checked on the
  // raw UTF-16 text, by the position where each key first appears.
  const std::wstring_view raw(reinterpret_cast<const wchar_t*>(block.data()),
                              block.size() / sizeof(wchar_t));
  std::size_t previous = 0;
  for (const auto& [key, expected] : strings) {
    // The keys are ASCII, so copying them character by character gives a narrow name for the
    // failure messages.
    const std::string name(key, key + wcslen(key));
    EXPECT_EQ(VersionString(block, key), expected) << name;
    const std::size_t at = raw.find(key);
    ASSERT_NE(at, std::wstring_view::npos) << name;
    EXPECT_GT(at, previous) << name << " stands out of order";
    previous = at;
  }
}

}  // namespace
}  // namespace kelvaron::contract
