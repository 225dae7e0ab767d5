#include "tests/support_posix/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace kelvaron::platform::posix::test_support {
namespace {

// Reads until end of file or count bytes; gives the bytes read.
ssize_t ReadFully(int fd, char* buffer, std::size_t count) {
  // A result below count means that end of file or an error came first; an interrupted read is
  // simply tried again.
  std::size_t held = 0;
  while (held < count) {
    ssize_t got = ::read(fd, buffer + held, count - held);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    held += static_cast<std::size_t>(got);
  }
  return static_cast<ssize_t>(held);
}

}  // namespace

ChildProcess ChildProcess::Exec(const std::string& program,
                                const std::vector<std::string>& arguments) {
  // The array is built before the fork, so the child has nothing to allocate, and it borrows the
  // strings of arguments.
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) return ChildProcess(0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe[0]);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::execv(program.c_str(), argv.data());
    int error = errno;
    static_cast<void>(::write(pipe[1], &error, sizeof error));
    ::_exit(127);
  }
  ::close(pipe[1]);
  // The pipe closes without a word when the exec succeeded.
  int error = 0;
  ssize_t got = pid > 0 ? ReadFully(pipe[0], reinterpret_cast<char*>(&error), sizeof error) : -1;
  ::close(pipe[0]);
  ChildProcess child(pid > 0 ? pid : 0);
  // Any byte is the errno of a failed execv, and -1 is a failed fork, for which Reap finds no pid.
  if (got != 0) {
    child.Reap();
    child.pid_ = 0;
  }
  return child;
}

ChildProcess ChildProcess::Idle(const std::string& name) {
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) return ChildProcess(0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe[0]);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::prctl(PR_SET_NAME, name.c_str());
    char ready = 1;
    static_cast<void>(::write(pipe[1], &ready, 1));
    ::close(pipe[1]);
    for (;;) ::pause();
  }
  ::close(pipe[1]);
  char ready = 0;
  ssize_t got = pid > 0 ? ReadFully(pipe[0], &ready, 1) : -1;
  ::close(pipe[0]);
  ChildProcess child(pid > 0 ? pid : 0);
  if (got != 1) {
    child.KillAndReap();
    child.pid_ = 0;
  }
  return child;
}

// The source is left with 0, so its destructor cannot kill the child that has moved.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept : pid_(std::exchange(other.pid_, 0)) {}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) KillAndReap();
}

int ChildProcess::KillAndReap() {
  if (pid_ <= 0) return 0;
  ::kill(pid_, SIGKILL);
  return Reap();
}

bool ChildProcess::KillLeavingZombie() {
  if (pid_ <= 0 || ::kill(pid_, SIGKILL) != 0) return false;
  siginfo_t info{};
  int result = 0;
  while ((result = ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT)) < 0 &&
         errno == EINTR) {
  }
  return result == 0 && info.si_pid == pid_;
}

int ChildProcess::Reap() {
  if (pid_ <= 0) return 0;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = 0;
  return status;
}

}  // namespace kelvaron::platform::posix::test_support
