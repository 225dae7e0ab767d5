// Processes that a test starts and owns: each is killed and reaped when its
// owner goes, and dies with the test program if that ends first.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace kelvaron::platform::posix::test_support {

class ChildProcess {
 public:
  // Runs program with arguments (argv[0] first) and returns once the new
  // program runs; pid() is 0 when it could not be started.
  static ChildProcess Exec(const std::string& program, const std::vector<std::string>& arguments);
  // A copy of this process that has named itself name and waits.
  static ChildProcess Idle(const std::string& name);

  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&&) = delete;
  ~ChildProcess();

  pid_t Pid() const { return pid_; }
  // Kills the child if it runs and reaps it; gives its wait status.
  int KillAndReap();
  // Waits for the child to end; gives its wait status.
  int Reap();
  // Kills the child and waits until it has ended, leaving it uncollected (a
  // zombie) until Reap or the owner's end; false when it did not end so.
  bool KillLeavingZombie();

 private:
  explicit ChildProcess(pid_t pid) : pid_(pid) {}
  pid_t pid_;
};

}  // namespace kelvaron::platform::posix::test_support
