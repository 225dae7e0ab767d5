#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <future>
#include <string>
#include <thread>

#include "platform/constants.h"
#include "platform/posix/process/linux_process_services.h"
#include "platform/posix/process/process_status.h"
#include "tests/support_posix/child_process.h"

namespace kelvaron::platform::posix {
namespace {

using test_support::ChildProcess;

class ProcessControlTest : public ::testing::Test {
 protected:
  LinuxProcessServices services_;
};

TEST_F(ProcessControlTest, TerminatesAChild) {
  ChildProcess child = ChildProcess::Idle("kvvictim");
  ASSERT_GT(child.Pid(), 0);
  HANDLE process = services_.OpenProcess(PROCESS_TERMINATE, 0, static_cast<DWORD>(child.Pid()));
  ASSERT_NE(process, nullptr);
  ASSERT_NE(process, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(services_.ProcessStillRunning(process));
  EXPECT_TRUE(services_.TerminateProcess(process, 1));
  // Reaping comes before the next probe: until it is waited for, a killed child stays a zombie
  // that still holds its id. The wait status shows SIGKILL, so the exit code 1 passed above is not
  // what the parent sees.
  int status = child.Reap();
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  // The id may now name another process; the handle still names the old one.
  EXPECT_FALSE(services_.ProcessStillRunning(process));
  EXPECT_FALSE(services_.TerminateProcess(process, 1));
  EXPECT_TRUE(services_.CloseHandle(process));
}

// A killed child that its parent has not collected yet can still be opened
// and signalled; only its state tells that it has ended. So does a handle
// whose process has been collected since, and one that is no process.
TEST_F(ProcessControlTest, TellsAProcessThatHasEndedAZombieIncluded) {
  ChildProcess child = ChildProcess::Idle("kvzombie");
  ASSERT_GT(child.Pid(), 0);
  const auto id = static_cast<DWORD>(child.Pid());
  HANDLE before = services_.OpenProcess(PROCESS_TERMINATE, 0, id);
  ASSERT_NE(before, nullptr);
  EXPECT_FALSE(services_.ProcessHasEnded(before, id)) << "running";
  ASSERT_TRUE(child.KillLeavingZombie());
  HANDLE zombie = services_.OpenProcess(PROCESS_TERMINATE, 0, id);
  ASSERT_NE(zombie, nullptr) << "a zombie may be opened";
  EXPECT_TRUE(services_.ProcessHasEnded(before, id)) << "zombie, opened while it ran";
  EXPECT_TRUE(services_.ProcessHasEnded(zombie, id)) << "zombie, opened as one";
  child.Reap();
  EXPECT_TRUE(services_.ProcessHasEnded(zombie, id)) << "collected";
  EXPECT_TRUE(services_.ProcessHasEnded(nullptr, id)) << "no process handle";
  EXPECT_TRUE(services_.CloseHandle(before));
  EXPECT_TRUE(services_.CloseHandle(zombie));
  HANDLE self = services_.OpenProcess(PROCESS_TERMINATE, 0, static_cast<DWORD>(::getpid()));
  ASSERT_NE(self, nullptr);
  EXPECT_FALSE(services_.ProcessHasEnded(self, static_cast<DWORD>(::getpid())));
  EXPECT_TRUE(services_.CloseHandle(self));
}

// A process that was sent SIGKILL a moment ago still shows as running until
// it is scheduled to die; the signal pending for it tells that it will not
// run again. The texts are /proc/PID/status as the kernel writes it.
TEST(ProcessStatus, TellsAnEndAndAKillOnItsWay) {
  const auto status = [](const char* state, const char* threadPending, const char* pending) {
    return std::string("Name:\tkv\\nState:\tX\nUmask:\t0022\nState:\t") + state +
           "\nTgid:\t7\nSigQ:\t0/63\nSigPnd:\t" + threadPending + "\nShdPnd:\t" + pending +
           "\nSigBlk:\t0000000000000100\n";
  };
  const struct {
    const char* what;
    std::string text;
    bool ended;
  } cases[] = {
      {"sleeping", status("S (sleeping)", "0000000000000000", "0000000000000000"), false},
      {"running, other signals pending",
       status("R (running)", "0000000000000200", "0000000000004001"), false},
      {"zombie", status("Z (zombie)", "0000000000000000", "0000000000000100"), true},
      {"being removed", status("X (dead)", "0000000000000000", "0000000000000000"), true},
      {"killed, still running", status("R (running)", "0000000000000000", "0000000000000100"),
       true},
      {"killed among others", status("S (sleeping)", "0000000000000000", "0000000000004102"), true},
      {"killed in its thread", status("D (disk sleep)", "0000000000000100", "0000000000000000"),
       true},
      {"no state", "Name:\tkv\nShdPnd:\t0000000000000100\n", false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StatusTellsEnded(c.text), c.ended) << c.what;
  }
}

TEST_F(ProcessControlTest, NoHandleForAProcessThatIsNotThere) {
  EXPECT_EQ(services_.OpenProcess(PROCESS_TERMINATE, 0, 0x7FFFFFF0u), nullptr);
  // kill(2) reads 0 as the caller's process group and -1, which 0xFFFFFFFF becomes as a pid_t, as
  // every process it may signal, so neither may yield a handle.
  EXPECT_EQ(services_.OpenProcess(PROCESS_TERMINATE, 0, 0), nullptr);
  EXPECT_EQ(services_.OpenProcess(PROCESS_TERMINATE, 0, 0xFFFFFFFFu), nullptr);
  ChildProcess child = ChildProcess::Idle("kvgone");
  ASSERT_GT(child.Pid(), 0);
  auto id = static_cast<DWORD>(child.Pid());
  child.KillAndReap();
  EXPECT_EQ(services_.OpenProcess(PROCESS_TERMINATE, 0, id), nullptr);
}

TEST_F(ProcessControlTest, NoHandleForAThreadId) {
  std::promise<pid_t> threadId;
  std::promise<void> done;
  // The thread stays blocked on done while its id is tried, so nullptr means that a live thread's
  // id was refused, not that the thread had ended.
  std::thread thread([&] {
    threadId.set_value(::gettid());
    done.get_future().wait();
  });
  pid_t tid = threadId.get_future().get();
  HANDLE process = services_.OpenProcess(PROCESS_TERMINATE, 0, static_cast<DWORD>(tid));
  done.set_value();
  thread.join();
  EXPECT_EQ(process, nullptr);
  if (process != nullptr) services_.CloseHandle(process);
}

TEST_F(ProcessControlTest, NoHandleForAProcessTheCallerMayNotSignal) {
  // A process of another user may not be signalled, so a handle to end it
  // would be a lie. A child gives up root and tries to open this process.
  if (::getuid() != 0) GTEST_SKIP() << "making a process of another user needs root";
  pid_t parent = ::getpid();
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The group goes first, because after setuid the child no longer has the right to change it.
    // Exit code 2 tells a failed setup from a handle wrongly given (1) and a refusal (0).
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    LinuxProcessServices services;
    HANDLE process = services.OpenProcess(PROCESS_TERMINATE, 0, static_cast<DWORD>(parent));
    ::_exit(process == nullptr ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A handle to query a process asks no right to signal it: what is read
// through it is checked as it is read. A child gives up root, opens this
// process to query it and checks its name: each step that fails gives its
// own exit code.
TEST_F(ProcessControlTest, AHandleToQueryAsksNoRightToSignal) {
  if (::getuid() != 0) GTEST_SKIP() << "making a process of another user needs root";
  char savedName[17] = {};
  ASSERT_EQ(::prctl(PR_GET_NAME, savedName), 0);
  ASSERT_EQ(::prctl(PR_SET_NAME, "kvqueried"), 0);
  pid_t parent = ::getpid();
  pid_t pid = ::fork();
  if (pid < 0) static_cast<void>(::prctl(PR_SET_NAME, savedName));
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    LinuxProcessServices services;
    HANDLE process =
        services.OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, 0, static_cast<DWORD>(parent));
    if (process == nullptr) ::_exit(3);
    if (!services.ProcessBearsName(process, "kvqueried")) ::_exit(4);
    if (services.ProcessBearsName(process, "kvnotitsname")) ::_exit(5);
    ::_exit(services.CloseHandle(process) ? 0 : 6);
  }
  int status = 0;
  const pid_t waited = ::waitpid(pid, &status, 0);
  static_cast<void>(::prctl(PR_SET_NAME, savedName));
  ASSERT_EQ(waited, pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(ProcessControlTest, ProcessCallsRefuseOtherHandles) {
  HANDLE snapshot = services_.CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(services_.TerminateProcess(snapshot, 0));
  EXPECT_FALSE(services_.ProcessStillRunning(snapshot));
  EXPECT_TRUE(services_.CloseHandle(snapshot));
  EXPECT_FALSE(services_.TerminateProcess(nullptr, 0));
  EXPECT_FALSE(services_.TerminateProcess(INVALID_HANDLE_VALUE, 0));
  EXPECT_FALSE(services_.ProcessStillRunning(nullptr));
}

TEST_F(ProcessControlTest, OwnProcessCanBeOpened) {
  HANDLE process = services_.OpenProcess(PROCESS_TERMINATE, 0, static_cast<DWORD>(::getpid()));
  ASSERT_NE(process, nullptr);
  EXPECT_TRUE(services_.ProcessStillRunning(process));
  EXPECT_TRUE(services_.CloseHandle(process));
}

}  // namespace
}  // namespace kelvaron::platform::posix
