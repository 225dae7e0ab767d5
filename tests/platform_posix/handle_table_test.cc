#include "platform/posix/process/handle_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "platform/constants.h"
#include "platform/posix/process/linux_process_services.h"
#include "platform/posix/process/process_handle.h"
#include "platform/posix/process/toolhelp_snapshot.h"

namespace kelvaron::platform::posix {
namespace {

// An object whose end the test can see.
class Watched final : public KernelObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::kProcess;
  // Keeps a reference to the flag, so the flag must outlive the object.
  explicit Watched(bool& destroyed) : KernelObject(kKind), destroyed_(destroyed) {}
  ~Watched() override { destroyed_ = true; }

 private:
  bool& destroyed_;
};

TEST(HandleTableTest, HandlesAreDistinctAndNeverTheFailureValues) {
  HandleTable table;
  std::set<HANDLE> seen;
  bool destroyed = false;
  for (int i = 0; i < 1000; ++i) {
    HANDLE handle = table.Insert(std::make_shared<Watched>(destroyed));
    EXPECT_NE(handle, nullptr);
    EXPECT_NE(handle, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(seen.insert(handle).second);
  }
  EXPECT_EQ(table.Size(), 1000u);
  // All must be closed before the test returns: the flag is declared after the table and ends
  // first, so an object left in the table would write to a dead variable.
  for (HANDLE handle : seen) EXPECT_TRUE(table.Close(handle));
  EXPECT_EQ(table.Size(), 0u);
}

TEST(HandleTableTest, CloseDestroysTheObjectOnceAndOnlyOnce) {
  HandleTable table;
  bool destroyed = false;
  HANDLE handle = table.Insert(std::make_shared<Watched>(destroyed));
  EXPECT_FALSE(destroyed);
  EXPECT_TRUE(table.Close(handle));
  // The table held the last reference, so closing destroys the object at once.
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(table.Close(handle));
  EXPECT_EQ(table.Find<Watched>(handle), nullptr);
}

TEST(HandleTableTest, AnObjectInUseOutlivesItsHandle) {
  HandleTable table;
  bool destroyed = false;
  HANDLE handle = table.Insert(std::make_shared<Watched>(destroyed));
  // Find shares ownership, which keeps the object alive after its handle is gone, until this
  // pointer is reset.
  std::shared_ptr<Watched> inUse = table.Find<Watched>(handle);
  ASSERT_NE(inUse, nullptr);
  EXPECT_TRUE(table.Close(handle));
  EXPECT_FALSE(destroyed);
  inUse.reset();
  EXPECT_TRUE(destroyed);
}

TEST(HandleTableTest, FindChecksTheKind) {
  HandleTable table;
  HANDLE snapshot = table.Insert(std::make_shared<ToolhelpSnapshot>(nullptr, nullptr));
  EXPECT_NE(table.Find<ToolhelpSnapshot>(snapshot), nullptr);
  // A live handle of another kind gives null, just as an unknown handle does.
  EXPECT_EQ(table.Find<ProcessHandle>(snapshot), nullptr);
  EXPECT_EQ(table.Find<ToolhelpSnapshot>(nullptr), nullptr);
  EXPECT_TRUE(table.Close(snapshot));
}

// An object that counts its ends in a counter shared by many.
class Counted final : public KernelObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::kProcess;
  explicit Counted(std::atomic<int>& ends) : KernelObject(kKind), ends_(ends) {}
  ~Counted() override { ++ends_; }

 private:
  std::atomic<int>& ends_;
};

// Threads insert, find and close at once, each also closing handles that
// another thread inserted and may be using: every handle stays distinct,
// every object ends once, and what is left open is exactly what was kept.
// Run under ThreadSanitizer (make test-tsan) it also sees the table's lock.
TEST(HandleTableTest, StaysConsistentUnderThreadsInsertingFindingAndClosing) {
  HandleTable table;
  constexpr int kThreads = 6;
  constexpr int kRounds = 1500;
  std::atomic<int> ends{0};
  std::vector<std::vector<HANDLE>> kept(kThreads);
  // Each thread's handles for its neighbour to close, one slot a round.
  std::vector<std::vector<std::atomic<HANDLE>>> passed(kThreads);
  for (auto& slots : passed) slots = std::vector<std::atomic<HANDLE>>(kRounds);
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        HANDLE handle = table.Insert(std::make_shared<Counted>(ends));
        std::shared_ptr<Counted> found = table.Find<Counted>(handle);
        if (found == nullptr || table.Find<ToolhelpSnapshot>(handle) != nullptr) ++failures;
        if (i % 3 == 0) {
          kept[t].push_back(handle);
        } else if (i % 3 == 1) {
          passed[t][i].store(handle, std::memory_order_release);
        } else if (!table.Close(handle)) {
          ++failures;
        }
        // The neighbour's handle of an earlier round, if it has been passed.
        auto& theirs = passed[(t + 1) % kThreads];
        for (int j = i; j >= 0 && j > i - 3; --j) {
          HANDLE other = theirs[j].exchange(nullptr, std::memory_order_acq_rel);
          if (other != nullptr && !table.Close(other)) ++failures;
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  // What no neighbour reached in time is closed now.
  for (auto& slots : passed) {
    for (auto& slot : slots) {
      HANDLE left = slot.exchange(nullptr);
      if (left != nullptr) {
        EXPECT_TRUE(table.Close(left));
      }
    }
  }
  std::set<HANDLE> distinct;
  for (const auto& handles : kept) {
    for (HANDLE handle : handles) {
      EXPECT_TRUE(distinct.insert(handle).second);
      EXPECT_NE(table.Find<Counted>(handle), nullptr);
    }
  }
  constexpr int kKept = kThreads * ((kRounds + 2) / 3);
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kKept));
  EXPECT_EQ(table.Size(), distinct.size());
  EXPECT_EQ(ends.load(), kThreads * kRounds - kKept);
  for (HANDLE handle : distinct) EXPECT_TRUE(table.Close(handle));
  EXPECT_EQ(ends.load(), kThreads * kRounds);
}

TEST(CloseHandleTest, FalseForWhatNamesNothing) {
  LinuxProcessServices services;
  EXPECT_FALSE(services.CloseHandle(nullptr));
  EXPECT_FALSE(services.CloseHandle(INVALID_HANDLE_VALUE));
  EXPECT_FALSE(services.CloseHandle(reinterpret_cast<HANDLE>(0x12345678)));
  HANDLE snapshot = services.CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(services.CloseHandle(snapshot));
  EXPECT_FALSE(services.CloseHandle(snapshot));
  // The refused closes must leave the count alone, and the one real handle is gone.
  EXPECT_EQ(services.OpenHandles(), 0u);
}

}  // namespace
}  // namespace kelvaron::platform::posix
