/*
 * Collects process ids from directory entries whose names are decimal numbers. ListProcessIds
 * takes raw entries in batches, has ProcessIdOfEntryName judge each name, and sorts what it added
 * if needed.
 */
#include "platform/posix/process/process_ids.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace kelvaron::platform::posix {

DWORD ProcessIdOfEntryName(std::string_view name) {
  // The largest DWORD, 4294967295, has ten digits; ten digits cannot overflow the 64-bit value,
  // and 9999999999 is turned down after the loop.
  if (name.empty() || name.size() > 10) return 0;
  std::uint64_t value = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > 0xFFFFFFFFu) return 0;
  return static_cast<DWORD>(value);
}

bool ListProcessIds(int procFd, std::vector<DWORD>& ids) {
  // The kernel lists /proc's own entries first, then the thread groups in
  // ascending id order; one pass of getdents64 reads them with no copies.
  alignas(dirent64) char buffer[32768];
  std::size_t listedBefore = ids.size();
  for (;;) {
    ssize_t got = ::getdents64(procFd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      // Ids from earlier batches stay in the vector.
      return false;
    }
    if (got == 0) break;
    for (ssize_t offset = 0; offset < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
      // A zero length would leave offset in place and the loop without end.
      if (entry->d_reclen == 0) return false;
      offset += entry->d_reclen;
      // A file system may leave the type unknown; then the name alone decides.
      if (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN) continue;
      DWORD id = ProcessIdOfEntryName(std::string_view(entry->d_name));
      if (id != 0) ids.push_back(id);
    }
  }
  auto listed = ids.begin() + static_cast<std::ptrdiff_t>(listedBefore);
  if (!std::is_sorted(listed, ids.end())) std::sort(listed, ids.end());
  return true;
}

}  // namespace kelvaron::platform::posix
