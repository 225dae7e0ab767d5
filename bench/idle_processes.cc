/*
 * Forks children that set their name, report one byte through a shared pipe and then sleep. The
 * parent counts those bytes before it goes on, so a survey started afterwards sees the names in
 * place.
 */
#include "bench/idle_processes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace kelvaron::bench {
namespace {

[[noreturn]] void BeIdle(pid_t parent, int index, int readyPipe) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The parent may have died before prctl took effect; no death signal would then come, so the
  // child leaves by itself.
  if (::getppid() != parent) ::_exit(0);
  char name[16];
  std::snprintf(name, sizeof name, "kvidle-%04d", index);
  ::prctl(PR_SET_NAME, name);
  char ready = 1;
  static_cast<void>(::write(readyPipe, &ready, 1));
  ::close(readyPipe);
  for (;;) ::pause();
}

}  // namespace

IdleProcesses::~IdleProcesses() { KillAll(); }

void IdleProcesses::GrowTo(int count) {
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) throw std::runtime_error("no pipe for idle processes");
  pid_t parent = ::getpid();
  int started = 0;
  while (Size() < count) {
    pid_t pid = ::fork();
    if (pid < 0) break;
    if (pid == 0) {
      ::close(pipe[0]);
      // The child's copy of the list lacks itself, so the first child gets index 0.
      BeIdle(parent, Size(), pipe[1]);
    }
    children_.push_back(pid);
    ++started;
  }
  ::close(pipe[1]);
  int named = 0;
  while (named < started) {
    char ready[64];
    ssize_t got = ::read(pipe[0], ready, sizeof ready);
    if (got < 0 && errno == EINTR) continue;
    // End of file here means a child died before it reported.
    if (got <= 0) break;
    named += static_cast<int>(got);
  }
  ::close(pipe[0]);
  if (Size() < count || named < started) throw std::runtime_error("idle processes did not start");
}

void IdleProcesses::KillAll() {
  // All are signalled before the first wait, so they die side by side.
  for (pid_t child : children_) ::kill(child, SIGKILL);
  for (pid_t child : children_) {
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  children_.clear();
}

}  // namespace kelvaron::bench
