#include "tests/support_win32/snapshot_records.h"

#include <windows.h>
// The Toolhelp header needs the types that windows.h declares.
#include <tlhelp32.h>

#include "platform/scoped_handles.h"

namespace kelvaron::platform::testing {

std::vector<PROCESSENTRY32> ListProcesses() {
  ProcessServices& processes = *SystemServices().processes;
  OwnedHandle snapshot(processes.CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  std::vector<PROCESSENTRY32> listed;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = processes.Process32First(snapshot.Get(), &entry); more;
       more = processes.Process32Next(snapshot.Get(), &entry)) {
    listed.push_back(entry);
  }
  return listed;
}

}  // namespace kelvaron::platform::testing
