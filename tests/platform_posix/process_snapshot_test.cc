/*
 * Tests the walk over running processes at three levels: ids parsed and listed from /proc,
 * ProcessList, which reads names as it goes, and the snapshot calls of LinuxProcessServices. A
 * snapshot is created first; Process32First then delivers an entry and Process32Next the following
 * ones until a call returns false, and CloseHandle ends its use. The caller sets dwSize before the
 * walk. Since processes come and go meanwhile, the tests look for ones they can count on, such as
 * the test itself or its child.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

#include "platform/constants.h"
#include "platform/posix/process/linux_process_services.h"
#include "platform/posix/process/proc_files.h"
#include "platform/posix/process/process_ids.h"
#include "platform/posix/process/process_list.h"
#include "snapshot_helpers.h"
#include "tests/support_posix/child_process.h"

namespace kelvaron::platform::posix {
namespace {

using test_support::ChildProcess;
using test_support::ListedProcess;
using test_support::ListProcesses;

TEST(ProcessIdsTest, EntryNames) {
  // 0 stands for "not a process". Signs, letters and values past 32 bits give 0, so 4294967295 is
  // the last one accepted and 4294967296 does not wrap; leading zeros are allowed, and "00012" is
  // 12.
  const struct {
    std::string_view name;
    DWORD id;
  } cases[] = {{"1", 1},          {"4242", 4242},    {"4294967295", 0xFFFFFFFF},
               {"4294967296", 0}, {"self", 0},       {"12a", 0},
               {"", 0},           {"+12", 0},        {"00012", 12},
               {"-1", 0},         {"99999999999", 0}};
  for (const auto& sample : cases) EXPECT_EQ(ProcessIdOfEntryName(sample.name), sample.id);
}

TEST(ProcessIdsTest, ListsAllProcessesAscending) {
  UniqueFd proc(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_TRUE(proc);
  std::vector<DWORD> ids;
  ASSERT_TRUE(ListProcessIds(proc.Get(), ids));
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
  EXPECT_NE(std::find(ids.begin(), ids.end(), static_cast<DWORD>(::getpid())), ids.end());
  EXPECT_NE(std::find(ids.begin(), ids.end(), 1u), ids.end());
}

TEST(ProcessIdsTest, FailsOnWhatIsNoDirectory) {
  std::vector<DWORD> ids;
  EXPECT_FALSE(ListProcessIds(-1, ids));
  EXPECT_TRUE(ids.empty());
}

TEST(ProcessSnapshotTest, ListsEveryProcessAscendingWithTheCaller) {
  LinuxProcessServices services;
  std::vector<ListedProcess> listed = ListProcesses(services);
  ASSERT_FALSE(listed.empty());
  // Sortedness alone would let equal ids pass, so the adjacent search below rules out duplicates;
  // together they make the ids strictly ascending.
  EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end(),
                             [](const auto& a, const auto& b) { return a.id < b.id; }));
  EXPECT_TRUE(std::adjacent_find(listed.begin(), listed.end(), [](const auto& a, const auto& b) {
                return a.id == b.id;
              }) == listed.end());
  auto self = std::find_if(listed.begin(), listed.end(), [](const ListedProcess& process) {
    return process.id == static_cast<DWORD>(::getpid());
  });
  ASSERT_NE(self, listed.end());
  EXPECT_FALSE(self->name.empty());
}

TEST(ProcessSnapshotTest, ThreadsAreNotListed) {
  LinuxProcessServices services;
  std::promise<pid_t> threadId;
  std::promise<void> done;
  // The thread is held alive until the listing is done; otherwise its id could be missing for the
  // wrong reason.
  std::thread thread([&] {
    threadId.set_value(::gettid());
    done.get_future().wait();
  });
  pid_t tid = threadId.get_future().get();
  std::vector<ListedProcess> listed = ListProcesses(services);
  done.set_value();
  thread.join();
  EXPECT_TRUE(std::none_of(listed.begin(), listed.end(), [&](const ListedProcess& process) {
    return process.id == static_cast<DWORD>(tid);
  }));
}

TEST(ProcessSnapshotTest, AProcessGoneBeforeItsEntryIsPassedOver) {
  // Names are read as the walk reaches them, so one that ended after the
  // snapshot was taken is not delivered.
  LinuxProcessServices services;
  ChildProcess child = ChildProcess::Idle("kvvanishing");
  ASSERT_GT(child.Pid(), 0);
  auto id = static_cast<DWORD>(child.Pid());
  HANDLE snapshot = services.CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
  // Killing comes after the snapshot, so the child was still running when it was taken. The child
  // is reaped as well, because a zombie keeps its folder in /proc and its name could still be
  // read.
  child.KillAndReap();
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  // Without this check, a walk that delivers nothing would pass the test.
  bool sawSelf = false;
  for (BOOL more = services.Process32First(snapshot, &entry); more;
       more = services.Process32Next(snapshot, &entry)) {
    EXPECT_NE(entry.th32ProcessID, id);
    sawSelf = sawSelf || entry.th32ProcessID == static_cast<DWORD>(::getpid());
  }
  EXPECT_TRUE(sawSelf);
  EXPECT_TRUE(services.CloseHandle(snapshot));
}

TEST(ProcessSnapshotTest, WalkPassesOverIdsWithNoProcess) {
  std::shared_ptr<ProcFiles> files = ProcFiles::Open();
  ASSERT_NE(files, nullptr);
  auto self = static_cast<DWORD>(::getpid());
  // Ids with no process stand before and after the real one, so First and Next both have to skip.
  // They lie far above 4194304, the limit for ids on Linux.
  ProcessList list(files, {0x7FFFFFF0u, self, 0x7FFFFFF1u, 0x7FFFFFF2u});
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  ASSERT_TRUE(list.First(entry));
  EXPECT_EQ(entry.th32ProcessID, self);
  // Next keeps returning false at the end rather than starting over; only First does that.
  EXPECT_FALSE(list.Next(entry));
  EXPECT_FALSE(list.Next(entry));
  ASSERT_TRUE(list.First(entry));
  EXPECT_EQ(entry.th32ProcessID, self);
}

TEST(ProcessSnapshotTest, FirstStartsTheWalkAgain) {
  LinuxProcessServices services;
  HANDLE snapshot = services.CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  ASSERT_TRUE(services.Process32First(snapshot, &entry));
  DWORD first = entry.th32ProcessID;
  ASSERT_TRUE(services.Process32Next(snapshot, &entry));
  // Needs a second process with a readable name and relies on the ascending order. It shows that
  // the walk has moved on, without which the return to the first id below would prove nothing.
  EXPECT_GT(entry.th32ProcessID, first);
  ASSERT_TRUE(services.Process32First(snapshot, &entry));
  EXPECT_EQ(entry.th32ProcessID, first);
  EXPECT_TRUE(services.CloseHandle(snapshot));
}

TEST(ProcessSnapshotTest, RefusesARecordTooSmallOrMissing) {
  LinuxProcessServices services;
  HANDLE snapshot = services.CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
  PROCESSENTRY32 entry{};
  // One byte short is already too small. The refusals leave the snapshot usable, as the last walk
  // call with the right size shows.
  entry.dwSize = sizeof entry - 1;
  EXPECT_FALSE(services.Process32First(snapshot, &entry));
  EXPECT_FALSE(services.Process32Next(snapshot, &entry));
  EXPECT_FALSE(services.Process32First(snapshot, nullptr));
  entry.dwSize = sizeof entry;
  EXPECT_TRUE(services.Process32First(snapshot, &entry));
  EXPECT_TRUE(services.CloseHandle(snapshot));
}

TEST(ProcessSnapshotTest, OnlyASnapshotWithProcessesWalksThem) {
  LinuxProcessServices services;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  // An open handle is not enough: this one is a snapshot taken without processes, and the one
  // further down stands for a process.
  HANDLE heapsOnly = services.CreateToolhelp32Snapshot(TH32CS_SNAPHEAPLIST, 0);
  ASSERT_NE(heapsOnly, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(services.Process32First(heapsOnly, &entry));
  EXPECT_TRUE(services.CloseHandle(heapsOnly));
  EXPECT_FALSE(services.Process32First(INVALID_HANDLE_VALUE, &entry));
  EXPECT_FALSE(services.Process32First(nullptr, &entry));
  HANDLE process = services.OpenProcess(PROCESS_TERMINATE, 0, static_cast<DWORD>(::getpid()));
  ASSERT_NE(process, nullptr);
  EXPECT_FALSE(services.Process32First(process, &entry));
  EXPECT_TRUE(services.CloseHandle(process));
}

TEST(ProcessSnapshotTest, EntriesHoldNamesAndIdsOnly) {
  LinuxProcessServices services;
  HANDLE snapshot = services.CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
  PROCESSENTRY32 entry;
  // Filled with 0xAB, so that a field which Process32First does not write cannot pass for zero.
  std::memset(&entry, 0xAB, sizeof entry);
  entry.dwSize = sizeof entry;
  ASSERT_TRUE(services.Process32First(snapshot, &entry));
  EXPECT_EQ(entry.dwSize, sizeof entry);
  EXPECT_EQ(entry.cntUsage, 0u);
  EXPECT_EQ(entry.th32DefaultHeapID, 0u);
  EXPECT_EQ(entry.th32ModuleID, 0u);
  EXPECT_EQ(entry.dwFlags, 0u);
  EXPECT_LT(std::strlen(entry.szExeFile), sizeof entry.szExeFile);
  EXPECT_TRUE(services.CloseHandle(snapshot));
}

}  // namespace
}  // namespace kelvaron::platform::posix
