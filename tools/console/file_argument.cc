#include "tools/console/file_argument.h"
#include "tools/text/shown_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace kelvaron::tools {

namespace {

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

bool FileArgument::Open(const std::string& path, std::string& error) {
  path_ = path;
  return tools::Open(path, file_, error);
}

bool FileArgument::Read(char* buffer, std::size_t size, std::size_t& got, std::string& error) {
  errno = 0;
  got = std::fread(buffer, 1, size, file_.get());
  const int readError = errno;
  if (got == size || std::ferror(file_.get()) == 0) return true;
  error = ReadFailure(path_, readError);
  return false;
}

bool FileArgument::Rewind(std::string& error) {
  errno = 0;
  if (std::fseek(file_.get(), 0, SEEK_SET) == 0) {
    std::clearerr(file_.get());
    return true;
  }
  const int seekError = errno;
  error = ShownText(path_, TextForm::kAnsi) + ": cannot be read a second time" +
          (seekError != 0 ? std::string(": ") + std::strerror(seekError) : std::string());
  return false;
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
