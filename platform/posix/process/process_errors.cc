#include "platform/posix/process/process_errors.h"

#include <cerrno>

#include "platform/constants.h"
#include "platform/posix/common/file_errors.h"

namespace kelvaron::platform::posix {

// Past the process's being gone, a failure is that of opening or reading one
// of its files.
DWORD ProcessErrorOf(int error) {
  if (SaysProcessIsGone(error)) return ERROR_INVALID_PARAMETER;
  return OpenError(error, "");
}

bool SaysProcessIsGone(int error) { return error == ENOENT || error == ESRCH; }

}  // namespace kelvaron::platform::posix
