// How many more processes this machine lets the benchmark start: the lowest
// of the cgroup's pids.max and the user's limit on processes, less the tasks
// that run now and a margin for the commands the benchmark itself starts.
#pragma once

namespace kelvaron::bench {

struct ProcessRoom {
  long extraAllowed;      // processes the benchmark may add
  const char* limitedBy;  // "pids.max", "ulimit -u" or "none"
};

ProcessRoom RoomForProcesses();

}  // namespace kelvaron::bench
