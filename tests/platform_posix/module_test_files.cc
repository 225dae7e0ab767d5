/*
 * Makes test files on disk by writing bytes and running the system's cc and objcopy through the
 * shell. CompileSharedObject saves its source next to the target and builds it; AddResourceSection
 * copies such an object with one more section. Both quote their paths before the command runs, and
 * success means that it exited with 0.
 */
#include "module_test_files.h"

#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace kelvaron::platform::posix::test_support {

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kelvaron-modules-XXXXXX");
  // mkdtemp fills in the X's within the string itself. If it fails, path_ stays empty and the
  // destructor removes nothing.
  if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

std::string Quoted(const std::filesystem::path& text) {
  std::string quoted = "'";
  for (char c : text.string()) {
    // A quote cannot stand inside single quotes, so it closes them, adds an escaped one and opens
    // them again: a'b becomes 'a'\''b'.
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

bool CompileSharedObject(const std::string& source, const std::filesystem::path& path) {
  std::filesystem::path sourceFile = path;
  sourceFile += ".c";
  std::vector<std::uint8_t> bytes(source.begin(), source.end());
  WriteFile(sourceFile, bytes);
  return Run("cc -shared -fPIC -o " + Quoted(path) + " " + Quoted(sourceFile));
}

bool AddResourceSection(const std::filesystem::path& from, const std::filesystem::path& resFile,
                        const std::filesystem::path& to) {
  return Run("objcopy --add-section .kelvaron_res=" + Quoted(resFile) +
             " --set-section-flags .kelvaron_res=noload,readonly " + Quoted(from) + " " +
             Quoted(to));
}

}  // namespace kelvaron::platform::posix::test_support
