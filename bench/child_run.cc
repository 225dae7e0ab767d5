#include "bench/child_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace kelvaron::bench {

ChildExit RunProgram(const char* path, const std::vector<std::string>& arguments,
                     const ProgramIo& io) {
  int pipe[2];
  if (::pipe2(pipe, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(pipe[0]);
    ::close(pipe[1]);
    throw std::runtime_error(std::string("cannot start ") + path);
  }
  if (pid == 0) {
    // A session of its own: no terminal to ask on, so a question counts as No.
    ::setsid();
    int input = ::open(io.input, O_RDONLY);
    int null = ::open("/dev/null", O_RDWR);
    if (input < 0 || null < 0) ::_exit(126);
    ::dup2(input, STDIN_FILENO);
    ::dup2(io.output != nullptr ? pipe[1] : null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    if (io.registry != nullptr) ::setenv("KELVARON_REGISTRY", io.registry, 1);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execvp(path, argv.data());
    ::_exit(127);
  }
  ::close(pipe[1]);
  char chunk[65536];
  for (;;) {
    ssize_t got = ::read(pipe[0], chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    if (io.output != nullptr) io.output->append(chunk, static_cast<std::size_t>(got));
  }
  ::close(pipe[0]);
  return WaitForChild(pid, path);
}

ChildExit WaitForChild(pid_t pid, const char* what) {
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) throw std::runtime_error(std::string("lost ") + what);
  }
  return {status, usage.ru_maxrss};
}

int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace kelvaron::bench
