// A process walk never delivers part of the list as the whole: only a process
// that has ended is passed over, and any other failure to read a name ends
// the walk with that failure.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/constants.h"
#include "platform/posix/process/linux_process_services.h"
#include "platform/posix/process/proc_files.h"
#include "platform/posix/process/process_list.h"
#include "tests/support_posix/descriptor_limit.h"

namespace kelvaron::platform::posix {
namespace {

// A folder laid out as /proc is, for as long as the test runs: one folder per
// id, with a name file, or none (the process has ended), or a name file that
// cannot be read (a folder in its place).
class FakeProcFolder {
 public:
  FakeProcFolder() {
    char pattern[] = "/tmp/kvproc-XXXXXX";
    root_ = ::mkdtemp(pattern);
  }
  ~FakeProcFolder() { std::filesystem::remove_all(root_); }

  void Named(DWORD id, const std::string& name) {
    std::filesystem::create_directories(root_ / std::to_string(id));
    std::ofstream(root_ / std::to_string(id) / "comm") << name << '\n';
  }
  void Ended(DWORD id) { std::filesystem::create_directories(root_ / std::to_string(id)); }
  void Unreadable(DWORD id) {
    std::filesystem::create_directories(root_ / std::to_string(id) / "comm");
  }

  std::shared_ptr<ProcFiles> Files() const {
    UniqueFd folder(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return std::make_shared<ProcFiles>(std::move(folder), 0);
  }

 private:
  std::filesystem::path root_;
};

struct Walk {
  std::vector<std::string> names;
  int error;
};

Walk WalkToTheEnd(ProcessList& list) {
  Walk walk{{}, 0};
  PROCESSENTRY32 entry{};
  for (bool more = list.First(entry); more; more = list.Next(entry)) {
    walk.names.emplace_back(entry.szExeFile);
  }
  walk.error = list.Error();
  return walk;
}

TEST(ProcessListFailureTest, PassesOverEndedProcessesAndStopsAtAnyOtherFailure) {
  FakeProcFolder proc;
  proc.Named(100, "first");
  proc.Ended(200);
  proc.Unreadable(300);
  proc.Named(400, "last");

  ProcessList whole(proc.Files(), {100, 200, 400});
  Walk walk = WalkToTheEnd(whole);
  EXPECT_EQ(walk.names, (std::vector<std::string>{"first", "last"}));
  EXPECT_EQ(walk.error, 0) << "the end of the list";

  ProcessList cut(proc.Files(), {100, 200, 300, 400});
  walk = WalkToTheEnd(cut);
  EXPECT_EQ(walk.names, std::vector<std::string>{"first"});
  EXPECT_EQ(walk.error, EISDIR);
}

// In a child, so that the lowered limit stays there: with no descriptor left
// for a name file the walk fails with ERROR_TOO_MANY_OPEN_FILES, rather than
// ending as if every process had ended.
TEST(ProcessListFailureTest, NoDescriptorLeftFailsTheWalk) {
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    LinuxProcessServices services;
    HANDLE snapshot = services.CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) ::_exit(10);
    if (!test_support::LimitDescriptorsToThoseOpen()) ::_exit(11);
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    int delivered = 0;
    for (BOOL more = services.Process32First(snapshot, &entry); more;
         more = services.Process32Next(snapshot, &entry)) {
      ++delivered;
    }
    bool failed = services.GetLastError() == static_cast<DWORD>(ERROR_TOO_MANY_OPEN_FILES);
    ::_exit(delivered == 0 && failed ? 0 : 12);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace kelvaron::platform::posix
