// An owned file descriptor, closed when its owner goes.
#pragma once

#include <unistd.h>

#include "platform/unique_resource.h"

namespace kelvaron::platform::posix {

struct CloseDescriptor {
  // On Linux the descriptor is gone even when close reports an error, so
  // there is nothing to retry and the result is knowingly ignored.
  void operator()(int fd) const { static_cast<void>(::close(fd)); }
};

using UniqueFd = UniqueResource<int, CloseDescriptor, -1>;

}  // namespace kelvaron::platform::posix
