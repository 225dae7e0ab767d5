// Loading a type library from a file: a .tlb file, and files that hold
// none.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/automation/automation.h"
#include "platform/constants.h"
#include "platform/posix/runtime/runtime_entry_points.h"
#include "tests/typelib_posix/typelib_test_support.h"

namespace kelvaron::platform {
namespace {

using base::InterfaceRef;
using runtime::KelvaronRuntimeLoadTypeLibFromFile;
using runtime::test_support::KelvaronTypeLibraryBytes;
using runtime::test_support::Take;

// A file of the given bytes, removed at the end.
class TemporaryFile {
 public:
  // mkstemp writes the name it picked over the X's of pattern, so path_ can be set only after that
  // call.
  explicit TemporaryFile(const std::vector<BYTE>& bytes) {
    char pattern[] = "/tmp/kelvaron_tlb_XXXXXX";
    int fd = mkstemp(pattern);
    EXPECT_GE(fd, 0);
    path_ = pattern;
    // The failed check above does not end the constructor, so this return keeps write and close
    // away from a descriptor of -1.
    if (fd < 0) return;
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
  }
  ~TemporaryFile() { std::remove(path_.c_str()); }
  const char* Path() const { return path_.c_str(); }

 private:
  std::string path_;
};

TEST(FileLoadingTest, ATypeLibraryFile) {
  TemporaryFile file(KelvaronTypeLibraryBytes());
  InterfaceRef<ITypeLib> library;
  ASSERT_EQ(KelvaronRuntimeLoadTypeLibFromFile(file.Path(), library.Out()), S_OK);
  BSTR name = nullptr;
  // Index -1 asks for the library itself; 0 and up would name one of its types.
  ASSERT_EQ(library->GetDocumentation(-1, &name, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(Take(name), "KELVARONLib");
}

TEST(FileLoadingTest, FilesThatHoldNoLibrary) {
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    HRESULT expected;
  };
  std::vector<BYTE> truncated = KelvaronTypeLibraryBytes();
  // The front half stays as it was, so this case expects a read error on data cut short, where
  // bytes that never began a library expect TYPE_E_CANTLOADLIBRARY.
  truncated.resize(truncated.size() / 2);
  const Case cases[] = {
      {"an empty file", {}, TYPE_E_CANTLOADLIBRARY},
      {"text", {'h', 'e', 'l', 'l', 'o'}, TYPE_E_CANTLOADLIBRARY},
      {"half a library", truncated, TYPE_E_INVDATAREAD},
      {"a Windows module", {'M', 'Z', 0x90, 0, 3, 0, 0, 0}, TYPE_E_CANTLOADLIBRARY},
      {"a module without resources", {0x7F, 'E', 'L', 'F', 1, 1, 1, 0}, TYPE_E_CANTLOADLIBRARY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemporaryFile file(c.bytes);
    // A non-null value that is never dereferenced: the null check below passes only if the failed
    // load cleared the out pointer itself.
    ITypeLib* library = reinterpret_cast<ITypeLib*>(1);
    EXPECT_EQ(KelvaronRuntimeLoadTypeLibFromFile(file.Path(), &library), c.expected);
    EXPECT_EQ(library, nullptr);
  }
}

TEST(FileLoadingTest, MissingFilesAndArguments) {
  ITypeLib* library = nullptr;
  EXPECT_EQ(KelvaronRuntimeLoadTypeLibFromFile("/nonexistent/Kelvaron.tlb", &library),
            TYPE_E_CANTLOADLIBRARY);
  // /tmp exists but is a directory, and is to be answered like a missing file.
  EXPECT_EQ(KelvaronRuntimeLoadTypeLibFromFile("/tmp", &library), TYPE_E_CANTLOADLIBRARY);
  EXPECT_EQ(KelvaronRuntimeLoadTypeLibFromFile(nullptr, &library), E_INVALIDARG);
  // The path is not null here, so the refusal must come from the null out pointer.
  EXPECT_EQ(KelvaronRuntimeLoadTypeLibFromFile("/tmp/x.tlb", nullptr), E_INVALIDARG);
}

}  // namespace
}  // namespace kelvaron::platform
