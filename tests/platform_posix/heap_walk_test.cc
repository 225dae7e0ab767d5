#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/constants.h"
#include "platform/posix/process/linux_process_services.h"
#include "tests/support_posix/child_process.h"
#include "tests/support_posix/descriptor_limit.h"

namespace kelvaron::platform::posix {
namespace {

using test_support::ChildProcess;

struct WalkedBlock {
  ULONG_PTR address;
  SIZE_T size;
  DWORD flags;
};

// The blocks of one heap, walked from Heap32First to the end.
std::vector<WalkedBlock> WalkBlocks(ProcessServices& services, DWORD id, ULONG_PTR heap) {
  std::vector<WalkedBlock> blocks;
  HEAPENTRY32 entry{};
  // The size must be set before the first call, as records with too small a size are refused.
  entry.dwSize = sizeof entry;
  for (BOOL more = services.Heap32First(&entry, id, heap); more;
       more = services.Heap32Next(&entry)) {
    EXPECT_EQ(entry.th32ProcessID, id);
    EXPECT_EQ(entry.th32HeapID, heap);
    blocks.push_back({entry.dwAddress, entry.dwBlockSize, entry.dwFlags});
  }
  return blocks;
}

// Sums over all heaps of a process. The total counts free blocks too, so used can never exceed it.
struct HeapTotals {
  std::size_t heaps = 0;
  SIZE_T used = 0;
  SIZE_T total = 0;
};

// Walks the heap list of a snapshot of process id and every heap in it.
HeapTotals WalkHeaps(ProcessServices& services, DWORD id) {
  HeapTotals totals;
  HANDLE snapshot = services.CreateToolhelp32Snapshot(TH32CS_SNAPHEAPLIST, id);
  // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
  // void.
  EXPECT_NE(snapshot, INVALID_HANDLE_VALUE);
  HEAPLIST32 list{};
  list.dwSize = sizeof list;
  for (BOOL more = services.Heap32ListFirst(snapshot, &list); more;
       more = services.Heap32ListNext(snapshot, &list)) {
    ++totals.heaps;
    // Id 0 asks for the calling process, but the entries must carry its real id.
    EXPECT_EQ(list.th32ProcessID, id != 0 ? id : static_cast<DWORD>(::getpid()));
    // The snapshot is still open here, so the list and the blocks come from the same reading of
    // the map.
    for (const WalkedBlock& block : WalkBlocks(services, list.th32ProcessID, list.th32HeapID)) {
      if (block.flags == LF32_FIXED) totals.used += block.size;
      totals.total += block.size;
    }
  }
  EXPECT_TRUE(services.CloseHandle(snapshot));
  return totals;
}

// Anonymous memory of kPages pages of which kTouched are written, between two
// inaccessible pages so that the kernel cannot merge it with a neighbour.
class OwnHeap {
 public:
  static constexpr std::size_t kPages = 16;
  static constexpr std::size_t kTouched = 3;

  OwnHeap() : page_(static_cast<std::size_t>(::sysconf(_SC_PAGESIZE))) {
    // Reserves 18 pages without access and then opens only the 16 in the middle, which leaves a
    // guard page at each end.
    void* area =
        ::mmap(nullptr, (kPages + 2) * page_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) return;
    area_ = static_cast<char*>(area);
    // On failure here area_ is already set, so the destructor still unmaps it, while Ready() stays
    // false.
    if (::mprotect(Start(), kPages * page_, PROT_READ | PROT_WRITE) != 0) return;
    // One written byte per page is enough, since the kernel supplies memory by whole pages.
    for (std::size_t i = 0; i < kTouched; ++i) Start()[i * page_] = 1;
    ready_ = true;
  }
  ~OwnHeap() {
    if (area_ != nullptr) ::munmap(area_, (kPages + 2) * page_);
  }
  // A constructor has no result to return, so tests must ask this before they use the memory.
  bool Ready() const { return ready_; }
  char* Start() const { return area_ + page_; }
  // A heap is known by the address it starts at, here the first page after the guard.
  ULONG_PTR Id() const { return reinterpret_cast<ULONG_PTR>(Start()); }
  std::size_t Page() const { return page_; }

 private:
  std::size_t page_;
  char* area_ = nullptr;
  bool ready_ = false;
};

class HeapWalkTest : public ::testing::Test {
 protected:
  LinuxProcessServices services_;
};

TEST_F(HeapWalkTest, OwnHeapsHaveUsedBytesWithinTheirSize) {
  HeapTotals totals = WalkHeaps(services_, 0);
  EXPECT_GT(totals.heaps, 0u);
  EXPECT_GT(totals.used, 0u);
  EXPECT_LE(totals.used, totals.total);
  HeapTotals byId = WalkHeaps(services_, static_cast<DWORD>(::getpid()));
  EXPECT_GT(byId.heaps, 0u);
}

TEST_F(HeapWalkTest, AMappingIsOneHeapOfTouchedAndFreeBlocks) {
  OwnHeap heap;
  ASSERT_TRUE(heap.Ready());
  HANDLE snapshot = services_.CreateToolhelp32Snapshot(TH32CS_SNAPHEAPLIST, 0);
  ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
  HEAPLIST32 list{};
  list.dwSize = sizeof list;
  bool listed = false;
  for (BOOL more = services_.Heap32ListFirst(snapshot, &list); more;
       more = services_.Heap32ListNext(snapshot, &list)) {
    // Goes on to the end of the list after a match, so the whole list is walked.
    listed = listed || list.th32HeapID == heap.Id();
  }
  EXPECT_TRUE(listed);
  auto self = static_cast<DWORD>(::getpid());
  std::vector<WalkedBlock> blocks = WalkBlocks(services_, self, heap.Id());
  ASSERT_EQ(blocks.size(), 2u);
  // With pages of 4096 bytes, 3 pages make a used block of 12288 and the other 13 a free block of
  // 53248.
  const SIZE_T used = OwnHeap::kTouched * heap.Page();
  EXPECT_EQ(blocks[0].address, heap.Id());
  EXPECT_EQ(blocks[0].size, used);
  EXPECT_EQ(blocks[0].flags, LF32_FIXED);
  EXPECT_EQ(blocks[1].address, heap.Id() + used);
  EXPECT_EQ(blocks[1].size, OwnHeap::kPages * heap.Page() - used);
  EXPECT_EQ(blocks[1].flags, LF32_FREE);
  EXPECT_TRUE(services_.CloseHandle(snapshot));

  // With no snapshot of the process left, the walk reads its map afresh.
  std::vector<WalkedBlock> again = WalkBlocks(services_, self, heap.Id());
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[0].size, used);
}

TEST_F(HeapWalkTest, TheWalkUsesTheHeapsTheSnapshotRead) {
  // Pages touched after the snapshot read the map do not show in its walk.
  OwnHeap heap;
  ASSERT_TRUE(heap.Ready());
  HANDLE snapshot = services_.CreateToolhelp32Snapshot(TH32CS_SNAPHEAPLIST, 0);
  ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
  HEAPLIST32 list{};
  list.dwSize = sizeof list;
  // Must come before the write below, so that the snapshot has read the map by then.
  ASSERT_TRUE(services_.Heap32ListFirst(snapshot, &list));
  // Touches the fourth page, the first one that was still free.
  heap.Start()[OwnHeap::kTouched * heap.Page()] = 1;
  auto self = static_cast<DWORD>(::getpid());
  std::vector<WalkedBlock> blocks = WalkBlocks(services_, self, heap.Id());
  ASSERT_FALSE(blocks.empty());
  EXPECT_EQ(blocks[0].size, OwnHeap::kTouched * heap.Page());
  EXPECT_TRUE(services_.CloseHandle(snapshot));
  // With the snapshot closed the map is read again, and the used block grows from 3 to 4 pages.
  blocks = WalkBlocks(services_, self, heap.Id());
  ASSERT_FALSE(blocks.empty());
  EXPECT_EQ(blocks[0].size, (OwnHeap::kTouched + 1) * heap.Page());
}

TEST_F(HeapWalkTest, AChildProcessHasHeaps) {
  ChildProcess child = ChildProcess::Idle("kvheaps");
  ASSERT_GT(child.Pid(), 0);
  HeapTotals totals = WalkHeaps(services_, static_cast<DWORD>(child.Pid()));
  EXPECT_GT(totals.heaps, 0u);
  EXPECT_LE(totals.used, totals.total);
}

// The id is above the highest that Linux gives out. Taking the snapshot still succeeds, and only
// the walks find nothing.
TEST_F(HeapWalkTest, NoHeapsForAProcessThatIsNotThere) {
  HANDLE snapshot = services_.CreateToolhelp32Snapshot(TH32CS_SNAPHEAPLIST, 0x7FFFFFF0u);
  ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
  HEAPLIST32 list{};
  list.dwSize = sizeof list;
  EXPECT_FALSE(services_.Heap32ListFirst(snapshot, &list));
  EXPECT_FALSE(services_.Heap32ListNext(snapshot, &list));
  EXPECT_TRUE(services_.CloseHandle(snapshot));
  HEAPENTRY32 entry{};
  entry.dwSize = sizeof entry;
  EXPECT_FALSE(services_.Heap32First(&entry, 0x7FFFFFF0u, 0x1000));
}

// How a heap list that could not be read failed, read in a child of its own
// so that a lowered descriptor limit stays there: 0 when the error is called
// this process's own shortage, 1 when it is called the process's, 2 when a
// heap was delivered, 3 when the limit could not be lowered.
int HeapListFailure(DWORD id, bool descriptorsLeft) {
  pid_t reader = ::fork();
  if (reader < 0) return -1;
  if (reader == 0) {
    LinuxProcessServices services;
    HANDLE snapshot = services.CreateToolhelp32Snapshot(TH32CS_SNAPHEAPLIST, id);
    if (!descriptorsLeft && !test_support::LimitDescriptorsToThoseOpen()) ::_exit(3);
    HEAPLIST32 list{};
    list.dwSize = sizeof list;
    if (services.Heap32ListFirst(snapshot, &list)) ::_exit(2);
    ::_exit(services.IsOwnShortage(services.GetLastError()) ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(reader, &status, 0) != reader || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST_F(HeapWalkTest, OnlyNoDescriptorForOurOwnReadIsCalledOurShortage) {
  ChildProcess gone = ChildProcess::Idle("kvgoneheaps");
  ASSERT_GT(gone.Pid(), 0);
  const auto goneId = static_cast<DWORD>(gone.Pid());
  gone.KillAndReap();
  ChildProcess zombie = ChildProcess::Idle("kvzombieheaps");
  ASSERT_GT(zombie.Pid(), 0);
  ASSERT_TRUE(zombie.KillLeavingZombie());
  ChildProcess running = ChildProcess::Idle("kvrunheaps");
  ASSERT_GT(running.Pid(), 0);
  const struct {
    const char* what;
    DWORD id;
    bool descriptorsLeft;
    int failure;
  } cases[] = {
      {"no descriptor for our read", static_cast<DWORD>(running.Pid()), false, 0},
      {"the process has gone", goneId, true, 1},
      {"the process is a zombie", static_cast<DWORD>(zombie.Pid()), true, 1},
      {"the process runs", static_cast<DWORD>(running.Pid()), true, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HeapListFailure(c.id, c.descriptorsLeft), c.failure) << c.what;
  }
}

// A kernel thread has no user memory of its own and so no mappings to list.
TEST_F(HeapWalkTest, NoHeapsForAKernelThread) {
  char comm[32] = {};
  FILE* file = std::fopen("/proc/2/comm", "r");
  if (file != nullptr) {
    static_cast<void>(std::fgets(comm, sizeof comm, file));
    std::fclose(file);
  }
  // In a container process 2 may be missing or an ordinary program. If the file can't be read,
  // comm stays empty and the test is skipped as well.
  if (std::strcmp(comm, "kthreadd\n") != 0) GTEST_SKIP() << "no kthreadd seen as process 2";
  HANDLE snapshot = services_.CreateToolhelp32Snapshot(TH32CS_SNAPHEAPLIST, 2);
  ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
  HEAPLIST32 list{};
  list.dwSize = sizeof list;
  EXPECT_FALSE(services_.Heap32ListFirst(snapshot, &list));
  EXPECT_TRUE(services_.CloseHandle(snapshot));
}

TEST_F(HeapWalkTest, AnUnknownHeapHasNoBlocks) {
  HEAPENTRY32 entry{};
  entry.dwSize = sizeof entry;
  // Neither address is the start of a heap in this process.
  EXPECT_FALSE(services_.Heap32First(&entry, 0, 0x10));
  EXPECT_FALSE(services_.Heap32First(&entry, 0, 0));
}

TEST_F(HeapWalkTest, RefusesRecordsTooSmall) {
  OwnHeap heap;
  ASSERT_TRUE(heap.Ready());
  HANDLE snapshot = services_.CreateToolhelp32Snapshot(TH32CS_SNAPHEAPLIST, 0);
  ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
  HEAPLIST32 list{};
  list.dwSize = sizeof list - 1;
  EXPECT_FALSE(services_.Heap32ListFirst(snapshot, &list));
  EXPECT_FALSE(services_.Heap32ListFirst(snapshot, nullptr));
  list.dwSize = sizeof list;
  // The refusals above must not have harmed the snapshot, which can still be walked.
  EXPECT_TRUE(services_.Heap32ListFirst(snapshot, &list));
  list.dwSize = 0;
  EXPECT_FALSE(services_.Heap32ListNext(snapshot, &list));

  HEAPENTRY32 entry{};
  entry.dwSize = sizeof entry - 1;
  EXPECT_FALSE(services_.Heap32First(&entry, 0, heap.Id()));
  EXPECT_FALSE(services_.Heap32First(nullptr, 0, heap.Id()));
  entry.dwSize = sizeof entry;
  // This heap has a second block, so the next call would succeed but for the size set to 0.
  ASSERT_TRUE(services_.Heap32First(&entry, 0, heap.Id()));
  entry.dwSize = 0;
  EXPECT_FALSE(services_.Heap32Next(&entry));
  EXPECT_FALSE(services_.Heap32Next(nullptr));
  EXPECT_TRUE(services_.CloseHandle(snapshot));
}

TEST_F(HeapWalkTest, OnlyASnapshotWithAHeapListWalksIt) {
  HEAPLIST32 list{};
  list.dwSize = sizeof list;
  HANDLE processesOnly = services_.CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(processesOnly, INVALID_HANDLE_VALUE);
  // The handle is valid, but its snapshot was taken without a heap list.
  EXPECT_FALSE(services_.Heap32ListFirst(processesOnly, &list));
  EXPECT_TRUE(services_.CloseHandle(processesOnly));
  EXPECT_FALSE(services_.Heap32ListFirst(INVALID_HANDLE_VALUE, &list));

  // One snapshot can hold both lists, and each is walked with its own calls.
  HANDLE both = services_.CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | TH32CS_SNAPHEAPLIST, 0);
  ASSERT_NE(both, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(services_.Heap32ListFirst(both, &list));
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  EXPECT_TRUE(services_.Process32First(both, &entry));
  EXPECT_TRUE(services_.CloseHandle(both));
}

}  // namespace
}  // namespace kelvaron::platform::posix
