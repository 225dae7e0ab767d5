// Loading the type library of a module file: only the library's bytes and
// the headers that lead to them are read, a file loaded again is not read
// again while it stays as it was, and a change to it is always seen. The
// bytes read are the process's own count of what its reads gave
// (/proc/self/io).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/automation/automation.h"
#include "platform/constants.h"
#include "platform/posix/runtime/runtime_entry_points.h"
#include "tests/typelib_posix/typelib_test_support.h"

namespace kelvaron::platform {
namespace {

namespace support = runtime::test_support;

// Room for the file header, the section table and the names of sections,
// and the rest of the resource section beside the library: a few kilobytes
// for the module, which is megabytes long.
constexpr std::uint64_t kHeaderAllowance = std::uint64_t{64} * 1024;

// What this process's reads have given so far.
std::optional<std::uint64_t> BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  for (std::string field; io >> field;) {
    std::uint64_t value = 0;
    if (!(io >> value)) break;
    if (field == "rchar:") return value;
  }
  return std::nullopt;
}

// A copy of the built module, removed at the end.
class ModuleCopy {
 public:
  ModuleCopy() {
    char pattern[] = "/tmp/kelvaron_module_XXXXXX";
    if (::mkdtemp(pattern) == nullptr) return;
    folder_ = pattern;
    path_ = folder_ + "/Kelvaron.so";
    std::error_code error;
    if (!std::filesystem::copy_file(KELVARON_MODULE_PATH, path_, error)) path_.clear();
  }
  ~ModuleCopy() {
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  ModuleCopy(const ModuleCopy&) = delete;
  ModuleCopy& operator=(const ModuleCopy&) = delete;

  const std::string& Path() const { return path_; }

  // Where in the file the type library begins; 0 when it is not there.
  std::size_t LibraryOffset() const {
    std::ifstream in(path_, std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    const std::vector<BYTE>& library = support::KelvaronTypeLibraryBytes();
    const auto found = std::search(file.begin(), file.end(), library.begin(), library.end(),
                                   [](char a, BYTE b) { return static_cast<BYTE>(a) == b; });
    return found == file.end() ? 0 : static_cast<std::size_t>(found - file.begin());
  }

  // Writes byte over the file's byte at offset, in place.
  bool Poke(std::size_t offset, BYTE byte) const {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::pwrite(fd, &byte, 1, static_cast<off_t>(offset)) == 1;
    return ::close(fd) == 0 && written;
  }

  // Waits until the file's last change lies far enough back for a library
  // read from it to be kept (library_cache.cc: two seconds).
  void WaitUntilSettled() const {
    struct stat status {};
    ASSERT_EQ(::stat(path_.c_str(), &status), 0);
    timespec now{};
    ASSERT_EQ(::clock_gettime(CLOCK_REALTIME, &now), 0);
    const auto age = std::chrono::seconds(now.tv_sec - status.st_ctim.tv_sec) +
                     std::chrono::nanoseconds(now.tv_nsec - status.st_ctim.tv_nsec);
    const auto settled = std::chrono::milliseconds(2100);
    if (age < settled) std::this_thread::sleep_for(settled - age);
  }

 private:
  std::string folder_;
  std::string path_;
};

struct Load {
  HRESULT result;
  std::uint64_t bytesRead;
  std::string name;  // the library's name when it loaded
};

Load LoadCounting(const std::string& path) {
  Load load{E_FAIL, 0, {}};
  const std::optional<std::uint64_t> before = BytesReadSoFar();
  support::InterfaceRef<ITypeLib> library;
  load.result = runtime::KelvaronRuntimeLoadTypeLibFromFile(path.c_str(), library.Out());
  const std::optional<std::uint64_t> after = BytesReadSoFar();
  if (before && after) load.bytesRead = *after - *before;
  if (load.result == S_OK) {
    BSTR name = nullptr;
    if (library->GetDocumentation(-1, &name, nullptr, nullptr, nullptr) == S_OK) {
      load.name = support::Take(name);
    }
  }
  return load;
}

class ModuleLibraryReads : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!BytesReadSoFar()) {
      GTEST_SKIP() << "/proc/self/io gives no count of the bytes read here (a kernel without "
                      "task I/O accounting): what a load reads cannot be seen";
    }
    ASSERT_FALSE(module_.Path().empty());
    offset_ = module_.LibraryOffset();
    ASSERT_NE(offset_, 0u) << "the module's file does not hold its type library";
    ASSERT_GT(std::filesystem::file_size(module_.Path()),
              16 * (support::KelvaronTypeLibraryBytes().size() + kHeaderAllowance));
  }

  ModuleCopy module_;
  std::size_t offset_ = 0;
};

// The module file was read whole, twice, for the few kilobytes of its
// library, and again at each load.
TEST_F(ModuleLibraryReads, ReadsOnlyTheLibraryAndItsHeadersAndOnlyOnce) {
  const std::uint64_t library = support::KelvaronTypeLibraryBytes().size();
  module_.WaitUntilSettled();
  const Load first = LoadCounting(module_.Path());
  ASSERT_EQ(first.result, S_OK);
  EXPECT_EQ(first.name, "KELVARONLib");
  EXPECT_GE(first.bytesRead, library);
  EXPECT_LE(first.bytesRead, library + kHeaderAllowance);

  const Load again = LoadCounting(module_.Path());
  ASSERT_EQ(again.result, S_OK);
  EXPECT_EQ(again.name, "KELVARONLib");
  EXPECT_LT(again.bytesRead, library) << "the module was read again";

  // Changed in place (the library's signature spoilt), the file is read
  // again and found to hold no library; put back, it loads again.
  const BYTE signature = support::KelvaronTypeLibraryBytes()[0];
  ASSERT_TRUE(module_.Poke(offset_, static_cast<BYTE>(signature ^ 0x20)));
  const Load spoilt = LoadCounting(module_.Path());
  EXPECT_NE(spoilt.result, S_OK) << "the library read before the change was given";
  ASSERT_TRUE(module_.Poke(offset_, signature));
  EXPECT_EQ(LoadCounting(module_.Path()).name, "KELVARONLib");
}

}  // namespace
}  // namespace kelvaron::platform
