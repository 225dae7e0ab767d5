/*
 * Repeats a read only while it fails with EINTR; a short count goes back as it is.
 */
#include "platform/posix/common/read_retrying.h"

#include <unistd.h>

#include <cerrno>

namespace kelvaron::platform::posix {

ssize_t ReadRetrying(int fd, void* buffer, std::size_t size) {
  for (;;) {
    ssize_t got = ::read(fd, buffer, size);
    if (got >= 0 || errno != EINTR) return got;
  }
}

}  // namespace kelvaron::platform::posix
