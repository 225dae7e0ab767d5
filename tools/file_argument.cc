#include "tools/file_argument.h"
#include "tools/shown_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace kelvaron::tools {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenedFile = std::unique_ptr<std::FILE, FileCloser>;

// Opens path for reading; false, with the reason in error, when it cannot be.
bool Open(const std::string& path, OpenedFile& file, std::string& error) {
  errno = 0;
  file.reset(std::fopen(path.c_str(), "rb"));
  if (file) return true;
  const int openError = errno;
  error = ShownText(path, TextForm::kAnsi) + ": " +
          (openError != 0 ? std::strerror(openError) : "cannot be opened");
  return false;
}

// The reason a read of path failed, errno as the read left it.
std::string ReadFailure(const std::string& path, int error) {
  return ShownText(path, TextForm::kAnsi) + ": " +
         (error != 0 ? std::strerror(error) : "cannot be read");
}

}  // namespace

bool ReadFileArgument(const std::string& path, std::string& bytes, std::string& error) {
  OpenedFile file;
  if (!Open(path, file, error)) return false;
  bytes.clear();
  char chunk[64 * 1024];
  for (;;) {
    errno = 0;
    const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
    const int readError = errno;
    bytes.append(chunk, got);
    if (got == sizeof chunk) continue;
    if (std::ferror(file.get()) != 0) {
      error = ReadFailure(path, readError);
      return false;
    }
    return true;
  }
}

bool FileArgumentReadable(const std::string& path, std::string& error) {
  OpenedFile file;
  if (!Open(path, file, error)) return false;
  // A directory opens on some systems and fails only at its first read.
  errno = 0;
  if (std::fgetc(file.get()) == EOF && std::ferror(file.get()) != 0) {
    error = ReadFailure(path, errno);
    return false;
  }
  return true;
}

}  // namespace kelvaron::tools
