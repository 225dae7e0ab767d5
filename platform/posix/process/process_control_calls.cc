// Opening processes, ending them, and telling whether they still run.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <memory>
#include <new>
#include <utility>

#include "platform/constants.h"
#include "platform/posix/common/bool_result.h"
#include "platform/posix/common/thread_last_error.h"
#include "platform/posix/process/linux_process_services.h"
#include "platform/posix/process/pidfd.h"
#include "platform/posix/process/process_errors.h"
#include "platform/posix/process/process_handle.h"
#include "platform/process_state.h"

namespace kelvaron::platform::posix {

HANDLE LinuxProcessServices::OpenProcess(DWORD dwDesiredAccess, BOOL /*bInheritHandle*/,
                                         DWORD dwProcessId) {
  // The one right checked is the right to end the process: whether this
  // caller may signal it is what the kernel checks for signal 0. A handle to
  // query needs none; what it reads is checked as it is read.
  const bool forEnding = (dwDesiredAccess & PROCESS_TERMINATE) != 0;
  UniqueFd descriptor = OpenProcessDescriptor(dwProcessId);
  if (!descriptor || (forEnding && !SignalThroughDescriptor(descriptor.Get(), 0))) {
    // An id that leads no thread group names no process here (EINVAL).
    SetThreadLastError(errno == EINVAL ? ERROR_INVALID_PARAMETER : ProcessErrorOf(errno));
    return nullptr;
  }
  try {
    return handles_.Insert(
        std::make_shared<ProcessHandle>(std::move(descriptor), dwProcessId, forEnding));
  } catch (const std::bad_alloc&) {
    SetThreadLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
}

BOOL LinuxProcessServices::TerminateProcess(HANDLE hProcess, UINT /*uExitCode*/) {
  // A process killed by a signal has no exit code of its own choosing.
  auto process = handles_.Find<ProcessHandle>(hProcess);
  if (process == nullptr) return kFalse;
  return ToBool(SignalThroughDescriptor(process->Descriptor(), SIGKILL));
}

BOOL LinuxProcessServices::ProcessStillRunning(HANDLE hProcess) {
  auto process = handles_.Find<ProcessHandle>(hProcess);
  if (process == nullptr) return kFalse;
  return ToBool(SignalThroughDescriptor(process->Descriptor(), 0));
}

// A zombie still answers signal 0 through its descriptor, so its state is
// read from /proc by its id. The state is read first and the descriptor
// asked afterwards: a process collected meanwhile, whose id may already name
// another, fails the signal, so the state read was either its own or it has
// ended anyway.
BOOL LinuxProcessServices::ProcessHasEnded(HANDLE hProcess, DWORD /*dwProcessId*/) {
  auto process = handles_.Find<ProcessHandle>(hProcess);
  if (process == nullptr) return kTrue;
  if (platform::ProcessHasEnded(process->Id())) return kTrue;
  return ToBool(!SignalThroughDescriptor(process->Descriptor(), 0));
}

// The thread group's id, which /proc lists as the process.
DWORD LinuxProcessServices::GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

}  // namespace kelvaron::platform::posix

namespace kelvaron::platform::posix {

// The name is read after the descriptor was opened: if the process still
// runs once its name has been read, the id named it all along. A handle
// opened to end the process asks that here; one opened to query leaves it
// to its caller, who asks ProcessStillRunning once it has read all it reads
// of the process (the survey after its heaps), one question for all.
BOOL LinuxProcessServices::ProcessBearsName(HANDLE hProcess, LPCSTR name) {
  auto process = handles_.Find<ProcessHandle>(hProcess);
  if (process == nullptr || name == nullptr) {
    SetThreadLastError(ERROR_INVALID_HANDLE);
    return kFalse;
  }
  try {
    std::shared_ptr<ProcFiles> files = SharedProcFiles();
    if (files == nullptr) {
      SetThreadLastError(ProcessErrorOf(errno));
      return kFalse;
    }
    bool bears = false;
    int failure = files->BearsName(process->Id(), name, bears);
    if (failure != 0) {
      SetThreadLastError(ProcessErrorOf(failure));
      return kFalse;
    }
    SetThreadLastError(0);
    return ToBool(bears &&
                  (!process->ForEnding() || SignalThroughDescriptor(process->Descriptor(), 0)));
  } catch (const std::bad_alloc&) {
    SetThreadLastError(ERROR_NOT_ENOUGH_MEMORY);
    return kFalse;
  }
}

}  // namespace kelvaron::platform::posix
