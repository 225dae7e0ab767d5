/*
 * Finds or builds the type library on the first request and gives the same path to every later
 * one. The constructor takes a path from the environment as it is, or else compiles the IDL files
 * in a fresh folder. The folder's name stays empty in the first case, which is how the destructor
 * knows not to delete a file it was merely given.
 */
#include "tests/invoke_posix/type_library_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

namespace kelvaron::invoke_test {
namespace {

namespace fs = std::filesystem;

class CompiledLibrary {
 public:
  CompiledLibrary() {
    if (const char* given = std::getenv("KELVARON_TEST_TLB")) {
      path_ = given;
      return;
    }
    std::string pattern = (fs::temp_directory_path() / "kelvaron_invoke_XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it gets the string's own buffer.
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "cannot make a temporary folder";
      return;
    }
    folder_ = pattern;
    const fs::path resources = fs::path(KELVARON_SOURCE_DIR) / "resources";
    // Kelvaron.idl imports stdole2.tlb, which is compiled first beside it.
    const std::string command = "cd '" + folder_.string() + "' && cp '" + resources.string() +
                                "'/*.idl . && i686-w64-mingw32-widl --nostdinc -I. -m32 -t -o "
                                "stdole2.tlb stdole.idl && i686-w64-mingw32-widl --nostdinc -I. "
                                "-L. -m32 -t -o Kelvaron.tlb Kelvaron.idl";
    // ADD_FAILURE records the failure without leaving the constructor, so path_ is set even then.
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << "widl failed: " << command;
    path_ = (folder_ / "Kelvaron.tlb").string();
  }
  ~CompiledLibrary() {
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }

  const std::string& path() const { return path_; }

 private:
  fs::path folder_;
  std::string path_;
};

}  // namespace

const std::string& KelvaronTypeLibraryPath() {
  static CompiledLibrary library;
  return library.path();
}

}  // namespace kelvaron::invoke_test
