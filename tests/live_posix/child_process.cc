/*
 * Runs a renamed copy of sleep and ends it with its owner. The constructor returns once /proc
 * shows the copy running, or after about a second (500 tries of 2 ms). A child is reaped once, by
 * WaitForSignal or by the destructor, and pid_ tells which.
 */
#include "tests/live_posix/child_process.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace kelvaron::live {

std::string UniqueName(const char* stem) {
  return std::string(stem) + std::to_string(getpid() % 100000);
}

ChildProcess::ChildProcess(const std::string& name) {
  char pattern[] = "/tmp/kelvaron-live-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  directory_ = pattern;
  path_ = directory_ + "/" + name;
  std::filesystem::copy_file("/bin/sleep", path_);
  chmod(path_.c_str(), 0755);
  pid_ = fork();
  if (pid_ == 0) {
    execl(path_.c_str(), name.c_str(), "60", static_cast<char*>(nullptr));
    // _exit keeps a child whose exec failed from running the test program's own exit handlers.
    _exit(127);
  }
  // Wait until the child runs the copied program rather than our own image.
  const std::string exe = "/proc/" + std::to_string(pid_) + "/exe";
  for (int attempt = 0; attempt < 500; ++attempt) {
    std::error_code error;
    if (std::filesystem::read_symlink(exe, error) == path_) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

int ChildProcess::WaitForSignal() {
  int status = 0;
  if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
  // The number may be reused once the child is reaped, so the destructor must not signal it.
  pid_ = -1;
  return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  std::error_code error;
  std::filesystem::remove_all(directory_, error);
}

}  // namespace kelvaron::live
