// The files that commands are given by name: read whole, or refused with
// the reason the system gives ("/tmp: Is a directory").
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

namespace kelvaron::tools {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenedFile = std::unique_ptr<std::FILE, FileCloser>;

// A file named by a command's argument, read as it goes.
class FileArgument {
 public:
  // False, with "PATH: reason" in error, when it cannot be opened.
  bool Open(const std::string& path, std::string& error);
  // Up to size bytes into buffer, got 0 at the end; false, with
  // "PATH: reason" in error, when they cannot be read.
  bool Read(char* buffer, std::size_t size, std::size_t& got, std::string& error);
  // Back to its first byte; false for a file that cannot be read again (a
  // pipe).
  bool Rewind(std::string& error);

 private:
  std::string path_;
  OpenedFile file_;
};

// The bytes of the file at path; false, with "PATH: reason" in error, when it
// cannot be opened or read. A pipe is read to its end.
bool ReadFileArgument(const std::string& path, std::string& bytes, std::string& error);

// True when the file at path can be opened and read; false, with
// "PATH: reason" in error, when not.
bool FileArgumentReadable(const std::string& path, std::string& error);

}  // namespace kelvaron::tools
