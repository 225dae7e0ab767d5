#include "platform/posix/process/proc_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/posix/process/linux_process_services.h"
#include "snapshot_helpers.h"
#include "tests/support_posix/child_process.h"

namespace kelvaron::platform::posix {
namespace {

using test_support::ChildProcess;
using test_support::NameOf;
using test_support::OpenDescriptorCount;

// Null when /proc cannot be opened, which the tests check before use.
std::shared_ptr<ProcFiles> FilesKeeping(std::size_t keepAtMost) {
  UniqueFd proc(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!proc) return nullptr;
  return std::make_shared<ProcFiles>(std::move(proc), keepAtMost);
}

// This process's name for the time of a test, put back afterwards.
class OwnNameChange {
 public:
  // The old name is saved before the new one is set, as the destructor puts it back.
  explicit OwnNameChange(const char* name) {
    ::prctl(PR_GET_NAME, saved_);
    ::prctl(PR_SET_NAME, name);
  }
  ~OwnNameChange() { ::prctl(PR_SET_NAME, saved_); }

 private:
  // The kernel writes at most 16 bytes with the NUL; the zeroed rest keeps the string closed.
  char saved_[17] = {};
};

TEST(ProcFilesTest, AKeptFileReadsTheNameAsItIsNow) {
  std::shared_ptr<ProcFiles> files = FilesKeeping(16);
  ASSERT_NE(files, nullptr);
  auto self = static_cast<DWORD>(::getpid());
  char name[MAX_PATH];
  {
    OwnNameChange change("kvbefore");
    ASSERT_EQ(files->ReadName(self, name), 0);
    EXPECT_STREQ(name, "kvbefore");
    EXPECT_EQ(files->KeptFiles(), 1u);
    ::prctl(PR_SET_NAME, "kvafter");
    // No second file is needed: the kept one is read again, so a name remembered as text would
    // fail here.
    ASSERT_EQ(files->ReadName(self, name), 0);
    EXPECT_STREQ(name, "kvafter");
  }
}

TEST(ProcFilesTest, AKeptFileOfAProcessThatIsGoneIsDropped) {
  std::shared_ptr<ProcFiles> files = FilesKeeping(16);
  ASSERT_NE(files, nullptr);
  ChildProcess child = ChildProcess::Idle("kvkept");
  ASSERT_GT(child.Pid(), 0);
  auto id = static_cast<DWORD>(child.Pid());
  char name[MAX_PATH];
  ASSERT_EQ(files->ReadName(id, name), 0);
  EXPECT_STREQ(name, "kvkept");
  EXPECT_EQ(files->KeptFiles(), 1u);
  // Reaping matters: a killed child that nobody has waited for still has its entry in /proc.
  child.KillAndReap();
  EXPECT_EQ(files->ReadName(id, name), ENOENT)
      << "the kept file is dropped, the new open finds none";
  EXPECT_EQ(files->KeptFiles(), 0u);
}

TEST(ProcFilesTest, KeepsNoMoreFilesThanAllowed) {
  std::shared_ptr<ProcFiles> files = FilesKeeping(2);
  ASSERT_NE(files, nullptr);
  std::vector<DWORD> ids;
  ASSERT_TRUE(files->ListIds(ids));
  ASSERT_GT(ids.size(), 2u);
  char name[MAX_PATH];
  // The second pass runs with the limit already reached, so reads beyond it must not push the
  // count past 2.
  for (int pass = 0; pass < 2; ++pass) {
    for (DWORD id : ids) files->ReadName(id, name);
  }
  EXPECT_EQ(files->KeptFiles(), 2u);
}

// The look at a name that follows its listing reads the file the listing
// opened, kept or not; it never names a later process of the same id.
TEST(ProcFilesTest, ANameReadAgainAfterItsListingIsNotOpenedAgain) {
  ChildProcess first = ChildProcess::Idle("kvfirstname");
  ChildProcess second = ChildProcess::Idle("kvsecondname");
  ASSERT_GT(first.Pid(), 0);
  ASSERT_GT(second.Pid(), 0);
  for (std::size_t keep : {std::size_t{0}, std::size_t{1}}) {
    SCOPED_TRACE("keeping " + std::to_string(keep));
    std::shared_ptr<ProcFiles> files = FilesKeeping(keep);
    ASSERT_NE(files, nullptr);
    char name[MAX_PATH];
    bool bears = false;
    for (const ChildProcess* child : {&first, &second}) {
      const auto id = static_cast<DWORD>(child->Pid());
      const std::size_t openedBefore = files->OpenedFiles();
      ASSERT_EQ(files->ReadName(id, name), 0);
      ASSERT_EQ(files->BearsName(id, name, bears), 0);
      EXPECT_TRUE(bears) << name;
      ASSERT_EQ(files->BearsName(id, "kvother", bears), 0);
      EXPECT_FALSE(bears);
      EXPECT_EQ(files->OpenedFiles(), openedBefore + 1) << name;
    }
    EXPECT_EQ(files->KeptFiles(), keep);
  }
  const auto id = static_cast<DWORD>(second.Pid());
  std::shared_ptr<ProcFiles> files = FilesKeeping(0);
  ASSERT_NE(files, nullptr);
  char name[MAX_PATH];
  ASSERT_EQ(files->ReadName(id, name), 0);
  second.KillAndReap();
  bool bears = true;
  EXPECT_EQ(files->BearsName(id, "kvsecondname", bears), ENOENT)
      << "the file held for a process that is gone is dropped, and no new one is found";
  EXPECT_FALSE(bears);
}

TEST(ProcFilesTest, ListsAgainFromTheStart) {
  std::shared_ptr<ProcFiles> files = FilesKeeping(0);
  ASSERT_NE(files, nullptr);
  std::vector<DWORD> first;
  std::vector<DWORD> second;
  ASSERT_TRUE(files->ListIds(first));
  // Both lists come from one open directory, whose read position is at the end after the first;
  // without a rewind the second would be empty.
  ASSERT_TRUE(files->ListIds(second));
  auto self = static_cast<DWORD>(::getpid());
  EXPECT_NE(std::find(first.begin(), first.end(), self), first.end());
  EXPECT_NE(std::find(second.begin(), second.end(), self), second.end());
}

TEST(ProcFilesTest, SnapshotsAliveTogetherShareFilesThatCloseWithTheLast) {
  LinuxProcessServices services;
  int before = OpenDescriptorCount();
  HANDLE held = services.CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  {
    OwnNameChange change("kvfirst");
    EXPECT_EQ(NameOf(services, ::getpid()), "kvfirst");
    int whileHeld = OpenDescriptorCount();
    EXPECT_GT(whileHeld, before + 1);
    // A name changed since the last snapshot shows in the next one.
    ::prctl(PR_SET_NAME, "kvsecond");
    EXPECT_EQ(NameOf(services, ::getpid()), "kvsecond");
  }
  EXPECT_TRUE(services.CloseHandle(held));
  // Closing the last snapshot must close the shared files too, down to the count before it.
  EXPECT_EQ(OpenDescriptorCount(), before);
}

TEST(ProcFilesTest, AProcessGoneWhileItsFileIsKeptIsPassedOver) {
  LinuxProcessServices services;
  HANDLE held = services.CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  ChildProcess child = ChildProcess::Idle("kvshortlived");
  ASSERT_GT(child.Pid(), 0);
  auto id = static_cast<DWORD>(child.Pid());
  // Reading the name while held is open gets the child's file kept. The next snapshot lists the
  // child alive, and it dies before the walk, which must then skip it and not show a stale name.
  ASSERT_EQ(NameOf(services, child.Pid()), "kvshortlived");
  HANDLE listedWhileAlive = services.CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(listedWhileAlive, INVALID_HANDLE_VALUE);
  child.KillAndReap();
  PROCESSENTRY32 entry{};
  // Process32First checks the size, so it has to be set before the call.
  entry.dwSize = sizeof entry;
  for (BOOL more = services.Process32First(listedWhileAlive, &entry); more;
       more = services.Process32Next(listedWhileAlive, &entry)) {
    EXPECT_NE(entry.th32ProcessID, id);
  }
  EXPECT_TRUE(services.CloseHandle(listedWhileAlive));
  EXPECT_TRUE(services.CloseHandle(held));
}

}  // namespace
}  // namespace kelvaron::platform::posix
