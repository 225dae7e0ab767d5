#include "tests/support_posix/copied_program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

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

ChildProcess CopiedSleeper::Start() const {
  return ChildProcess::Exec(directory_ + "/" + name_, {name_, "60"});
}

int EndingSignal(ChildProcess& child) {
  const int status = child.Reap();
  return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

}  // namespace kelvaron::live
