/*
 * Lists processes by walking a fresh snapshot of the given services, finds one name in such a
 * list, and counts this process's descriptors through /proc.
 */
#include "snapshot_helpers.h"

#include <dirent.h>

#include "platform/constants.h"

namespace kelvaron::platform::posix::test_support {

std::vector<ListedProcess> ListProcesses(ProcessServices& services) {
  std::vector<ListedProcess> listed;
  HANDLE snapshot = services.CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  // A failed snapshot gives an empty list, so callers cannot tell it from one without processes.
  if (snapshot == INVALID_HANDLE_VALUE) return listed;
  PROCESSENTRY32 entry{};
  // The walk requires the size to be set before the first call.
  entry.dwSize = sizeof entry;
  for (BOOL more = services.Process32First(snapshot, &entry); more;
       more = services.Process32Next(snapshot, &entry)) {
    // The name is copied, because the next step overwrites entry.
    listed.push_back({entry.th32ProcessID, entry.szExeFile});
  }
  // Left open, the snapshot would upset tests that compare descriptor counts.
  services.CloseHandle(snapshot);
  return listed;
}

std::optional<std::string> NameOf(ProcessServices& services, pid_t id) {
  for (const ListedProcess& process : ListProcesses(services)) {
    if (process.id == static_cast<DWORD>(id)) return process.name;
  }
  return std::nullopt;
}

int OpenDescriptorCount() {
  DIR* directory = ::opendir("/proc/self/fd");
  if (directory == nullptr) return -1;
  int count = 0;
  while (const dirent* entry = ::readdir(directory)) {
    // Skips "." and ".."; the descriptor that opendir holds is itself counted, so compare two
    // counts with each other.
    if (entry->d_name[0] != '.') ++count;
  }
  ::closedir(directory);
  return count;
}

}  // namespace kelvaron::platform::posix::test_support
