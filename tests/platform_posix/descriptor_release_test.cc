// Every descriptor that the process services open is closed again, however
// a walk ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/constants.h"
#include "platform/posix/process/linux_process_services.h"
#include "snapshot_helpers.h"
#include "tests/support_posix/child_process.h"

namespace kelvaron::platform::posix {
namespace {

using test_support::ChildProcess;
using test_support::OpenDescriptorCount;

// Opens handles of each kind and leaves the walks at different points, then closes them all. The
// victim is terminated on the way, so each call needs a fresh one.
void WalkEverything(LinuxProcessServices& services, DWORD victim) {
  PROCESSENTRY32 process{};
  process.dwSize = sizeof process;
  // A walk to the end, one that stops at once, and one never started.
  HANDLE full = services.CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  for (BOOL more = services.Process32First(full, &process); more;
       more = services.Process32Next(full, &process)) {
  }
  HANDLE partial = services.CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  services.Process32First(partial, &process);
  HANDLE unused = services.CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | TH32CS_SNAPHEAPLIST, 0);

  HANDLE heaps = services.CreateToolhelp32Snapshot(TH32CS_SNAPHEAPLIST, 0);
  HEAPLIST32 list{};
  list.dwSize = sizeof list;
  for (BOOL more = services.Heap32ListFirst(heaps, &list); more;
       more = services.Heap32ListNext(heaps, &list)) {
    HEAPENTRY32 block{};
    block.dwSize = sizeof block;
    // The block walk starts from the process and heap ids, not from the snapshot, so it yields no
    // handle that could be closed here.
    for (BOOL next = services.Heap32First(&block, list.th32ProcessID, list.th32HeapID); next;
         next = services.Heap32Next(&block)) {
    }
  }
  HANDLE self = services.OpenProcess(PROCESS_TERMINATE, 0, static_cast<DWORD>(::getpid()));
  HANDLE victimHandle = services.OpenProcess(PROCESS_TERMINATE, 0, victim);
  // Ending the process does not release its handle, which is still closed below with the others.
  services.TerminateProcess(victimHandle, 0);
  // The id lies above the highest that Linux gives out, so there is no process to open. The result
  // is dropped; anything left open would show in the caller's final counts.
  services.OpenProcess(PROCESS_TERMINATE, 0, 0x7FFFFFF0u);
  for (HANDLE handle : {full, partial, unused, heaps, self, victimHandle}) {
    EXPECT_TRUE(services.CloseHandle(handle));
  }
}

TEST(DescriptorReleaseTest, SnapshotsAndProcessHandlesCloseTheirDescriptors) {
  LinuxProcessServices services;
  // Taken before the first child starts; a count above zero shows that counting works.
  int before = OpenDescriptorCount();
  ASSERT_GT(before, 0);
  // Each victim goes out of scope with its round, before the final count. Over five rounds a leak
  // in the walk adds up.
  for (int round = 0; round < 5; ++round) {
    ChildProcess victim = ChildProcess::Idle("kvfdvictim");
    ASSERT_GT(victim.Pid(), 0);
    WalkEverything(services, static_cast<DWORD>(victim.Pid()));
  }
  EXPECT_EQ(OpenDescriptorCount(), before);
  EXPECT_EQ(services.OpenHandles(), 0u);
}

}  // namespace
}  // namespace kelvaron::platform::posix
