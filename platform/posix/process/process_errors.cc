#include "platform/posix/process/process_errors.h"

#include <cerrno>

#include "platform/constants.h"
#include "platform/posix/common/bool_result.h"
#include "platform/posix/common/file_errors.h"
#include "platform/posix/process/linux_process_services.h"

namespace kelvaron::platform::posix {

// Past the process's being gone, a failure is that of opening or reading one
// of its files.
DWORD ProcessErrorOf(int error) {
  if (SaysProcessIsGone(error)) return ERROR_INVALID_PARAMETER;
  return OpenError(error, "");
}

// Every call of the process services reads /proc in this process, so no
// descriptor left for its own open (EMFILE, ENFILE: ERROR_TOO_MANY_OPEN_FILES)
// and no memory for its own open or read (ENOMEM, or an allocation that
// failed: ERROR_NOT_ENOUGH_MEMORY) are this process's shortage, whichever
// process was read; every other error tells of the process read.
BOOL LinuxProcessServices::IsOwnShortage(DWORD error) {
  return ToBool(error == static_cast<DWORD>(ERROR_TOO_MANY_OPEN_FILES) ||
                error == static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
}

bool SaysProcessIsGone(int error) { return error == ENOENT || error == ESRCH; }

}  // namespace kelvaron::platform::posix
