// How long close waits for the programs that it may have ended to be gone,
// decided from successive counts of the programs of the name that still run.
// A close that was declined and one that ended programs give the same
// result, so only the counts tell them apart.
#pragma once

#include <functional>
#include <string>

#include "platform/types.h"

namespace kelvaron::tools {

// One count of the programs of the name that still run. False, with the
// reason in failure, when it cannot be taken.
using Recount = std::function<bool(platform::LONG& count, std::string& failure)>;

// Waits before the next count. False, without waiting, once the longest
// wait is over.
using Pause = std::function<bool()>;

// Counts at once what is left of the before programs that ran, and again
// after each pause only while the count still falls: the first count that
// is no lower than the one before it (the first is compared with before),
// a count of none, or the end of the pauses gives what is left. False, with
// the reason in failure, when a count fails.
bool CountWhatIsLeft(platform::LONG before, const Recount& recount, const Pause& pause,
                     platform::LONG& left, std::string& failure);

}  // namespace kelvaron::tools
