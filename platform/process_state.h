// What a survey's snapshot does not tell of a listed process: whether it has
// ended already.
#pragma once

#include "platform/types.h"

namespace kelvaron::platform {

// True when processId names no process any more, or one that has ended and
// waits only for its parent to collect it: on Linux such a zombie stays in
// /proc, and so in every snapshot, until then.
bool ProcessHasEnded(DWORD processId);

}  // namespace kelvaron::platform
