// A child process of the test's own: a copy of sleep(1) under a name chosen
// by the test, so that the survey can find it among all others.
#pragma once

#include <sys/types.h>

#include <string>

namespace kelvaron::live {

class ChildProcess {
 public:
  // Copies /bin/sleep into a fresh directory as name and starts it.
  explicit ChildProcess(const std::string& name);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Waits for the child; gives the signal that ended it, or 0.
  int WaitForSignal();
  const std::string& path() const { return path_; }

 private:
  std::string directory_;
  std::string path_;
  pid_t pid_ = -1;
};

// A name no other process on this machine bears.
std::string UniqueName(const char* stem);

}  // namespace kelvaron::live
