#include "platform/posix/process/touched_pages.h"

#include <sys/ioctl.h>

#include <cerrno>
#include <cstdint>

namespace kelvaron::platform::posix {
namespace {

// The kernel's interface of the page-map scan (linux/fs.h from Linux 6.7 on;
// written out here, as the system's headers may be older than the kernel).
struct PageRegion {
  std::uint64_t start;
  std::uint64_t end;
  std::uint64_t categories;
};

struct PageMapScan {
  std::uint64_t size;
  std::uint64_t flags;
  std::uint64_t start;
  std::uint64_t end;
  std::uint64_t walkEnd;
  std::uint64_t vec;
  std::uint64_t vecLength;
  std::uint64_t maxPages;
  std::uint64_t categoryInverted;
  std::uint64_t categoryMask;
  std::uint64_t categoryAnyOfMask;
  std::uint64_t returnMask;
};

constexpr std::uint64_t kPresent = 1 << 3;
constexpr std::uint64_t kSwapped = 1 << 4;
constexpr std::uint64_t kZeroPage = 1 << 5;
constexpr unsigned long kScanRequest = _IOWR('f', 16, PageMapScan);

// Regions taken per request: runs of touched pages, of which a heap has few.
constexpr std::size_t kRegionsPerScan = 64;

bool Unsupported(int code) { return code == ENOTTY || code == EINVAL || code == EOPNOTSUPP; }

}  // namespace

PageCount CountTouchedPages(int pagemapFd, std::vector<HeapMapping>& heaps, int& error) {
  PageRegion regions[kRegionsPerScan];
  for (HeapMapping& heap : heaps) {
    const std::uint64_t end = std::uint64_t{heap.start} + heap.size;
    PageMapScan scan{};
    scan.size = sizeof scan;
    scan.start = heap.start;
    scan.end = end;
    scan.vec = reinterpret_cast<std::uintptr_t>(regions);
    scan.vecLength = kRegionsPerScan;
    scan.categoryAnyOfMask = kPresent | kSwapped;
    scan.returnMask = kPresent | kSwapped | kZeroPage;
    std::uint64_t touched = 0;
    for (;;) {
      const int found = ::ioctl(pagemapFd, kScanRequest, &scan);
      if (found < 0 && errno == EINTR) continue;
      if (found < 0) {
        if (Unsupported(errno)) return PageCount::kUnsupported;
        error = errno;
        return PageCount::kFailed;
      }
      for (int i = 0; i < found && i < static_cast<int>(kRegionsPerScan); ++i) {
        const PageRegion& region = regions[i];
        if ((region.categories & kZeroPage) != 0 || region.end <= region.start) continue;
        touched += region.end - region.start;
      }
      // The scan stops early once its regions are full; it goes on from
      // where it stopped.
      if (scan.walkEnd >= end || scan.walkEnd <= scan.start) break;
      scan.start = scan.walkEnd;
    }
    heap.touched = static_cast<SIZE_T>(touched < heap.size ? touched : heap.size);
  }
  return PageCount::kCounted;
}

}  // namespace kelvaron::platform::posix
