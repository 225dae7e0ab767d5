// Heap figures of this process. Wine 8 refuses a snapshot of heaps alone
// (ERROR_CALL_NOT_IMPLEMENTED), its Heap32ListFirst finds no heap in a
// snapshot of processes and heaps, and its Heap32First aborts the process; so
// under Wine only a clean failure is seen, and the figures are not checked.
// On Windows the walk runs and its figures must agree.
#include <gtest/gtest.h>
#include <windows.h>
// The Toolhelp header needs the types that windows.h declares.
#include <tlhelp32.h>

#include <cstdint>

#include "platform/scoped_handles.h"
#include "platform/services.h"

namespace kelvaron::platform {
namespace {

// Bounds on the walk, so that a fault cannot make it endless.
constexpr int kMostHeaps = 4096;
constexpr int kMostBlocks = 1 << 20;

// Heaps of this process, walked with bounds; false when there are none.
bool WalkOwnHeaps(DWORD flags, std::uint64_t& used, std::uint64_t& total) {
  ProcessServices& processes = *SystemServices().processes;
  OwnedHandle snapshot(processes.CreateToolhelp32Snapshot(flags, ::GetCurrentProcessId()));
  HEAPLIST32 list{};
  list.dwSize = sizeof list;
  if (!processes.Heap32ListFirst(snapshot.Get(), &list)) {
    EXPECT_EQ(list.dwSize, sizeof list);
    const DWORD error = processes.GetLastError();
    EXPECT_FALSE(processes.IsOwnShortage(error)) << "error " << error;
    return false;
  }
  int heaps = 0;
  do {
    EXPECT_EQ(list.th32ProcessID, ::GetCurrentProcessId());
    HEAPENTRY32 block{};
    block.dwSize = sizeof block;
    int blocks = 0;
    for (BOOL more = processes.Heap32First(&block, list.th32ProcessID, list.th32HeapID);
         more && blocks < kMostBlocks; more = processes.Heap32Next(&block), ++blocks) {
      total += block.dwBlockSize;
      // Classed as the survey classes them: free only when the flags are
      // LF32_FREE itself.
      if (block.dwFlags != LF32_FREE) used += block.dwBlockSize;
    }
  } while (++heaps < kMostHeaps && processes.Heap32ListNext(snapshot.Get(), &list));
  return true;
}

TEST(HeapWalk, FindsNoHeapOrFiguresThatAgree) {
  int walked = 0;
  for (DWORD flags :
       {DWORD{TH32CS_SNAPHEAPLIST}, DWORD{TH32CS_SNAPHEAPLIST | TH32CS_SNAPPROCESS}}) {
    SCOPED_TRACE(flags);
    std::uint64_t used = 0;
    std::uint64_t total = 0;
    if (!WalkOwnHeaps(flags, used, total)) continue;
    ++walked;
    EXPECT_LE(used, total);
    EXPECT_GT(total, 0u);
  }
  if (walked == 0) {
    GTEST_SKIP() << "the platform gives no heaps of this process (as Wine does), so no "
                    "figures can be checked; only the clean failure was";
  }
}

// A heap snapshot copies the heap list of the process asked about, and fails
// for want of memory or commit when that list is too large: that tells of
// that process, which the survey lists with 0 and 0. Only a full handle table
// or quota is this process's own shortage, which would empty the list.
TEST(HeapWalk, OnlyAFullHandleTableOrQuotaIsOurOwnShortage) {
  ProcessServices& processes = *SystemServices().processes;
  const struct {
    DWORD error;
    bool own;
  } cases[] = {
      {ERROR_NOT_ENOUGH_MEMORY, false},  {ERROR_OUTOFMEMORY, false},
      {ERROR_COMMITMENT_LIMIT, false},   {ERROR_ACCESS_DENIED, false},
      {ERROR_INVALID_PARAMETER, false},  {ERROR_CALL_NOT_IMPLEMENTED, false},
      {ERROR_NO_SYSTEM_RESOURCES, true}, {ERROR_NOT_ENOUGH_QUOTA, true},
      {ERROR_TOO_MANY_OPEN_FILES, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(processes.IsOwnShortage(c.error) != FALSE, c.own) << "error " << c.error;
  }
}

}  // namespace
}  // namespace kelvaron::platform
