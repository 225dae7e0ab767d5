// Files that the module tests make: a scratch folder of their own, and
// shared objects compiled and given a resource section by the system's
// compiler and objcopy.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kelvaron::platform::posix::test_support {

// A new folder under the system's temporary folder, removed with all it
// holds when its owner goes.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path);

// Runs command through the shell; true when it exits with 0. Its output
// goes to the test's output, for when it fails.
bool Run(const std::string& command);

// Quotes text for the shell.
std::string Quoted(const std::filesystem::path& text);

// Compiles C source into the shared object at path; true on success.
bool CompileSharedObject(const std::string& source, const std::filesystem::path& path);

// Copies from into to with a .kelvaron_res section that holds resFile, as
// the Linux build gives its module the compiled resources.
bool AddResourceSection(const std::filesystem::path& from, const std::filesystem::path& resFile,
                        const std::filesystem::path& to);

}  // namespace kelvaron::platform::posix::test_support
