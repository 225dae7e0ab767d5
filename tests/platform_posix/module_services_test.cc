// The module services of Linux on real files: shared objects that the
// system's compiler makes here and objcopy gives a resource section, read
// as data and loaded to run, and every kind of file that is no module.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "module_test_files.h"
#include "platform/constants.h"
#include "platform/posix/module/linux_module_services.h"
#include "platform/posix/module/loaded_modules.h"
#include "platform/services.h"
#include "res_builder.h"
#include "snapshot_helpers.h"
#include "tests/support_posix/descriptors_taken.h"

namespace kelvaron::platform::posix {
namespace {

using namespace std::string_literals;
using test_support::BuildResFile;
using test_support::ResId;
using test_support::ScratchFolder;
using test_support::TextBytes;

// Checks LinuxModuleServices by running it against shared objects built once per process and
// comparing both its results and its Windows-style last errors. SampleResources supplies the
// records, ModuleFiles packs them into files, and the fixture hands those files to the tests with
// a cleared last error. ExpectResources runs one table of lookups on a module handle, so a file
// read as data and a loaded one must answer alike. Tests free the handles they obtain, because
// later checks count open data files and descriptors and ask the dynamic loader whether an object
// is still resident.
constexpr DWORD Code(LONG error) { return static_cast<DWORD>(error); }

// The sample resources hold REGISTRY 101 in two languages with different text, so getting these
// bytes back also shows that the 0x0409 record was chosen.
const std::vector<std::uint8_t> kRegistryScript =
    TextBytes("HKCR\r\n{\r\n\tKelvaron.Test = s 'x'\r\n}");
// Its bytes go on past NULs, which a reader of resources must keep.
const std::vector<std::uint8_t> kTypeLibrary =
    TextBytes("MSFT\x02\x00\x01\x00 type library bytes"s);

// The 0x0407 record stands before the 0x0409 one with the same type and name. A lookup that
// stopped at the first match would return the German script, so keep this order.
std::vector<std::uint8_t> SampleResources() {
  return BuildResFile({
      {ResId::Named(u"REGISTRY"), ResId::Id(101), 0x0407, TextBytes("German script")},
      {ResId::Named(u"REGISTRY"), ResId::Id(101), 0x0409, kRegistryScript},
      {ResId::Named(u"TYPELIB"), ResId::Id(1), 0x0409, kTypeLibrary},
      {ResId::Id(16), ResId::Id(1), 0x0409, TextBytes("version block")},
      {ResId::Named(u"TEXT"), ResId::Named(u"GREETING"), 0x0409, TextBytes("")},
  });
}

// The files of the tests, made once: a shared object without resources, the
// same with the sample resources and with a corrupt .res, and files that
// are no modules at all.
class ModuleFiles {
 public:
  // The function-local static is built on the first call and lives until the program ends, so the
  // compiler and objcopy run once however many tests use the files.
  static const ModuleFiles& Get() {
    static const ModuleFiles files;
    return files;
  }

  // The paths are set before the files are made, so they hold text even when a step failed. Check
  // made before relying on what lies behind them.
  std::string plain;
  std::string carrying;
  std::string corrupt;
  std::string text;
  std::string folder;
  // True when the compilation and both objcopy steps succeeded; SetUp stops a test when it is not.
  bool made = false;

 private:
  // Both objects with a resource section are copies of plain, which therefore has to be compiled
  // first. The .res files must also be on disk before AddResourceSection reads them.
  ModuleFiles() {
    folder = scratch_.Path().string();
    plain = folder + "/plain.so";
    carrying = folder + "/carrying.so";
    corrupt = folder + "/corrupt.so";
    text = folder + "/notes.txt";
    test_support::WriteFile(text, TextBytes("just some text\n"));
    test_support::WriteFile(scratch_ / "good.res", SampleResources());
    std::vector<std::uint8_t> broken = SampleResources();
    // Cutting off the tail leaves the data ending too early, so the section is present in the
    // module but cannot be read through to its end.
    broken.resize(broken.size() - 7);
    test_support::WriteFile(scratch_ / "broken.res", broken);
    // The && chain keeps the order and skips the remaining steps after a failure. The source
    // defines one function and one data object, so that tests can look up an address in code and
    // one in data.
    made = test_support::CompileSharedObject(
               "int kelvaron_test_answer(void) { return 42; }\n"
               "const char kelvaron_test_marker[] = \"marker\";\n",
               plain) &&
           test_support::AddResourceSection(plain, scratch_ / "good.res", carrying) &&
           test_support::AddResourceSection(plain, scratch_ / "broken.res", corrupt);
  }

  // Declared last but ready for use in the constructor body, since members are initialised before
  // the body runs. It keeps the folder for as long as the paths are handed out.
  ScratchFolder scratch_;
};

// Follows the Windows sequence of load, lock and size, then copies the bytes, so the result stays
// usable after the module is freed. A null pointer gives an empty vector, not a failure.
std::vector<std::uint8_t> ResourceBytes(ModuleServices& modules, HMODULE module, HRSRC found) {
  HGLOBAL loaded = modules.LoadResource(module, found);
  auto* first = static_cast<const std::uint8_t*>(modules.LockResource(loaded));
  DWORD size = modules.SizeofResource(module, found);
  if (first == nullptr) return {};
  return {first, first + size};
}

// Each test has its own services object, but the files on disk are shared by all of them. A test
// that changed one of those files would affect the tests after it.
class ModuleServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so a failed build is reported as
    // such and not as a string of load errors.
    ASSERT_TRUE(files_.made) << "the compiler or objcopy failed";
    modules_.SetLastError(0);
  }

  // Fails with the error expected, and sets no other.
  void ExpectLoadFails(LPCSTR path, HANDLE reserved, DWORD flags, LONG error) {
    // Zero is none of the errors expected here, so a load that fails without setting an error is
    // caught as well.
    modules_.SetLastError(0);
    EXPECT_EQ(modules_.LoadLibraryExA(path, reserved, flags), nullptr);
    EXPECT_EQ(modules_.GetLastError(), Code(error));
  }

  // Refers to the one static object and copies nothing, so its address lies in the program's
  // static data.
  const ModuleFiles& files_ = ModuleFiles::Get();
  LinuxModuleServices modules_;
};

// One lookup and its outcome. The name and type may be integers made by IntResource and not
// pointers to text, so they must not be printed as strings; the what field serves as the trace
// label instead.
struct Wanted {
  const char* what;
  LPCSTR name;
  LPCSTR type;
  std::vector<std::uint8_t> bytes;  // when found
  LONG error;                       // else
};

// Lookups ignore case, and a wrong type is reported before a wrong name. The row with #65637
// guards against truncation: 65637 is 65536 + 101, so cut to 16 bits it would become 101 and
// wrongly find the registry script. Taken as a string it matches no name.
std::vector<Wanted> WantedResources() {
  return {
      {"an integer name", IntResource(101), "REGISTRY", kRegistryScript, 0},
      {"a name given as #digits", "#101", "registry", kRegistryScript, 0},
      {"an integer type", IntResource(1), IntResource(16), TextBytes("version block"), 0},
      {"a type given as #digits", "#1", "#16", TextBytes("version block"), 0},
      {"both strings", "greeting", "Text", TextBytes(""), 0},
      {"the type library", IntResource(1), "TYPELIB", kTypeLibrary, 0},
      {"no such type", IntResource(101), "REGISTRIES", {}, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"no such integer type", IntResource(1), IntResource(24), {}, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"no such name", IntResource(102), "REGISTRY", {}, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"#digits past a WORD are a string", "#65637", "REGISTRY", {}, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"# alone is a string", "#", "REGISTRY", {}, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"an integer is no string", "GREETING", IntResource(16), {}, ERROR_RESOURCE_NAME_NOT_FOUND},
  };
}

// A failing ASSERT in here leaves just this function, so the calling test still goes on to free
// its module.
void ExpectResources(ModuleServices& modules, HMODULE module) {
  for (const Wanted& wanted : WantedResources()) {
    SCOPED_TRACE(wanted.what);
    modules.SetLastError(0);
    HRSRC found = modules.FindResourceA(module, wanted.name, wanted.type);
    if (wanted.error != 0) {
      EXPECT_EQ(found, nullptr);
      EXPECT_EQ(modules.GetLastError(), Code(wanted.error));
      continue;
    }
    ASSERT_NE(found, nullptr) << modules.GetLastError();
    // Checked apart from the bytes, because ResourceBytes hides a null handle behind an empty
    // vector.
    EXPECT_NE(modules.LoadResource(module, found), nullptr);
    EXPECT_EQ(ResourceBytes(modules, module, found), wanted.bytes);
    // The value is still the zero set before the lookup: finding, loading and sizing a resource
    // must not disturb the last error when they succeed.
    EXPECT_EQ(modules.GetLastError(), 0u);
  }
}

TEST_F(ModuleServicesTest, ReadsTheResourcesOfAFileReadAsData) {
  HMODULE module =
      modules_.LoadLibraryExA(files_.carrying.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr) << modules_.GetLastError();
  ExpectResources(modules_, module);
  // No code of it was loaded.
  EXPECT_EQ(::dlopen(files_.carrying.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
  // The symbol does exist in the file, but a file read as data has no code to point to. The error
  // is about the procedure and not the module, since the handle itself is valid.
  EXPECT_EQ(modules_.GetProcAddress(module, "kelvaron_test_answer"), nullptr);
  EXPECT_EQ(modules_.GetLastError(), Code(ERROR_PROC_NOT_FOUND));
  // The count follows the handle: one after the load and zero after FreeLibrary, while the failed
  // GetProcAddress in between changes nothing.
  EXPECT_EQ(modules_.OpenDataFiles(), 1u);
  EXPECT_NE(modules_.FreeLibrary(module), 0);
  EXPECT_EQ(modules_.OpenDataFiles(), 0u);
}

TEST_F(ModuleServicesTest, ReadsTheResourcesOfALoadedModule) {
  HMODULE module = modules_.LoadLibraryA(files_.carrying.c_str());
  ASSERT_NE(module, nullptr) << ::dlerror();
  ExpectResources(modules_, module);
  // Calling the function shows that the module was really mapped to run, which its resources alone
  // would not prove.
  auto answer = ProcAs<int (*)()>(modules_.GetProcAddress(module, "kelvaron_test_answer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);

  // The module names itself from any address inside it, code or data, and
  // that takes no reference: one FreeLibrary unloads it.
  EXPECT_EQ(ModuleOfAddress(reinterpret_cast<const void*>(answer)), module);
  const void* marker =
      reinterpret_cast<const void*>(modules_.GetProcAddress(module, "kelvaron_test_marker"));
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(ModuleOfAddress(marker), module);

  HRSRC script = modules_.FindResourceA(module, IntResource(101), "REGISTRY");
  // Looking up the same resource again gives the same handle, so callers may compare handles for
  // equality.
  EXPECT_EQ(modules_.FindResourceA(module, IntResource(101), "REGISTRY"), script);
  EXPECT_NE(modules_.FreeLibrary(module), 0);
  // RTLD_NOLOAD yields a handle just for an object already in the process, so null proves the
  // unload without loading the file again.
  EXPECT_EQ(::dlopen(files_.carrying.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
  // Once the module is unloaded its handle names nothing.
  modules_.SetLastError(0);
  EXPECT_EQ(modules_.FindResourceA(module, IntResource(101), "REGISTRY"), nullptr);
  EXPECT_EQ(modules_.GetLastError(), Code(ERROR_INVALID_HANDLE));
  EXPECT_EQ(modules_.FreeLibrary(module), 0);
  EXPECT_EQ(modules_.GetLastError(), Code(ERROR_INVALID_HANDLE));
}

// Flags of zero make LoadLibraryExA load to run, like LoadLibraryA, and both give the same handle.
// Two loads make two references: after the first FreeLibrary one is left and the lookup still
// works, and the second takes the object out of the process.
TEST_F(ModuleServicesTest, EachLoadTakesAReference) {
  HMODULE first = modules_.LoadLibraryA(files_.carrying.c_str());
  HMODULE second = modules_.LoadLibraryExA(files_.carrying.c_str(), nullptr, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(second, first);
  EXPECT_NE(modules_.FreeLibrary(first), 0);
  EXPECT_NE(modules_.FindResourceA(second, IntResource(1), "TYPELIB"), nullptr);
  EXPECT_NE(modules_.FreeLibrary(second), 0);
  EXPECT_EQ(::dlopen(files_.carrying.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST_F(ModuleServicesTest, ModulesWithoutResourcesSaySo) {
  HMODULE plain = modules_.LoadLibraryA(files_.plain.c_str());
  ASSERT_NE(plain, nullptr);
  // A null handle stands for the program itself, as ProgramHandle does. This test program must
  // therefore carry no resource section, or two of the three cases would fail.
  for (HMODULE module : {plain, static_cast<HMODULE>(nullptr), ProgramHandle()}) {
    modules_.SetLastError(0);
    EXPECT_EQ(modules_.FindResourceA(module, IntResource(101), "REGISTRY"), nullptr);
    EXPECT_EQ(modules_.GetLastError(), Code(ERROR_RESOURCE_DATA_NOT_FOUND));
  }
  EXPECT_NE(modules_.FreeLibrary(plain), 0);

  // The dynamic loader does not look into the resource section, so loading to run succeeds and the
  // damage shows at the first lookup. Read as data, the same file is refused at once.
  HMODULE corrupt = modules_.LoadLibraryA(files_.corrupt.c_str());
  ASSERT_NE(corrupt, nullptr);
  modules_.SetLastError(0);
  EXPECT_EQ(modules_.FindResourceA(corrupt, IntResource(101), "REGISTRY"), nullptr);
  EXPECT_EQ(modules_.GetLastError(), Code(ERROR_BAD_EXE_FORMAT));
  EXPECT_NE(modules_.FreeLibrary(corrupt), 0);
}

TEST_F(ModuleServicesTest, FilesThatCannotBeReadAsModules) {
  // A missing last component is a missing file, while a missing folder, or a file used as a
  // folder, is a missing path. The plain object is sound and can be loaded to run, yet is refused
  // as data because it has no resources to read.
  const struct {
    std::string path;
    LONG error;
  } cases[] = {
      {files_.folder + "/missing.so", ERROR_FILE_NOT_FOUND},
      {files_.folder + "/missing/x.so", ERROR_PATH_NOT_FOUND},
      {files_.text + "/x.so", ERROR_PATH_NOT_FOUND},
      {files_.folder, ERROR_ACCESS_DENIED},
      {files_.text, ERROR_BAD_EXE_FORMAT},
      {files_.plain, ERROR_BAD_EXE_FORMAT},
      {files_.corrupt, ERROR_BAD_EXE_FORMAT},
      {"/dev/null", ERROR_BAD_EXE_FORMAT},
      {"", ERROR_FILE_NOT_FOUND},
  };
  for (const auto& sample : cases) {
    SCOPED_TRACE(sample.path);
    ExpectLoadFails(sample.path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE, sample.error);
  }
  // Failed loads must not leave an entry behind, since the caller gets no handle with which to
  // free it.
  EXPECT_EQ(modules_.OpenDataFiles(), 0u);
}

// Apart from the null paths, the file named is one that loads well, so the refusal can come from
// the reserved argument or the extra flag alone. An unsupported flag is refused even beside a
// supported one.
TEST_F(ModuleServicesTest, ArgumentsThatAreNotValid) {
  int somewhere = 0;
  ExpectLoadFails(nullptr, nullptr, LOAD_LIBRARY_AS_DATAFILE, ERROR_INVALID_PARAMETER);
  ExpectLoadFails(files_.carrying.c_str(), &somewhere, LOAD_LIBRARY_AS_DATAFILE,
                  ERROR_INVALID_PARAMETER);
  ExpectLoadFails(files_.carrying.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | 0x100,
                  ERROR_INVALID_PARAMETER);
  modules_.SetLastError(0);
  EXPECT_EQ(modules_.LoadLibraryA(nullptr), nullptr);
  EXPECT_EQ(modules_.GetLastError(), Code(ERROR_INVALID_PARAMETER));
}

// Loading to run reports one error for a missing file and for a file that is no module, where
// reading as data tells the two apart.
TEST_F(ModuleServicesTest, ModulesThatCannotBeLoaded) {
  for (const std::string& path : {files_.folder + "/missing.so", files_.text, std::string("")}) {
    SCOPED_TRACE(path);
    modules_.SetLastError(0);
    EXPECT_EQ(modules_.LoadLibraryA(path.c_str()), nullptr);
    EXPECT_EQ(modules_.GetLastError(), Code(ERROR_MOD_NOT_FOUND));
  }
}

// Without a descriptor the loader cannot even look for the file: the
// failure tells the want, not a module that is missing; with descriptors
// again the same file is missing.
TEST_F(ModuleServicesTest, AModuleThatCannotBeLoadedForWantOfDescriptorsSaysSo) {
  const std::string missing = files_.folder + "/never-made.so";
  // Kept outside the block so that the comparison, and any failure report, comes after the
  // descriptors are free again.
  DWORD error = 0;
  {
    // Lives just to the end of this block; the second load below depends on its having given the
    // descriptors back.
    kelvaron::test_support::AllDescriptorsTaken taken;
    ASSERT_TRUE(taken.Exhausted());
    modules_.SetLastError(0);
    EXPECT_EQ(modules_.LoadLibraryA(missing.c_str()), nullptr);
    error = modules_.GetLastError();
  }
  EXPECT_EQ(error, Code(ERROR_TOO_MANY_OPEN_FILES));
  modules_.SetLastError(0);
  EXPECT_EQ(modules_.LoadLibraryA(missing.c_str()), nullptr);
  EXPECT_EQ(modules_.GetLastError(), Code(ERROR_MOD_NOT_FOUND));
}

TEST_F(ModuleServicesTest, HandlesThatNameNoModule) {
  HMODULE freed =
      modules_.LoadLibraryExA(files_.carrying.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(freed, nullptr);
  ASSERT_NE(modules_.FreeLibrary(freed), 0);
  int local = 0;
  // A freed handle, two made-up numbers and the address of a stack variable: the services must
  // compare such values with the handles they know and never follow them as pointers.
  const HMODULE handles[] = {freed, reinterpret_cast<HMODULE>(0x1235), &local,
                             reinterpret_cast<HMODULE>(0x10000)};
  for (HMODULE handle : handles) {
    SCOPED_TRACE(handle);
    modules_.SetLastError(0);
    EXPECT_EQ(modules_.FindResourceA(handle, IntResource(101), "REGISTRY"), nullptr);
    EXPECT_EQ(modules_.GetLastError(), Code(ERROR_INVALID_HANDLE));
    EXPECT_EQ(modules_.FreeLibrary(handle), 0);
    EXPECT_EQ(modules_.GetLastError(), Code(ERROR_INVALID_HANDLE));
    char name[MAX_PATH] = "untouched";
    // The error differs by call: lookups and FreeLibrary report an invalid handle, while the calls
    // for a file name or a procedure report a missing module. On failure the name buffer is left
    // alone.
    EXPECT_EQ(modules_.GetModuleFileNameA(handle, name, MAX_PATH), 0u);
    EXPECT_EQ(modules_.GetLastError(), Code(ERROR_MOD_NOT_FOUND));
    EXPECT_STREQ(name, "untouched");
  }
  // Null means the program to FindResourceA and GetModuleFileNameA, but FreeLibrary refuses it, as
  // it stands for no load that could be undone.
  EXPECT_EQ(modules_.FreeLibrary(nullptr), 0);
  EXPECT_EQ(modules_.GetLastError(), Code(ERROR_INVALID_HANDLE));
  EXPECT_EQ(modules_.GetProcAddress(&local, "kelvaron_test_answer"), nullptr);
  EXPECT_EQ(modules_.GetLastError(), Code(ERROR_MOD_NOT_FOUND));
}

// Reading a file as data twice gives two separate handles, unlike loading it twice to run. A
// resource found through one is refused by the other, although both come from the same file.
TEST_F(ModuleServicesTest, ResourceHandlesOfOneModuleAreNoneOfAnother) {
  HMODULE first =
      modules_.LoadLibraryExA(files_.carrying.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  HMODULE second =
      modules_.LoadLibraryExA(files_.carrying.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  HRSRC found = modules_.FindResourceA(first, IntResource(101), "REGISTRY");
  ASSERT_NE(found, nullptr);
  // One byte past a real handle, to show that a value must match exactly and that merely being
  // close to a resource is not enough.
  auto* inside = static_cast<std::uint8_t*>(found) + 1;
  for (HRSRC wrong : {static_cast<HRSRC>(nullptr), static_cast<HRSRC>(inside)}) {
    modules_.SetLastError(0);
    EXPECT_EQ(modules_.LoadResource(first, wrong), nullptr);
    EXPECT_EQ(modules_.SizeofResource(first, wrong), 0u);
    EXPECT_EQ(modules_.GetLastError(), Code(ERROR_INVALID_HANDLE));
  }
  EXPECT_EQ(modules_.LoadResource(second, found), nullptr);
  EXPECT_EQ(modules_.SizeofResource(second, found), 0u);
  EXPECT_EQ(modules_.GetLastError(), Code(ERROR_INVALID_HANDLE));
  EXPECT_EQ(modules_.LockResource(nullptr), nullptr);
  EXPECT_NE(modules_.FreeLibrary(first), 0);
  EXPECT_NE(modules_.FreeLibrary(second), 0);
}

// Asks the kernel for the program's path, so the expected name does not come from the services
// under test.
std::string ProgramLink() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

TEST_F(ModuleServicesTest, NamesTheFilesOfModules) {
  // Loaded by a relative path, named by the full one.
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(files_.folder);
  // The path has to be resolved component by component. Shortening it as text, by dropping sub/..,
  // would find the file and hide the missing folder.
  HMODULE data = modules_.LoadLibraryExA("./sub/../carrying.so", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  EXPECT_EQ(data, nullptr);  // sub is not there
  data = modules_.LoadLibraryExA("carrying.so", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  HMODULE loaded = modules_.LoadLibraryA("./carrying.so");
  // The working folder belongs to the whole process, so it is put back before the first ASSERT can
  // leave the test.
  std::filesystem::current_path(before);
  ASSERT_NE(data, nullptr);
  ASSERT_NE(loaded, nullptr);

  // The names are asked for after the working folder has changed back, so the full path must hold
  // without resolving the relative one again.
  const struct {
    HMODULE module;
    std::string path;
  } cases[] = {{data, files_.carrying},
               {loaded, files_.carrying},
               {nullptr, ProgramLink()},
               {ProgramHandle(), ProgramLink()}};
  for (const auto& sample : cases) {
    SCOPED_TRACE(sample.path);
    char name[MAX_PATH * 4] = {};
    EXPECT_EQ(modules_.GetModuleFileNameA(sample.module, name, sizeof name), sample.path.size());
    EXPECT_EQ(std::string(name), sample.path);
  }
  EXPECT_NE(modules_.FreeLibrary(data), 0);
  EXPECT_NE(modules_.FreeLibrary(loaded), 0);
}

// A size counts the closing NUL and a cut name returns the size itself. With size 5, four
// characters and a NUL are written and 5 is returned. With size equal to length the result is the
// same as for a full fit, so the last error alone tells that the name was cut.
TEST_F(ModuleServicesTest, CutsAModuleNameToTheBuffer) {
  const std::string path = ProgramLink();
  const DWORD length = static_cast<DWORD>(path.size());
  const struct {
    DWORD size;
    DWORD result;
    DWORD error;  // 0: left as it was
    std::string written;
  } cases[] = {
      {length + 10, length, 0, path},
      {length + 1, length, 0, path},
      {length, length, Code(ERROR_INSUFFICIENT_BUFFER), path.substr(0, length - 1)},
      {5, 5, Code(ERROR_INSUFFICIENT_BUFFER), path.substr(0, 4)},
      {1, 1, Code(ERROR_INSUFFICIENT_BUFFER), ""},
  };
  for (const auto& sample : cases) {
    SCOPED_TRACE(sample.size);
    // Eight spare characters past the stated size keep their filler unless the call writes too
    // far.
    std::vector<char> buffer(sample.size + 8, '#');
    modules_.SetLastError(0);
    EXPECT_EQ(modules_.GetModuleFileNameA(nullptr, buffer.data(), sample.size), sample.result);
    EXPECT_EQ(modules_.GetLastError(), sample.error);
    EXPECT_EQ(std::string(buffer.data()), sample.written);
    EXPECT_EQ(buffer[sample.size], '#');  // nothing past the buffer
  }
  char untouched = '#';
  EXPECT_EQ(modules_.GetModuleFileNameA(nullptr, &untouched, 0), 0u);
  EXPECT_EQ(modules_.GetLastError(), Code(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(untouched, '#');
}

// When the buffer is too small the result counts the NUL, giving length + 1; on success it leaves
// the NUL out, giving length. A result below the size passed in therefore means that the path was
// written.
TEST_F(ModuleServicesTest, ShortPathsAreTheLongOnes) {
  const std::string path = files_.carrying;
  const DWORD length = static_cast<DWORD>(path.size());
  char buffer[MAX_PATH * 4];
  // The filler shows that the call with one character too few writes nothing at all, not even a
  // shortened path.
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(modules_.GetShortPathNameA(path.c_str(), nullptr, 0), length + 1);
  EXPECT_EQ(modules_.GetShortPathNameA(path.c_str(), buffer, length), length + 1);
  EXPECT_EQ(buffer[0], '#');
  EXPECT_EQ(modules_.GetShortPathNameA(path.c_str(), buffer, length + 1), length);
  EXPECT_EQ(std::string(buffer), path);
  // The buffer may be the path itself.
  EXPECT_EQ(modules_.GetShortPathNameA(buffer, buffer, sizeof buffer), length);
  EXPECT_EQ(std::string(buffer), path);

  const struct {
    std::string path;
    LONG error;
  } missing[] = {{files_.folder + "/missing.so", ERROR_FILE_NOT_FOUND},
                 {files_.folder + "/missing/x.so", ERROR_PATH_NOT_FOUND}};
  for (const auto& sample : missing) {
    modules_.SetLastError(0);
    EXPECT_EQ(modules_.GetShortPathNameA(sample.path.c_str(), buffer, sizeof buffer), 0u);
    EXPECT_EQ(modules_.GetLastError(), Code(sample.error));
  }
  EXPECT_EQ(modules_.GetShortPathNameA(nullptr, buffer, sizeof buffer), 0u);
  EXPECT_EQ(modules_.GetLastError(), Code(ERROR_INVALID_PARAMETER));
}

// One file whichever path reaches it, through links too; a file or a folder
// that is not there says which, and a refusal is no absence.
TEST_F(ModuleServicesTest, IdentifiesFilesWhateverPathReachesThem) {
  const std::string linkedFolder = files_.folder + "/linked";
  // The folder outlives this test, so a repeated run in the same process would find the old links
  // and fail to create them. Removing a link leaves its target alone, and removing one that is
  // absent is no error.
  std::filesystem::remove(linkedFolder);
  std::filesystem::create_directory_symlink(files_.folder, linkedFolder);
  const std::string linkedFile = files_.folder + "/link.so";
  std::filesystem::remove(linkedFile);
  std::filesystem::create_symlink(files_.carrying, linkedFile);
  const std::string dangling = files_.folder + "/dangling.so";
  std::filesystem::remove(dangling);
  std::filesystem::create_symlink(files_.folder + "/gone.so", dangling);
  FileIdentity carrying;
  // The identity that later rows are compared with. IdentifyFile returns its error code directly,
  // so zero means success and the last error is not consulted.
  ASSERT_EQ(modules_.IdentifyFile(files_.carrying.c_str(), &carrying), 0u);

  // Folders can be identified too. A path that climbs out of the folder and back in reaches the
  // same file, but one that passes through the missing sub fails, since its components are really
  // walked. A dangling link counts as a missing file.
  const struct {
    std::string path;
    LONG error;
    bool sameAsCarrying;
  } cases[] = {
      {linkedFolder + "/carrying.so", 0, true},
      {linkedFile, 0, true},
      {files_.folder + "/./sub/../carrying.so", ERROR_PATH_NOT_FOUND, false},
      {files_.folder + "/../" + std::filesystem::path(files_.folder).filename().string() +
           "/carrying.so",
       0, true},
      {files_.plain, 0, false},
      {files_.folder, 0, false},
      {files_.folder + "/missing.so", ERROR_FILE_NOT_FOUND, false},
      {files_.folder + "/missing/x.so", ERROR_PATH_NOT_FOUND, false},
      {dangling, ERROR_FILE_NOT_FOUND, false},
      {files_.text + "/x.so", ERROR_PATH_NOT_FOUND, false},
      {"", ERROR_INVALID_PARAMETER, false},
  };
  for (const auto& sample : cases) {
    SCOPED_TRACE(sample.path);
    // A recognisable value, so that a failed call which still wrote to the result is noticed.
    FileIdentity identity{7, 7};
    EXPECT_EQ(modules_.IdentifyFile(sample.path.c_str(), &identity), Code(sample.error));
    if (sample.error == 0) {
      EXPECT_EQ(identity == carrying, sample.sameAsCarrying);
    } else {
      EXPECT_EQ(identity, (FileIdentity{7, 7})) << "unchanged after a failure";
    }
  }
  EXPECT_EQ(modules_.IdentifyFile(nullptr, &carrying), Code(ERROR_INVALID_PARAMETER));
}

TEST_F(ModuleServicesTest, ProceduresAreFoundByNameOnly) {
  HMODULE module = modules_.LoadLibraryA(files_.plain.c_str());
  ASSERT_NE(module, nullptr);
  // An integer in place of a name asks for an ordinal, which is not supported here; neither it nor
  // null may be read as a string. The successful lookup afterwards shows that the module itself
  // was in order.
  const struct {
    LPCSTR name;
    LONG error;
  } cases[] = {{"kelvaron_test_missing", ERROR_PROC_NOT_FOUND},
               {IntResource(1), ERROR_PROC_NOT_FOUND},
               {nullptr, ERROR_PROC_NOT_FOUND}};
  for (const auto& sample : cases) {
    modules_.SetLastError(0);
    EXPECT_EQ(modules_.GetProcAddress(module, sample.name), nullptr);
    EXPECT_EQ(modules_.GetLastError(), Code(sample.error));
  }
  EXPECT_NE(modules_.GetProcAddress(module, "kelvaron_test_answer"), nullptr);
  EXPECT_NE(modules_.FreeLibrary(module), 0);
}

// Used for its address, which lies in the program's own code; nothing here calls it.
int FunctionOfTheProgram() { return 7; }

TEST_F(ModuleServicesTest, TheProgramNamesItself) {
  EXPECT_EQ(ModuleOfAddress(reinterpret_cast<const void*>(&FunctionOfTheProgram)), ProgramHandle());
  char name[MAX_PATH * 4] = {};
  // Taking the address of a reference gives that of the object it names, the static ModuleFiles,
  // so this tries a data address of the program after the code address above.
  ASSERT_GT(modules_.GetModuleFileNameA(ModuleOfAddress(&files_), name, sizeof name), 0u);
  EXPECT_EQ(std::string(name), ProgramLink());
  EXPECT_EQ(ModuleOfAddress(nullptr), nullptr);
  // ModuleOfAddress is a free function, yet its error is read through the services, so the two
  // share one last error.
  EXPECT_EQ(modules_.GetLastError(), Code(ERROR_MOD_NOT_FOUND));
}

TEST_F(ModuleServicesTest, TheLastErrorIsEachThreadsOwn) {
  modules_.SetLastError(1234);
  // Starts at a value other than the expected zero, so the check also shows that the thread stored
  // what it read.
  DWORD seenByOther = 99;
  DWORD setByOther = 0;
  std::thread other([&] {
    // Must come before the load, which sets this thread's error and would hide what the thread
    // started with.
    seenByOther = modules_.GetLastError();
    modules_.LoadLibraryExA(files_.text.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    setByOther = modules_.GetLastError();
  });
  // The thread writes to locals of this function, so they may be read, or go out of scope, just
  // after the join.
  other.join();
  EXPECT_EQ(seenByOther, 0u);
  EXPECT_EQ(setByOther, Code(ERROR_BAD_EXE_FORMAT));
  EXPECT_EQ(modules_.GetLastError(), 1234u);
}

TEST_F(ModuleServicesTest, EveryPathGivesBackItsDescriptors) {
  // Counted after the fixture has built the shared files, so the work of making them does not
  // enter the comparison.
  int before = test_support::OpenDescriptorCount();
  for (int round = 0; round < 3; ++round) {
    for (const std::string& path : {files_.carrying, files_.plain, files_.corrupt, files_.text,
                                    files_.folder, files_.folder + "/missing.so"}) {
      HMODULE module = modules_.LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
      if (module != nullptr) {
        modules_.FindResourceA(module, IntResource(101), "REGISTRY");
        modules_.FreeLibrary(module);
      }
    }
    // Here the load succeeds and the lookup fails on the damaged data, a path that the loads as
    // data above do not reach, since they refuse this file at once.
    HMODULE loaded = modules_.LoadLibraryA(files_.corrupt.c_str());
    modules_.FindResourceA(loaded, IntResource(101), "REGISTRY");
    modules_.FreeLibrary(loaded);
    modules_.FindResourceA(nullptr, IntResource(101), "REGISTRY");
  }
  EXPECT_EQ(test_support::OpenDescriptorCount(), before);
  EXPECT_EQ(modules_.OpenDataFiles(), 0u);
}

// Uses no fixture, as it needs no files. The pointer is asserted first because Modules() returns a
// reference, which needs an object behind it.
TEST(SystemModuleServicesTest, AreTheLinuxOnesAndInForce) {
  ASSERT_NE(SystemServices().modules, nullptr);
  EXPECT_EQ(&Modules(), SystemServices().modules);
  EXPECT_NE(dynamic_cast<LinuxModuleServices*>(&Modules()), nullptr);
}

}  // namespace
}  // namespace kelvaron::platform::posix
