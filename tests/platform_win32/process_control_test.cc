// Opening and ending real processes: a helper program of our own is started,
// found in a snapshot, opened for termination and ended.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>

#include "platform/ansi_text.h"
#include "platform/services.h"
#include "tests/platform_win32/sleeper_process.h"
#include "tests/support_win32/snapshot_records.h"
#include "tests/support_win32/windows_handle.h"

namespace kelvaron::platform {
namespace {

using testing::ListProcesses;
using testing::SleeperProcess;
using testing::WindowsHandle;

// Generous: only a safeguard against a test that would hang.
constexpr ::DWORD kEndWaitMilliseconds = 30000;
constexpr UINT kExitCode = 77;

class ProcessControlTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sleeper_.Started()) << ::GetLastError(); }
  SleeperProcess sleeper_;
  ProcessServices& processes_ = *SystemServices().processes;
};

TEST_F(ProcessControlTest, SnapshotListsTheChildUnderItsNameWithUsAsParent) {
  int found = 0;
  for (const PROCESSENTRY32& entry : ListProcesses()) {
    if (entry.th32ProcessID != sleeper_.Id()) continue;
    ++found;
    EXPECT_EQ(lstrcmpiA(entry.szExeFile, "kelvaron_sleeper.exe"), 0) << entry.szExeFile;
    EXPECT_EQ(entry.th32ParentProcessID, ::GetCurrentProcessId());
  }
  EXPECT_EQ(found, 1);
}

TEST_F(ProcessControlTest, EndsAProcessOpenedForTerminationOnly) {
  WindowsHandle watcher(
      ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, sleeper_.Id()));
  ASSERT_NE(watcher.Get(), nullptr);
  ASSERT_EQ(::WaitForSingleObject(watcher.Get(), 0), static_cast<::DWORD>(WAIT_TIMEOUT));

  HANDLE const opened = processes_.OpenProcess(PROCESS_TERMINATE, FALSE, sleeper_.Id());
  ASSERT_NE(opened, nullptr) << ::GetLastError();
  EXPECT_TRUE(processes_.ProcessStillRunning(opened));
  EXPECT_TRUE(processes_.TerminateProcess(opened, kExitCode)) << ::GetLastError();
  EXPECT_TRUE(processes_.CloseHandle(opened));

  ASSERT_EQ(::WaitForSingleObject(watcher.Get(), kEndWaitMilliseconds),
            static_cast<::DWORD>(WAIT_OBJECT_0));
  ::DWORD exitCode = 0;
  ASSERT_TRUE(::GetExitCodeProcess(watcher.Get(), &exitCode));
  EXPECT_EQ(exitCode, kExitCode);
}

// A process that has ended stays, with its id, while any handle to it is
// open; it may even be opened again. Only its state tells that it has ended.
TEST_F(ProcessControlTest, TellsAProcessThatHasEndedWhileAHandleKeepsIt) {
  WindowsHandle watcher(::OpenProcess(SYNCHRONIZE, FALSE, sleeper_.Id()));
  ASSERT_NE(watcher.Get(), nullptr);
  HANDLE const opened = processes_.OpenProcess(PROCESS_TERMINATE, FALSE, sleeper_.Id());
  ASSERT_NE(opened, nullptr) << ::GetLastError();
  EXPECT_FALSE(processes_.ProcessHasEnded(opened, sleeper_.Id())) << "running";
  EXPECT_TRUE(processes_.TerminateProcess(opened, kExitCode)) << ::GetLastError();
  ASSERT_EQ(::WaitForSingleObject(watcher.Get(), kEndWaitMilliseconds),
            static_cast<::DWORD>(WAIT_OBJECT_0));
  EXPECT_TRUE(processes_.ProcessHasEnded(opened, sleeper_.Id())) << "ended, still held";
  EXPECT_TRUE(processes_.CloseHandle(opened));
}

// An id under 2^30 that is a multiple of 4, as Windows gives them, and that
// no process in a snapshot has.
DWORD UnusedProcessId() {
  std::set<DWORD> used;
  for (const PROCESSENTRY32& entry : ListProcesses()) used.insert(entry.th32ProcessID);
  DWORD id = (DWORD{1} << 30) - 4;
  while (used.count(id) != 0) id -= 4;
  return id;
}

TEST(ProcessControl, GivesNoHandleForAnIdOfNoProcess) {
  ProcessServices& processes = *SystemServices().processes;
  for (DWORD id : {DWORD{0}, UnusedProcessId()}) {
    HANDLE const opened = processes.OpenProcess(PROCESS_TERMINATE, FALSE, id);
    EXPECT_EQ(opened, nullptr) << id;
    if (opened != nullptr) static_cast<void>(processes.CloseHandle(opened));
  }
}

}  // namespace
}  // namespace kelvaron::platform
