// The module services of Windows: the real calls, their results and their
// error codes, through our declarations, on the running program's own file
// and on kernel32.dll read as data.
#include "platform/module_services.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/services.h"

namespace kelvaron::platform {
namespace {

// The version resource, RT_VERSION.
constexpr WORD kVersionType = 16;

// Gives the full path of a file in the system folder, or an empty string on failure.
// GetSystemDirectoryA returns 0 when it fails and the size it needs when the buffer is too small,
// so a length of MAX_PATH or more is no length of a path.
std::string SystemFile(const char* name) {
  char folder[MAX_PATH] = {};
  UINT length = ::GetSystemDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::string(folder) + "\\" + name;
}

// A null module stands for the program that started the process. The returned length leaves out
// the NUL.
std::string ProgramFile() {
  char path[MAX_PATH] = {};
  DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::string(path, length);
}

class WindowsModuleServicesTest : public ::testing::Test {
 protected:
  // The last error belongs to the thread and outlasts a test, so it is cleared here to keep an
  // earlier test's code from passing as this one's.
  void SetUp() override { modules_.SetLastError(0); }
  ModuleServices& modules_ = Modules();
};

TEST_F(WindowsModuleServicesTest, AreTheSystemsAndInForce) {
  ASSERT_NE(SystemServices().modules, nullptr);
  EXPECT_EQ(&Modules(), SystemServices().modules);
}

TEST_F(WindowsModuleServicesTest, ReadsTheResourcesOfAModuleReadAsData) {
  std::string kernel32 = SystemFile("kernel32.dll");
  HMODULE module = modules_.LoadLibraryExA(kernel32.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr) << modules_.GetLastError();
  // An id can be given as a number in the pointer or as "#" with decimal digits. All four pairings
  // of type 16 and name 1 must find a version resource.
  for (LPCSTR type : {IntResource(kVersionType), static_cast<LPCSTR>("#16")}) {
    for (LPCSTR name : {IntResource(1), static_cast<LPCSTR>("#1")}) {
      HRSRC found = modules_.FindResourceA(module, name, type);
      ASSERT_NE(found, nullptr) << modules_.GetLastError();
      DWORD size = modules_.SizeofResource(module, found);
      // The block lies in the loaded module and is not freed by itself; it may be read only until
      // FreeLibrary below.
      auto* block = static_cast<const std::uint8_t*>(
          modules_.LockResource(modules_.LoadResource(module, found)));
      ASSERT_NE(block, nullptr);
      // A version block opens with its own length.
      ASSERT_GE(size, 2u);
      // The length is a 16-bit number with its low byte first: the bytes 0x84 0x03 would give
      // 0x0384, which is 900.
      EXPECT_EQ(static_cast<DWORD>(block[0] | (block[1] << 8)), size);
    }
  }

  // The type is looked up before the name. "REGISTRY" is missing, so its name 101 does not matter;
  // name 1 does not help under the missing type 0x7FFF; only 999 under the existing version type
  // gives the error for a name.
  const struct {
    LPCSTR name;
    LPCSTR type;
    DWORD error;
  } missing[] = {
      {IntResource(101), "REGISTRY", ERROR_RESOURCE_TYPE_NOT_FOUND},
      {IntResource(1), IntResource(0x7FFF), ERROR_RESOURCE_TYPE_NOT_FOUND},
      {IntResource(999), IntResource(kVersionType), ERROR_RESOURCE_NAME_NOT_FOUND},
  };
  for (const auto& sample : missing) {
    // Cleared for each row, as the first two expect the same code and the second could otherwise
    // pass on what the first left.
    modules_.SetLastError(0);
    EXPECT_EQ(modules_.FindResourceA(module, sample.name, sample.type), nullptr);
    EXPECT_EQ(modules_.GetLastError(), sample.error);
  }
  EXPECT_NE(modules_.FreeLibrary(module), 0);
}

TEST_F(WindowsModuleServicesTest, AProgramWithoutResourcesSaysSo) {
  // The test program carries no resources at all.
  std::string program = ProgramFile();
  HMODULE module = modules_.LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr) << modules_.GetLastError();
  EXPECT_EQ(modules_.FindResourceA(module, IntResource(101), "REGISTRY"), nullptr);
  // A file with no resources at all has a code of its own, unlike a module that has resources but
  // not the type asked for.
  EXPECT_EQ(modules_.GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
  EXPECT_NE(modules_.FreeLibrary(module), 0);
}

TEST_F(WindowsModuleServicesTest, FilesThatAreNoModules) {
  std::string missing = SystemFile("kelvaron-no-such-module.dll");
  // The same missing path gives different codes by the way it is loaded: file not found when read
  // as data, module not found when loaded to run.
  EXPECT_EQ(modules_.LoadLibraryExA(missing.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE), nullptr);
  EXPECT_EQ(modules_.GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(modules_.LoadLibraryA(missing.c_str()), nullptr);
  EXPECT_EQ(modules_.GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(WindowsModuleServicesTest, LoadsModulesToRun) {
  HMODULE module = modules_.LoadLibraryA("kernel32.dll");
  ASSERT_NE(module, nullptr);
  auto tickCount = ProcAs<DWORD(WINAPI*)()>(modules_.GetProcAddress(module, "GetTickCount"));
  ASSERT_NE(tickCount, nullptr);
  // The looked-up address must be that of the function this program is linked to. The casts are
  // there because the two have different pointer types.
  EXPECT_EQ(reinterpret_cast<void*>(tickCount), reinterpret_cast<void*>(&::GetTickCount));
  EXPECT_EQ(modules_.GetProcAddress(module, "KelvaronNoSuchProcedure"), nullptr);
  EXPECT_EQ(modules_.GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  // kernel32 names itself from any address inside it.
  EXPECT_EQ(ModuleOfAddress(reinterpret_cast<const void*>(tickCount)), module);
  // Gives back the reference that LoadLibraryA took. The module stays loaded, as the program
  // itself uses it.
  EXPECT_NE(modules_.FreeLibrary(module), 0);
}

// Only its address is used, as a place inside the program's own image; it is not called.
int FunctionOfTheProgram() { return 7; }

TEST_F(WindowsModuleServicesTest, NamesModulesAndCutsNamesToTheBuffer) {
  HMODULE program = ModuleOfAddress(reinterpret_cast<const void*>(&FunctionOfTheProgram));
  EXPECT_EQ(program, static_cast<HMODULE>(::GetModuleHandleA(nullptr)));
  const std::string path = ProgramFile();
  char name[MAX_PATH] = {};
  EXPECT_EQ(modules_.GetModuleFileNameA(program, name, MAX_PATH), path.size());
  EXPECT_EQ(std::string(name), path);
  // Cut to the buffer (whether the NUL goes in differs between versions of
  // Windows, and Wine follows the older ones).
  modules_.SetLastError(0);
  // When the name is cut, the call returns the buffer size, not the length of the full path.
  EXPECT_EQ(modules_.GetModuleFileNameA(nullptr, name, 5), 5u);
  EXPECT_EQ(modules_.GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // Four characters are compared because the fifth may be either a NUL or a letter of the path:
  // "C:\dir\a.exe" would give "C:\d".
  EXPECT_EQ(std::string(name, 4), path.substr(0, 4));
}

TEST_F(WindowsModuleServicesTest, ShortPathsOfExistingFilesOnly) {
  const std::string path = ProgramFile();
  // Without a buffer the call returns the size needed with the NUL, and with one the length
  // without it, so 20 here would become 19 below.
  DWORD needed = modules_.GetShortPathNameA(path.c_str(), nullptr, 0);
  ASSERT_GT(needed, 1u);
  std::vector<char> buffer(needed);
  EXPECT_EQ(modules_.GetShortPathNameA(path.c_str(), buffer.data(), needed), needed - 1);
  std::string missing = SystemFile("kelvaron-no-such-file.txt");
  EXPECT_EQ(modules_.GetShortPathNameA(missing.c_str(), buffer.data(), needed), 0u);
  EXPECT_EQ(modules_.GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// One file however its path is written; a file or a folder that is not
// there says which.
TEST_F(WindowsModuleServicesTest, IdentifiesFilesWhateverPathReachesThem) {
  const std::string path = ProgramFile();
  FileIdentity program;
  ASSERT_EQ(modules_.IdentifyFile(path.c_str(), &program), 0u) << path;
  char shortForm[MAX_PATH] = {};
  const DWORD shortLength = modules_.GetShortPathNameA(path.c_str(), shortForm, MAX_PATH);
  ASSERT_GT(shortLength, 0u);
  ASSERT_LT(shortLength, static_cast<DWORD>(MAX_PATH));
  std::string capitals = path;
  for (char& c : capitals) c = static_cast<char>(::toupper(static_cast<unsigned char>(c)));
  const std::string folder = path.substr(0, path.find_last_of('\\'));
  const std::string name = path.substr(folder.size());
  struct Case {
    std::string path;
    DWORD error;
    bool sameAsProgram;
  };
  const Case cases[] = {
      {shortForm, 0, true},
      {capitals, 0, true},
      {folder + "\\.\\" + name, 0, true},
      {SystemFile("kernel32.dll"), 0, false},
      {folder, 0, false},
      {folder + "\\kelvaron-no-such-file.dll", static_cast<DWORD>(ERROR_FILE_NOT_FOUND), false},
      {folder + "\\kelvaron-no-such-folder\\Kelvaron.DLL", static_cast<DWORD>(ERROR_PATH_NOT_FOUND),
       false},
  };
  for (const Case& c : cases) {
    FileIdentity identity{7, 7};
    EXPECT_EQ(modules_.IdentifyFile(c.path.c_str(), &identity), c.error) << c.path;
    if (c.error == 0) {
      EXPECT_EQ(identity == program, c.sameAsProgram) << c.path;
    } else {
      EXPECT_EQ(identity, (FileIdentity{7, 7})) << c.path << ": unchanged after a failure";
    }
  }
}

}  // namespace
}  // namespace kelvaron::platform
