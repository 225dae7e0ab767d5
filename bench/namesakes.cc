#include "bench/namesakes.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>

namespace kelvaron::bench {

Namesakes::Namesakes() {
  char folder[] = "/tmp/kvbench-close-XXXXXX";
  if (::mkdtemp(folder) == nullptr) throw std::runtime_error("no folder for the namesakes");
  folder_ = folder;
  // At most 15 characters, so that the kernel keeps the whole name.
  name_ = "kvns" + std::to_string(::getpid());
  program_ = folder_ + "/" + name_;
  std::error_code error;
  std::filesystem::copy_file(KELVARON_NAMESAKE_PATH, program_, error);
  if (!error) {
    std::filesystem::permissions(program_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
  }
  if (error) {
    std::filesystem::remove_all(folder_, error);
    throw std::runtime_error("the namesake program cannot be copied");
  }
}

Namesakes::~Namesakes() {
  static_cast<void>(EndAndCountKilled());
  std::error_code error;
  std::filesystem::remove_all(folder_, error);
}

void Namesakes::Start(int count) {
  // Each copy holds the writing end of this pipe until its exec closes it:
  // the end of the pipe tells that every copy runs the program.
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for the namesakes");
  const pid_t parent = ::getpid();
  bool failed = false;
  for (int started = 0; started < count; ++started) {
    const pid_t pid = ::fork();
    if (pid < 0) {
      failed = true;
      break;
    }
    if (pid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() != parent) ::_exit(0);
      char* const argv[] = {const_cast<char*>(name_.c_str()), nullptr};
      ::execv(program_.c_str(), argv);
      ::_exit(127);
    }
    running_.push_back(pid);
  }
  ::close(pipe[1]);
  char byte;
  while (::read(pipe[0], &byte, 1) < 0 && errno == EINTR) {
  }
  ::close(pipe[0]);
  if (failed) throw std::runtime_error("the namesakes did not all start");
}

int Namesakes::EndAndCountKilled() {
  for (pid_t child : running_) ::kill(child, SIGTERM);
  int killed = 0;
  for (pid_t child : running_) {
    int status = 0;
    pid_t reaped;
    while ((reaped = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    if (reaped == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++killed;
  }
  running_.clear();
  return killed;
}

}  // namespace kelvaron::bench
