// Process descriptors: a descriptor that names one process for as long as it
// is held, so that a signal sent through it can never reach a later process
// that was given the same id.
#pragma once

#include "platform/posix/common/unique_fd.h"
#include "platform/types.h"

namespace kelvaron::platform::posix {

// A descriptor of process id, or an invalid one when there is no such
// process (or id names a thread that leads no thread group).
UniqueFd OpenProcessDescriptor(DWORD id);

// Sends signal (0: only checks that it could be sent) to the process behind
// descriptor; true when the kernel took it.
bool SignalThroughDescriptor(int descriptor, int signal);

}  // namespace kelvaron::platform::posix
