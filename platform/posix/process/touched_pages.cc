#include "platform/posix/process/touched_pages.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>

namespace kelvaron::platform::posix {
namespace {

constexpr std::uint64_t kPresent = std::uint64_t{1} << 63;
constexpr std::uint64_t kSwapped = std::uint64_t{1} << 62;
// Entries read at a time: 16 KB on the stack covers 8 MB of heap per read.
constexpr std::size_t kEntriesPerRead = 2048;

// Reads up to count entries for the pages from firstPage on; the number of
// entries read, 0 at the map's end, -1 on failure.
ssize_t ReadEntries(int fd, std::uint64_t firstPage, std::uint64_t* entries, std::size_t count) {
  constexpr auto kMaxOffset = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
  if (firstPage > kMaxOffset / sizeof(std::uint64_t)) {
    errno = EOVERFLOW;
    return -1;
  }
  const auto offset = static_cast<off_t>(firstPage * sizeof(std::uint64_t));
  for (;;) {
    ssize_t got = ::pread(fd, entries, count * sizeof(std::uint64_t), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    return got / static_cast<ssize_t>(sizeof(std::uint64_t));
  }
}

}  // namespace

SIZE_T PageBytes() {
  static const SIZE_T bytes = [] {
    long size = ::sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<SIZE_T>(size) : SIZE_T{4096};
  }();
  return bytes;
}

bool CountTouchedPages(int pagemapFd, std::vector<HeapMapping>& heaps, int& error) {
  const SIZE_T pageBytes = PageBytes();
  std::uint64_t entries[kEntriesPerRead];
  for (HeapMapping& heap : heaps) {
    heap.touched = 0;
    std::uint64_t page = heap.start / pageBytes;
    std::uint64_t left = (heap.size + pageBytes - 1) / pageBytes;
    std::uint64_t touchedPages = 0;
    while (left > 0) {
      const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(left, kEntriesPerRead));
      ssize_t got = ReadEntries(pagemapFd, page, entries, count);
      if (got < 0) {
        error = errno;
        return false;
      }
      if (got == 0) break;
      for (ssize_t i = 0; i < got; ++i) {
        if ((entries[i] & (kPresent | kSwapped)) != 0) ++touchedPages;
      }
      page += static_cast<std::uint64_t>(got);
      left -= static_cast<std::uint64_t>(got);
    }
    const std::uint64_t most = heap.size / pageBytes;
    heap.touched = static_cast<SIZE_T>(std::min(touchedPages, most)) * pageBytes;
  }
  return true;
}

}  // namespace kelvaron::platform::posix
