/*
 * Reads a whole file in binary mode, piece by piece, so that its size need not be known
 * beforehand.
 */
#include "tools/file_contents.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace kelvaron::tools {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { static_cast<void>(std::fclose(file)); }
};

}  // namespace

bool ReadFileContents(const std::string& path, std::string& contents, std::string& reason) {
  // After a failed read contents may hold part of the file, so callers should use it only on true.
  contents.clear();
  // Cleared so that an older error is not reported as this one's reason.
  errno = 0;
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (file == nullptr) {
    reason = errno != 0 ? std::strerror(errno) : "it cannot be opened";
    return false;
  }
  char buffer[65536];
  for (;;) {
    const std::size_t read = std::fread(buffer, 1, sizeof buffer, file.get());
    contents.append(buffer, read);
    // A short count means the end or an error; ferror tells them apart.
    if (read < sizeof buffer) break;
  }
  // A folder opens on Linux and fails when read.
  if (std::ferror(file.get())) {
    reason = errno != 0 ? std::strerror(errno) : "it cannot be read";
    return false;
  }
  return true;
}

}  // namespace kelvaron::tools
