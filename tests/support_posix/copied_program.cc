#include "tests/support_posix/copied_program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kelvaron::live {

std::string UniqueName(const char* stem) {
  return std::string(stem) + std::to_string(getpid() % 100000);
}

CopiedSleeper::CopiedSleeper(const std::string& name) : name_(name) {
  char pattern[] = "/tmp/kelvaron-live-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return;
  directory_ = pattern;
  std::error_code error;
  std::filesystem::copy_file("/bin/sleep", directory_ + "/" + name_, error);
}

CopiedSleeper::~CopiedSleeper() {
  std::error_code error;
  if (!directory_.empty()) std::filesystem::remove_all(directory_, error);
}

namespace {

// Whether process pid waits in its sleep: only then has it loaded and set up
// what its figures count (a survey a moment after exec finds a program with
// nothing of its own touched yet).
bool Sleeps(pid_t pid) {
  std::ifstream wchan("/proc/" + std::to_string(pid) + "/wchan");
  std::string function;
  return std::getline(wchan, function) && function.find("nanosleep") != std::string::npos;
}

}  // namespace

ChildProcess CopiedSleeper::Start() const {
  ChildProcess child = ChildProcess::Exec(directory_ + "/" + name_, {name_, "60"});
  // Up to five seconds on a loaded machine; a child that never gets there
  // is the test's to find out about.
  for (int look = 0; child.Pid() > 0 && look < 500 && !Sleeps(child.Pid()); ++look) {
    usleep(10000);
  }
  return child;
}

int EndingSignal(ChildProcess& child) {
  const int status = child.Reap();
  return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

}  // namespace kelvaron::live
