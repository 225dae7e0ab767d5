// read(2) that goes on after an interrupting signal.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace kelvaron::platform::posix {

// One read of at most size bytes; -1 on failure (errno set), 0 at the end.
ssize_t ReadRetrying(int fd, void* buffer, std::size_t size);

}  // namespace kelvaron::platform::posix
