// The touched figures of heaps: a mapping of this process that it wrote in
// part, read in part and left in part, counted by the page-map scan and by
// the memory map's figures alike; a sparse mapping far larger than memory;
// and a descriptor that is no page map.
#include "platform/posix/process/touched_pages.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

#include "platform/posix/common/unique_fd.h"
#include "platform/posix/process/heap_layout_reader.h"

namespace kelvaron::platform::posix {
namespace {

SIZE_T PageBytes() { return static_cast<SIZE_T>(::sysconf(_SC_PAGESIZE)); }

// An anonymous private writable mapping of pages, kept apart from its
// neighbours by inaccessible pages on either side so that the kernel does
// not merge it with one of them: a heap of its own.
class OwnMapping {
 public:
  explicit OwnMapping(std::size_t pages) : bytes_((pages + 2) * PageBytes()) {
    reserved_ =
        ::mmap(nullptr, bytes_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserved_ == MAP_FAILED) return;
    char* inside = static_cast<char*>(reserved_) + PageBytes();
    if (::mprotect(inside, pages * PageBytes(), PROT_READ | PROT_WRITE) == 0) start_ = inside;
  }
  ~OwnMapping() {
    if (reserved_ != MAP_FAILED) ::munmap(reserved_, bytes_);
  }
  OwnMapping(const OwnMapping&) = delete;
  OwnMapping& operator=(const OwnMapping&) = delete;

  volatile char* Start() const { return start_; }
  ULONG_PTR Address() const { return reinterpret_cast<ULONG_PTR>(start_); }

 private:
  std::size_t bytes_;
  void* reserved_ = MAP_FAILED;
  char* start_ = nullptr;
};

struct Seen {
  SIZE_T size = 0;
  SIZE_T touched = 0;
  bool found = false;
};

Seen SeenBy(TouchSource source, ULONG_PTR start) {
  int error = 0;
  auto layout = ReadHeapLayout(static_cast<DWORD>(::getpid()), error, source);
  const HeapMapping* heap = layout == nullptr ? nullptr : layout->Find(start);
  if (heap == nullptr) return {};
  return {heap->size, heap->touched, true};
}

TEST(TouchedPagesTest, WrittenPagesCountAndPagesOnlyReadOrLeftDoNot) {
  const SIZE_T page = PageBytes();
  constexpr std::size_t kPages = 64;
  OwnMapping mapping(kPages);
  ASSERT_NE(mapping.Start(), nullptr);
  for (std::size_t at : {std::size_t{0}, std::size_t{5}, kPages - 1}) {
    mapping.Start()[at * page] = 1;
  }
  // Read, never written: the kernel maps its one zero page there.
  EXPECT_EQ(mapping.Start()[10 * page], 0);
  for (TouchSource source : {TouchSource::kPageMapScan, TouchSource::kMapFigures}) {
    SCOPED_TRACE(source == TouchSource::kPageMapScan ? "page-map scan" : "map figures");
    const Seen seen = SeenBy(source, mapping.Address());
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.size, kPages * page);
    EXPECT_EQ(seen.touched, 3 * page);
  }
}

TEST(TouchedPagesTest, ASparseMappingFarLargerThanMemoryIsCountedByItsTouchedPages) {
  const SIZE_T page = PageBytes();
  // 64 GB of address space, as sanitizers and virtual machines reserve.
  constexpr std::size_t kPages = std::size_t{16} << 20;
  OwnMapping mapping(kPages);
  if (mapping.Start() == nullptr) GTEST_SKIP() << "64 GB of address space could not be reserved";
  mapping.Start()[0] = 1;
  mapping.Start()[(kPages / 2) * page] = 1;
  mapping.Start()[(kPages - 1) * page] = 1;
  const Seen seen = SeenBy(TouchSource::kPageMapScan, mapping.Address());
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.touched, 3 * page);
}

TEST(TouchedPagesTest, MoreRunsOfTouchedPagesThanOneScanTakesAreAllCounted) {
  const SIZE_T page = PageBytes();
  constexpr std::size_t kPages = 1000;
  OwnMapping mapping(kPages);
  ASSERT_NE(mapping.Start(), nullptr);
  // Every other page: 500 runs of one page each.
  for (std::size_t at = 0; at < kPages; at += 2) mapping.Start()[at * page] = 1;
  const Seen seen = SeenBy(TouchSource::kPageMapScan, mapping.Address());
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.touched, kPages / 2 * page);
}

TEST(TouchedPagesTest, ADescriptorThatIsNoPageMapCannotBeScanned) {
  UniqueFd file(::open("/proc/self/status", O_RDONLY | O_CLOEXEC));
  ASSERT_TRUE(file);
  std::vector<HeapMapping> heaps = {{PageBytes(), PageBytes(), 0, false}};
  int error = 0;
  EXPECT_EQ(CountTouchedPages(file.Get(), heaps, error), PageCount::kUnsupported);
}

}  // namespace
}  // namespace kelvaron::platform::posix
