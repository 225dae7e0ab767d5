#include "platform/process_state.h"

#include <windows.h>

namespace kelvaron::platform {

bool ProcessHasEnded(DWORD processId) {
  HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, processId);
  // An id that names no process is refused as a wrong parameter; any other
  // refusal (access) leaves a process that runs.
  if (process == nullptr) return ::GetLastError() == ERROR_INVALID_PARAMETER;
  const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  ::CloseHandle(process);
  return ended;
}

}  // namespace kelvaron::platform
