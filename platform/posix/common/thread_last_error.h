// The calling thread's last error, as the platform keeps it: set by a call
// that fails, read by GetLastError, one value per thread.
#pragma once

#include "platform/types.h"

namespace kelvaron::platform::posix {

DWORD ThreadLastError();
void SetThreadLastError(DWORD error);

}  // namespace kelvaron::platform::posix
