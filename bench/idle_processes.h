// Extra processes for the survey to find: children that name themselves
// (kvidle-0000, kvidle-0001, ...) and wait. All are killed and reaped when
// the owner goes, on every path; should this program die first, the kernel
// kills them.
#pragma once

#include <sys/types.h>

#include <vector>

namespace kelvaron::bench {

class IdleProcesses {
 public:
  IdleProcesses() = default;
  ~IdleProcesses();
  IdleProcesses(const IdleProcesses&) = delete;
  IdleProcesses& operator=(const IdleProcesses&) = delete;

  // Starts more children until there are count, each named before this
  // returns. Throws std::runtime_error when one cannot be started.
  void GrowTo(int count);
  int Size() const { return static_cast<int>(children_.size()); }

 private:
  void KillAll();
  std::vector<pid_t> children_;
};

}  // namespace kelvaron::bench
