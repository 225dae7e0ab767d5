// The module's real resources: the resource file that windres compiles from
// resources/Kelvaron.rc gives back the registry script and the type library
// byte for byte, read from the .res file itself, from a shared object that
// carries it in its resource section, and from the Linux build's Kelvaron.so.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "module_test_files.h"
#include "platform/constants.h"
#include "platform/posix/module/linux_module_services.h"
#include "platform/posix/module_image/resource_key.h"

namespace kelvaron::platform::posix {
namespace {

using test_support::Quoted;
using test_support::ReadFile;

const std::filesystem::path kResources = std::filesystem::path(KELVARON_SOURCE_DIR) / "resources";

// Compiles the type libraries and the resource file in a scratch folder, as
// the build does.
class CompiledResources : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.Path().empty());
    for (const char* name :
         {"Kelvaron.idl", "base.idl", "stdole.idl", "Kelvaron.registry", "Kelvaron.rc"}) {
      std::filesystem::copy_file(kResources / name, folder_ / name);
    }
    ASSERT_TRUE(test_support::Run(
        "cd " + Quoted(folder_.Path()) +
        " && i686-w64-mingw32-widl --nostdinc -I. -m32 -t -o stdole2.tlb stdole.idl"
        " && i686-w64-mingw32-widl --nostdinc -I. -L. -m32 -t -o Kelvaron.tlb"
        " Kelvaron.idl"
        " && i686-w64-mingw32-windres --language=0x0409 -i Kelvaron.rc -O res"
        " -o Kelvaron.res"));
    registry_ = ReadFile(kResources / "Kelvaron.registry");
    typeLibrary_ = ReadFile(folder_ / "Kelvaron.tlb");
    res_ = ReadFile(folder_ / "Kelvaron.res");
    ASSERT_FALSE(registry_.empty());
    ASSERT_FALSE(typeLibrary_.empty());
  }

  // Reads the registry script, the type library and the version block from
  // a module file through the module services.
  void ExpectModuleResources(ModuleServices& modules, HMODULE module) {
    const struct {
      LPCSTR name;
      LPCSTR type;
      const std::vector<std::uint8_t>* bytes;
    } cases[] = {{IntResource(101), "REGISTRY", &registry_},
                 {IntResource(1), "TYPELIB", &typeLibrary_},
                 {IntResource(1), IntResource(16), nullptr}};
    for (const auto& sample : cases) {
      HRSRC found = modules.FindResourceA(module, sample.name, sample.type);
      ASSERT_NE(found, nullptr) << modules.GetLastError();
      auto* first = static_cast<const std::uint8_t*>(
          modules.LockResource(modules.LoadResource(module, found)));
      ASSERT_NE(first, nullptr);
      std::vector<std::uint8_t> bytes(first, first + modules.SizeofResource(module, found));
      if (sample.bytes != nullptr) {
        EXPECT_EQ(bytes, *sample.bytes);
      } else {
        // A version block opens with its own length.
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes[0] | (bytes[1] << 8), static_cast<int>(bytes.size()));
      }
    }
  }

  test_support::ScratchFolder folder_;
  std::vector<std::uint8_t> registry_;
  std::vector<std::uint8_t> typeLibrary_;
  std::vector<std::uint8_t> res_;
};

TEST_F(CompiledResources, TheResFileHoldsTheScriptAndTheTypeLibrary) {
  const struct {
    ResourceKey type;
    ResourceKey name;
    const std::vector<std::uint8_t>& bytes;
  } cases[] = {{ResourceKey::Named(u"REGISTRY"), ResourceKey::Id(101), registry_},
               {ResourceKey::Named(u"TYPELIB"), ResourceKey::Id(1), typeLibrary_}};
  for (const auto& sample : cases) {
    ResourceSearch search = FindResourceRecord(res_, sample.type, sample.name);
    ASSERT_EQ(search.status, ResStatus::kOk);
    ASSERT_EQ(search.lookup, ResourceLookup::kFound);
    EXPECT_EQ(search.record.language, kPreferredLanguage);
    EXPECT_EQ(std::vector<std::uint8_t>(search.record.data.begin(), search.record.data.end()),
              sample.bytes);
  }
  // Every resource of the module is in U.S. English.
  ResRecordReader reader(res_);
  ResourceRecord record{};
  int count = 0;
  while (reader.Next(record)) {
    EXPECT_EQ(record.language, kPreferredLanguage);
    ++count;
  }
  EXPECT_EQ(reader.Status(), ResStatus::kOk);
  EXPECT_EQ(count, 3);
}

TEST_F(CompiledResources, ASharedObjectCarryingThemGivesThemBack) {
  ASSERT_TRUE(test_support::CompileSharedObject("int f(void) { return 1; }\n", folder_ / "p.so"));
  ASSERT_TRUE(test_support::AddResourceSection(folder_ / "p.so", folder_ / "Kelvaron.res",
                                               folder_ / "Kelvaron.so"));
  LinuxModuleServices modules;
  std::string path = (folder_ / "Kelvaron.so").string();
  HMODULE data = modules.LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(data, nullptr) << modules.GetLastError();
  ExpectModuleResources(modules, data);
  EXPECT_NE(modules.FreeLibrary(data), 0);
}

TEST_F(CompiledResources, TheLinuxModuleCarriesThem) {
  // widl stamps each type library with the time it was made, so the module
  // carries the one of its own build, which lies in the build tree's
  // resources folder (the module lies in its bin folder).
  std::filesystem::path built =
      std::filesystem::path(KELVARON_MODULE_PATH).parent_path().parent_path() / "resources" /
      "Kelvaron.tlb";
  typeLibrary_ = ReadFile(built);
  ASSERT_FALSE(typeLibrary_.empty()) << built;
  LinuxModuleServices modules;
  HMODULE data = modules.LoadLibraryExA(KELVARON_MODULE_PATH, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(data, nullptr) << modules.GetLastError();
  ExpectModuleResources(modules, data);
  EXPECT_NE(modules.FreeLibrary(data), 0);

  HMODULE loaded = modules.LoadLibraryA(KELVARON_MODULE_PATH);
  ASSERT_NE(loaded, nullptr);
  ExpectModuleResources(modules, loaded);
  EXPECT_NE(modules.FreeLibrary(loaded), 0);
}

}  // namespace
}  // namespace kelvaron::platform::posix
