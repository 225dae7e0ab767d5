// Opening processes, ending them, and telling whether they still run.
#include <unistd.h>

#include <csignal>
#include <memory>
#include <new>
#include <utility>

#include "platform/posix/bool_result.h"
#include "platform/posix/linux_process_services.h"
#include "platform/posix/pidfd.h"
#include "platform/posix/process_handle.h"

namespace kelvaron::platform::posix {

HANDLE LinuxProcessServices::OpenProcess(DWORD /*dwDesiredAccess*/, BOOL /*bInheritHandle*/,
                                         DWORD dwProcessId) {
  // The one right asked for is the right to end the process; whether this
  // caller may signal it is what the kernel checks for signal 0.
  UniqueFd descriptor = OpenProcessDescriptor(dwProcessId);
  if (!descriptor.valid() || !SignalThroughDescriptor(descriptor.get(), 0)) return nullptr;
  try {
    return handles_.Insert(std::make_shared<ProcessHandle>(std::move(descriptor)));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

BOOL LinuxProcessServices::TerminateProcess(HANDLE hProcess, UINT /*uExitCode*/) {
  // A process killed by a signal has no exit code of its own choosing.
  auto process = handles_.Find<ProcessHandle>(hProcess);
  if (process == nullptr) return kFalse;
  return ToBool(SignalThroughDescriptor(process->descriptor(), SIGKILL));
}

BOOL LinuxProcessServices::ProcessStillRunning(HANDLE hProcess) {
  auto process = handles_.Find<ProcessHandle>(hProcess);
  if (process == nullptr) return kFalse;
  return ToBool(SignalThroughDescriptor(process->descriptor(), 0));
}

// The thread group's id, which /proc lists as the process.
DWORD LinuxProcessServices::GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

}  // namespace kelvaron::platform::posix
