#include "tests/support_posix/descriptors_taken.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kelvaron::test_support {

AllDescriptorsTaken::AllDescriptorsTaken() {
  if (::getrlimit(RLIMIT_NOFILE, &saved_) != 0) return;
  rlimit lowered = saved_;
  lowered.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, 256);
  if (::setrlimit(RLIMIT_NOFILE, &lowered) != 0) return;
  lowered_ = true;
  for (int fd; (fd = ::dup(STDERR_FILENO)) >= 0;) taken_.push_back(fd);
  exhausted_ = errno == EMFILE;
}

AllDescriptorsTaken::~AllDescriptorsTaken() {
  for (const int fd : taken_) ::close(fd);
  if (lowered_) static_cast<void>(::setrlimit(RLIMIT_NOFILE, &saved_));
}

}  // namespace kelvaron::test_support
