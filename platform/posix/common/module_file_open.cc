#include "platform/posix/common/module_file_open.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/constants.h"
#include "platform/posix/common/file_errors.h"

namespace kelvaron::platform::posix {

DWORD OpenModuleFile(const char* path, UniqueFd& file, std::uint64_t& size) {
  // Not blocking, so that a named pipe in place of the file cannot hold the
  // caller up; it is turned away below as no regular file.
  UniqueFd opened(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!opened) return OpenError(errno, path);
  struct stat status {};
  if (::fstat(opened.Get(), &status) != 0) return ERROR_READ_FAULT;
  if (S_ISDIR(status.st_mode)) return ERROR_ACCESS_DENIED;
  if (!S_ISREG(status.st_mode)) return ERROR_BAD_EXE_FORMAT;
  if (static_cast<std::uint64_t>(status.st_size) > kLargestModuleFile) {
    return ERROR_BAD_EXE_FORMAT;
  }
  size = static_cast<std::uint64_t>(status.st_size);
  file = std::move(opened);
  return ERROR_SUCCESS;
}

}  // namespace kelvaron::platform::posix
