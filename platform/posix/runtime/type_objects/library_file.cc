#include "platform/posix/runtime/type_objects/library_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/automation/automation_results.h"
#include "platform/constants.h"
#include "platform/posix/common/unique_fd.h"
#include "platform/posix/runtime/type_objects/library_cache.h"
#include "platform/posix/runtime/type_objects/module_type_library.h"

namespace kelvaron::runtime {
namespace {

using platform::HRESULT;

// Larger than any type library or module of ours; a larger file is taken
// for something else.
constexpr off_t kMaxFileSize = 64L * 1024 * 1024;

constexpr char kElfMagic[] =
    "\x7f"
    "ELF";
constexpr std::size_t kMagicBytes = sizeof kElfMagic - 1;

// True when the file open as fd begins as an ELF file does; false with
// *failure set when that cannot be read.
bool BeginsAsModule(int fd, HRESULT* failure) {
  char magic[kMagicBytes] = {};
  std::size_t held = 0;
  while (held < kMagicBytes) {
    const ssize_t got = ::pread(fd, magic + held, kMagicBytes - held, static_cast<off_t>(held));
    if (got < 0) {
      if (errno == EINTR) continue;
      *failure = LibraryReadError(errno);
      return false;
    }
    if (got == 0) break;
    held += static_cast<std::size_t>(got);
  }
  return held == kMagicBytes && std::memcmp(magic, kElfMagic, kMagicBytes) == 0;
}

// The whole of a type library file, of size bytes when opened.
HRESULT ReadWholeLibrary(int fd, off_t size, std::vector<platform::BYTE>* bytes) {
  try {
    bytes->resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    return platform::E_OUTOFMEMORY;
  }
  // The file's size as it was when opened: a file that shrinks meanwhile is
  // read as far as it goes, and the reader of the format judges the rest.
  std::size_t held = 0;
  while (held < bytes->size()) {
    const ssize_t got =
        ::pread(fd, bytes->data() + held, bytes->size() - held, static_cast<off_t>(held));
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      bytes->clear();
      return LibraryReadError(error);
    }
    if (got == 0) break;
    held += static_cast<std::size_t>(got);
  }
  bytes->resize(held);
  return platform::S_OK;
}

}  // namespace

HRESULT LibraryReadError(int error) noexcept {
  if (error == ENOMEM) return platform::E_OUTOFMEMORY;
  return platform::HRESULT_FROM_WIN32(platform::ERROR_READ_FAULT);
}

HRESULT ReadLibraryFile(const char* path, std::vector<platform::BYTE>* bytes) noexcept {
  bytes->clear();
  // Taken before the file is opened, so that any change made once the read
  // has begun comes after it.
  timespec readStart{};
  const bool timed = ::clock_gettime(CLOCK_REALTIME, &readStart) == 0;
  platform::posix::UniqueFd file(::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!file) return platform::TYPE_E_CANTLOADLIBRARY;
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) return LibraryReadError(errno);
  if (!S_ISREG(status.st_mode) || status.st_size > kMaxFileSize) {
    return platform::TYPE_E_CANTLOADLIBRARY;
  }
  const LibraryFileIdentity identity = IdentityOf(status);
  LibraryCache& cache = ProcessLibraryCache();
  if (cache.Find(identity, bytes)) return platform::S_OK;

  HRESULT read = platform::S_OK;
  if (BeginsAsModule(file.Get(), &read)) {
    read = ReadModuleTypeLibrary(file.Get(), static_cast<std::uint64_t>(status.st_size), bytes);
  } else if (read == platform::S_OK) {
    read = ReadWholeLibrary(file.Get(), status.st_size, bytes);
  }
  if (read != platform::S_OK) return read;
  if (timed) cache.Keep(identity, readStart, *bytes);
  return platform::S_OK;
}

}  // namespace kelvaron::runtime
