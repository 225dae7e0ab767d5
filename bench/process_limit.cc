/*
 * Takes the lower of the cgroup limit and the user limit, then subtracts the running tasks and a
 * margin. A limit that cannot be read counts as unlimited.
 */
#include "bench/process_limit.h"

#include <sys/resource.h>

#include <fstream>
#include <string>

namespace kelvaron::bench {
namespace {

constexpr long kMargin = 200;
constexpr long kUnlimited = 1L << 40;

long PidsMax() {
  // The cgroup of this process (v2: one line "0::/path").
  std::ifstream cgroup("/proc/self/cgroup");
  std::string line;
  std::string path;
  while (std::getline(cgroup, line)) {
    // "0::/user.slice" gives "/user.slice", so the first file tried is
    // /sys/fs/cgroup/user.slice/pids.max.
    if (line.rfind("0::", 0) == 0) path = line.substr(3);
  }
  for (const std::string& file :
       {"/sys/fs/cgroup" + path + "/pids.max", std::string("/sys/fs/cgroup/pids.max")}) {
    std::ifstream limit(file);
    std::string text;
    // A file that is absent or empty passes the search on to the next one.
    if (!(limit >> text)) continue;
    if (text == "max") return kUnlimited;
    return std::stol(text);
  }
  return kUnlimited;
}

long TasksRunning() {
  // The fourth field of /proc/loadavg: running/total tasks.
  std::ifstream loadavg("/proc/loadavg");
  std::string one, five, fifteen, tasks;
  loadavg >> one >> five >> fifteen >> tasks;
  std::size_t slash = tasks.find('/');
  // "2/843" gives 843, the total and not the running count.
  return slash == std::string::npos ? 0 : std::stol(tasks.substr(slash + 1));
}

}  // namespace

ProcessRoom RoomForProcesses() {
  long pids = PidsMax();
  rlimit limit{};
  long user = ::getrlimit(RLIMIT_NPROC, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                  ? static_cast<long>(limit.rlim_cur)
                  : kUnlimited;
  long lowest = pids < user ? pids : user;
  const char* by = lowest >= kUnlimited ? "none" : (pids <= user ? "pids.max" : "ulimit -u");
  long room = lowest - TasksRunning() - kMargin;
  // With a limit of 1000 and 843 tasks, 1000 - 843 - 200 is -43, so the room is 0.
  return {room < 0 ? 0 : room, by};
}

}  // namespace kelvaron::bench
