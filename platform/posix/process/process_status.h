// What the text of /proc/PID/status tells of a process's end.
#pragma once

#include <string_view>

namespace kelvaron::platform::posix {

// True when the status tells of a process that has ended or will not run
// again: its state is Z (a zombie) or X (being removed), or a SIGKILL is
// pending for it, for the whole process (ShdPnd) or for its thread (SigPnd).
// A process that was just sent SIGKILL shows as running for a moment, until
// it is scheduled to die; the pending signal tells at once. A text without
// a state tells nothing: false.
bool StatusTellsEnded(std::string_view status);

}  // namespace kelvaron::platform::posix
