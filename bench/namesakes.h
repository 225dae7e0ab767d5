// Copies of one small program of ours (the namesake), all under one name that
// no other process bears, for the close benchmark to end. The program is
// copied under that name into a folder of its own; every copy started is
// ended and reaped when the owner goes, on every path, and should this
// program die first the kernel ends them.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace kelvaron::bench {

class Namesakes {
 public:
  // Throws std::runtime_error when the program cannot be copied.
  Namesakes();
  ~Namesakes();
  Namesakes(const Namesakes&) = delete;
  Namesakes& operator=(const Namesakes&) = delete;

  const std::string& Name() const { return name_; }

  // Starts count copies, each running the program (under its name) before
  // this returns. Throws std::runtime_error when one cannot be started.
  void Start(int count);

  // Ends every copy still running (with SIGTERM) and reaps them all; gives
  // how many had been ended with SIGKILL before, by whatever closed them.
  int EndAndCountKilled();

 private:
  std::string folder_;
  std::string name_;
  std::string program_;
  std::vector<pid_t> running_;
};

}  // namespace kelvaron::bench
