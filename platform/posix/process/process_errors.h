// The platform's error numbers for the process and heap calls that failed
// with an errno value, as Windows gives them for the same causes.
#pragma once

#include "platform/types.h"

namespace kelvaron::platform::posix {

// A process that is not there (ENOENT, ESRCH): ERROR_INVALID_PARAMETER, as
// for an id that names no process; not ours to read (EACCES, EPERM):
// ERROR_ACCESS_DENIED; no descriptor left (EMFILE, ENFILE):
// ERROR_TOO_MANY_OPEN_FILES; no memory: ERROR_NOT_ENOUGH_MEMORY; anything
// else as for a file that could not be opened.
DWORD ProcessErrorOf(int error);

// Whether errno value error says that the process has ended.
bool SaysProcessIsGone(int error);

}  // namespace kelvaron::platform::posix
