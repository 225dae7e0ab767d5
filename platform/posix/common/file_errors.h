// The platform's error numbers for a file that could not be opened or read.
#pragma once

#include "platform/types.h"

namespace kelvaron::platform::posix {

// The error for opening path having failed with errno value error. A missing
// file whose folder is there is ERROR_FILE_NOT_FOUND; a missing folder on the
// way to it is ERROR_PATH_NOT_FOUND.
DWORD OpenError(int error, const char* path);

}  // namespace kelvaron::platform::posix
