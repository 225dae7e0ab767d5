#include "tests/support_posix/descriptor_limit.h"

#include <sys/resource.h>
#include <unistd.h>

namespace kelvaron::platform::posix::test_support {

bool LimitDescriptorsToThoseOpen() {
  const int lowestFree = ::dup(0);
  if (lowestFree < 0) return false;
  ::close(lowestFree);
  const rlimit limit{static_cast<rlim_t>(lowestFree), static_cast<rlim_t>(lowestFree)};
  return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

}  // namespace kelvaron::platform::posix::test_support
