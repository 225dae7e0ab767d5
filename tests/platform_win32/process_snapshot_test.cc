// Process snapshots of the real system. Under Wine the snapshot holds Wine's
// own processes (services.exe, winedevice.exe, plugplay.exe, svchost.exe,
// rpcss.exe, explorer.exe, winemenubuilder.exe) and the programs of the
// prefix; services.exe runs on Windows too.
#include <gtest/gtest.h>
#include <windows.h>
// The Toolhelp header needs the types that windows.h declares.
#include <tlhelp32.h>

#include <cstring>
#include <set>

#include "platform/ansi_text.h"
#include "platform/scoped_handles.h"
#include "platform/services.h"
#include "tests/support_win32/snapshot_records.h"

namespace kelvaron::platform {
namespace {

using testing::ListProcesses;

bool NameIs(const PROCESSENTRY32& entry, const char* name) {
  return lstrcmpiA(entry.szExeFile, name) == 0;
}

TEST(ProcessSnapshot, ListsThisTestProgramUnderItsOwnId) {
  int found = 0;
  for (const PROCESSENTRY32& entry : ListProcesses()) {
    if (entry.th32ProcessID != ::GetCurrentProcessId()) continue;
    ++found;
    EXPECT_TRUE(NameIs(entry, "platform_win32_tests.exe")) << entry.szExeFile;
    EXPECT_EQ(entry.dwSize, sizeof(PROCESSENTRY32));
    EXPECT_GE(entry.cntThreads, 1u);
  }
  EXPECT_EQ(found, 1);
}

TEST(ProcessSnapshot, ListsTheServiceManagerAndEveryIdOnce) {
  const std::vector<PROCESSENTRY32> listed = ListProcesses();
  std::set<DWORD> ids;
  bool serviceManager = false;
  for (const PROCESSENTRY32& entry : listed) {
    EXPECT_TRUE(ids.insert(entry.th32ProcessID).second) << entry.th32ProcessID;
    EXPECT_NE(std::memchr(entry.szExeFile, '\0', sizeof entry.szExeFile), nullptr);
    serviceManager = serviceManager || NameIs(entry, "services.exe");
  }
  EXPECT_TRUE(serviceManager);
  EXPECT_GT(listed.size(), 1u);
}

// The caller's dwSize reaches the system, which refuses a short record.
TEST(ProcessSnapshot, RefusesRecordsSmallerThanTheirType) {
  ProcessServices& processes = *SystemServices().processes;
  OwnedHandle snapshot(processes.CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  for (DWORD size : {DWORD{0}, DWORD{sizeof(PROCESSENTRY32) - 1}}) {
    PROCESSENTRY32 entry{};
    entry.dwSize = size;
    EXPECT_FALSE(processes.Process32First(snapshot.Get(), &entry)) << size;
    EXPECT_EQ(entry.dwSize, size);
  }
}

TEST(ProcessSnapshot, FailsCleanlyWithoutASnapshot) {
  ProcessServices& processes = *SystemServices().processes;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  EXPECT_FALSE(processes.Process32First(INVALID_HANDLE_VALUE, &entry));
  EXPECT_FALSE(processes.Process32First(nullptr, &entry));
  EXPECT_FALSE(processes.Process32Next(INVALID_HANDLE_VALUE, &entry));
  EXPECT_FALSE(processes.Process32First(INVALID_HANDLE_VALUE, nullptr));
  // The failure value of a snapshot goes to CloseHandle, which leaves it be.
  EXPECT_FALSE(processes.CloseHandle(INVALID_HANDLE_VALUE));
  EXPECT_FALSE(processes.CloseHandle(nullptr));
}

}  // namespace
}  // namespace kelvaron::platform
