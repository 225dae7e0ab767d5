#include "tests/out_of_process_win32/surrogates.h"

#include <algorithm>

#include "tests/support_win32/windows_handle.h"

namespace kelvaron::clients {
namespace {

using platform::testing::WindowsHandle;

constexpr DWORD kEndMilliseconds = 10000;

bool IsSurrogate(const SnapshotEntry& entry) {
  return ::lstrcmpiA(entry.second.c_str(), "dllhost.exe") == 0;
}

// Compares the whole entry, so an id that now belongs to a program of another name counts as new.
bool Holds(const std::vector<SnapshotEntry>& snapshot, const SnapshotEntry& entry) {
  return std::find(snapshot.begin(), snapshot.end(), entry) != snapshot.end();
}

}  // namespace

std::vector<DWORD> NewSurrogates(const std::vector<SnapshotEntry>& before,
                                 const std::vector<SnapshotEntry>& after) {
  std::vector<DWORD> started;
  for (const SnapshotEntry& entry : after) {
    if (IsSurrogate(entry) && !Holds(before, entry)) started.push_back(entry.first);
  }
  return started;
}

bool OnlySurrogatesCame(const std::vector<SnapshotEntry>& before,
                        const std::vector<SnapshotEntry>& after) {
  for (const SnapshotEntry& entry : before) {
    if (!Holds(after, entry)) return false;
  }
  for (const SnapshotEntry& entry : after) {
    if (!Holds(before, entry) && !IsSurrogate(entry)) return false;
  }
  return true;
}

void SurrogateEnder::Add(const std::vector<DWORD>& processIds) {
  processIds_.insert(processIds_.end(), processIds.begin(), processIds.end());
}

bool SurrogateEnder::EndAll() {
  bool ended = true;
  for (const DWORD processId : processIds_) {
    WindowsHandle process(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId));
    // A process that has already gone cannot be opened either, so it also makes the result false,
    // but the rest are still ended.
    if (process.Get() == nullptr) {
      ended = false;
      continue;
    }
    // TerminateProcess only starts the ending; the wait, which needs the SYNCHRONIZE right, sees
    // it finished.
    if (!::TerminateProcess(process.Get(), 0) ||
        ::WaitForSingleObject(process.Get(), kEndMilliseconds) != WAIT_OBJECT_0) {
      ended = false;
    }
  }
  // Emptied so that the destructor's call does not use the ids again, when the system may have
  // given them to other processes.
  processIds_.clear();
  return ended;
}

}  // namespace kelvaron::clients
