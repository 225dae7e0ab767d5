/*
 * Checks that handles name shared objects correctly: distinct values, one successful close each,
 * and a lookup that respects the object's kind. The table tests insert objects that raise a flag
 * in their destructor, so that the moment of destruction can be seen. The last test goes through
 * LinuxProcessServices and counts what stays open.
 */
#include "platform/posix/process/handle_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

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
