// Every record of a survey of the real processes carries its own process's
// figures, also where processes share one executable name.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/constants.h"
#include "survey/programs.h"

namespace kelvaron::platform::posix {
namespace {

// A heap_holder holding megabytes, started and ready; killed and reaped when
// it goes.
class HeapHolder {
 public:
  explicit HeapHolder(int megabytes) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    const std::string size = std::to_string(megabytes);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(ready[1], STDOUT_FILENO);
      ::execl(KELVARON_HEAP_HOLDER_PATH, "kelvaron_heap_holder", size.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(ready[1]);
    char word[6] = {};
    if (pid_ > 0 && ::read(ready[0], word, 5) != 5) pid_ = -1;
    ::close(ready[0]);
  }
  ~HeapHolder() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  HeapHolder(const HeapHolder&) = delete;
  HeapHolder& operator=(const HeapHolder&) = delete;

  DWORD Pid() const { return pid_ > 0 ? static_cast<DWORD>(pid_) : 0; }

 private:
  pid_t pid_ = -1;
};

struct Listed {
  LONG index = -1;
  DWORD usedBytes = 0;
  DWORD totalBytes = 0;
};

Listed Find(survey::Programs& programs, DWORD pid) {
  LONG count = 0;
  EXPECT_EQ(programs.GetNumberOfItems(&count), S_OK);
  Listed listed;
  for (LONG index = 0; index < count; ++index) {
    if (programs.ProcessIdAt(index) != pid) continue;
    listed.index = index;
    LONG used = 0, total = 0;
    EXPECT_EQ(programs.GetItemKelvaron(index, 0, &used), S_OK);
    EXPECT_EQ(programs.GetItemMemAvail(index, 0, &total), S_OK);
    listed.usedBytes = static_cast<DWORD>(used);
    listed.totalBytes = static_cast<DWORD>(total);
  }
  return listed;
}

TEST(ProcessFiguresTest, ProcessesOfOneNameShowEachTheirOwnFigures) {
  constexpr DWORD kMegabyte = 1 << 20;
  // Started in this order, so listed in the reverse one (ids ascending).
  HeapHolder small(8);
  HeapHolder large(40);
  ASSERT_NE(small.Pid(), 0u);
  ASSERT_NE(large.Pid(), 0u);
  survey::Programs programs;
  ASSERT_EQ(programs.Refresh(), S_OK);
  const Listed first = Find(programs, small.Pid());
  const Listed second = Find(programs, large.Pid());
  ASSERT_GE(first.index, 0);
  ASSERT_GE(second.index, 0);
  if (small.Pid() < large.Pid()) {
    EXPECT_LT(second.index, first.index) << "the later process comes first in the list";
  }
  EXPECT_GE(first.usedBytes, 8 * kMegabyte);
  EXPECT_LT(first.usedBytes, 30 * kMegabyte);
  EXPECT_GE(second.usedBytes, 40 * kMegabyte);
  EXPECT_GE(first.totalBytes, first.usedBytes);
  EXPECT_GE(second.totalBytes, second.usedBytes);
}

}  // namespace
}  // namespace kelvaron::platform::posix
