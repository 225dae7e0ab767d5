#include "platform/posix/process/pidfd.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

// The C library has no wrappers for these on every system we build on; the
// numbers are the same on all architectures.
#ifndef SYS_pidfd_send_signal
#define SYS_pidfd_send_signal 424
#endif
#ifndef SYS_pidfd_open
#define SYS_pidfd_open 434
#endif

namespace kelvaron::platform::posix {

UniqueFd OpenProcessDescriptor(DWORD id) {
  if (id == 0 || id > static_cast<DWORD>(INT_MAX)) {
    errno = ESRCH;
    return UniqueFd();
  }
  // Process descriptors are always close-on-exec.
  long descriptor = ::syscall(SYS_pidfd_open, static_cast<pid_t>(id), 0u);
  return UniqueFd(descriptor < 0 ? -1 : static_cast<int>(descriptor));
}

bool SignalThroughDescriptor(int descriptor, int signal) {
  return ::syscall(SYS_pidfd_send_signal, descriptor, signal, nullptr, 0u) == 0;
}

}  // namespace kelvaron::platform::posix
