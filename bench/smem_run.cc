/*
 * Runs smem as a child process and turns a bad end into an exception, while a separate walk along
 * PATH tells beforehand whether there is a program to start.
 */
#include "bench/smem_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace kelvaron::bench {

void RunSmem() {
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("cannot start smem");
  if (pid == 0) {
    int null = ::open("/dev/null", O_RDWR);
    // The child leaves by _exit, never by throwing or returning, or a second copy of the caller
    // would run on.
    if (null < 0) ::_exit(126);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    char program[] = "smem";
    char columnsFlag[] = "-c";
    char columns[] = "pid name uss";
    char* argv[] = {program, columnsFlag, columns, nullptr};
    ::execvp(program, argv);
    ::_exit(127);
  }
  int status = 0;
  // A signal can interrupt the wait, which is then taken up again.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("lost smem");
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // This is the raw wait status: an exit code of 127 shows as 32512.
    throw std::runtime_error("smem failed with status " + std::to_string(status));
  }
}

bool SmemIsInstalled() {
  const char* path = std::getenv("PATH");
  std::string directories = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  // For "/usr/bin:/bin" start goes 0, 9, 14 and ends past the size of 13.
  while (start <= directories.size()) {
    std::size_t end = directories.find(':', start);
    if (end == std::string::npos) end = directories.size();
    std::string candidate = directories.substr(start, end - start) + "/smem";
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace kelvaron::bench
