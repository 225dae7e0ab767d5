#include "platform/posix/common/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/constants.h"
#include "platform/posix/common/file_errors.h"
#include "platform/posix/common/read_retrying.h"
#include "platform/posix/common/unique_fd.h"

namespace kelvaron::platform::posix {
namespace {

constexpr std::size_t kChunkBytes = std::size_t{64} * 1024;

}  // namespace

DWORD ReadWholeFile(const char* path, std::vector<std::uint8_t>& bytes) {
  // Not blocking, so that a named pipe in place of the file cannot hold the
  // caller up; it is turned away below as no regular file.
  UniqueFd file(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!file) return OpenError(errno, path);
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) return ERROR_READ_FAULT;
  if (S_ISDIR(status.st_mode)) return ERROR_ACCESS_DENIED;
  if (!S_ISREG(status.st_mode)) return ERROR_BAD_EXE_FORMAT;
  if (static_cast<std::uint64_t>(status.st_size) > kLargestModuleFile) {
    return ERROR_BAD_EXE_FORMAT;
  }

  // The size is a first guess only: the file may change while it is read,
  // and what counts is what the reads give, up to the limit. One byte more
  // than the guess lets the end show in the same pass.
  bytes.assign(static_cast<std::size_t>(status.st_size) + 1, 0);
  std::size_t held = 0;
  for (;;) {
    if (held == bytes.size()) {
      if (held > kLargestModuleFile) return ERROR_BAD_EXE_FORMAT;
      bytes.resize(held + kChunkBytes);
    }
    ssize_t got = ReadRetrying(file.Get(), bytes.data() + held, bytes.size() - held);
    if (got < 0) return ERROR_READ_FAULT;
    if (got == 0) break;
    held += static_cast<std::size_t>(got);
  }
  bytes.resize(held);
  return ERROR_SUCCESS;
}

}  // namespace kelvaron::platform::posix
