#include "platform/posix/runtime/type_objects/library_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "platform/automation/automation_results.h"
#include "platform/constants.h"
#include "platform/posix/common/unique_fd.h"

namespace kelvaron::runtime {
namespace {

using platform::HRESULT;

// Larger than any type library or module of ours; a larger file is taken
// for something else.
constexpr off_t kMaxFileSize = 64L * 1024 * 1024;

HRESULT ReadError(int error) {
  if (error == ENOMEM) return platform::E_OUTOFMEMORY;
  return platform::HRESULT_FROM_WIN32(platform::ERROR_READ_FAULT);
}

}  // namespace

HRESULT ReadLibraryFile(const char* path, std::vector<platform::BYTE>* bytes) noexcept {
  bytes->clear();
  platform::posix::UniqueFd file(::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!file) return platform::TYPE_E_CANTLOADLIBRARY;
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) return ReadError(errno);
  if (!S_ISREG(status.st_mode) || status.st_size > kMaxFileSize) {
    return platform::TYPE_E_CANTLOADLIBRARY;
  }
  try {
    bytes->resize(static_cast<std::size_t>(status.st_size));
  } catch (const std::bad_alloc&) {
    return platform::E_OUTOFMEMORY;
  }
  // The file's size as it was when opened: a file that shrinks meanwhile is
  // read as far as it goes, and the reader of the format judges the rest.
  std::size_t held = 0;
  while (held < bytes->size()) {
    const ssize_t got = ::read(file.Get(), bytes->data() + held, bytes->size() - held);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      bytes->clear();
      return ReadError(error);
    }
    if (got == 0) break;
    held += static_cast<std::size_t>(got);
  }
  bytes->resize(held);
  return platform::S_OK;
}

}  // namespace kelvaron::runtime
