// The touched figures of heaps, counted from a page map: crafted maps in a
// file of entries, and this process's own map for a mapping it touched.
#include "platform/posix/process/touched_pages.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/posix/common/unique_fd.h"
#include "platform/posix/process/heap_layout_reader.h"

namespace kelvaron::platform::posix {
namespace {

constexpr std::uint64_t kPresent = std::uint64_t{1} << 63;
constexpr std::uint64_t kSwapped = std::uint64_t{1} << 62;
constexpr std::uint64_t kFilePage = std::uint64_t{1} << 61;
constexpr std::uint64_t kSoftDirty = std::uint64_t{1} << 55;

// A scratch file holding page-map entries at the pages' offsets.
class PageMapFile {
 public:
  PageMapFile() {
    char name[] = "/tmp/kelvaron-pagemap-XXXXXX";
    fd_ = UniqueFd(::mkstemp(name));
    if (fd_) ::unlink(name);
  }
  void Put(std::uint64_t page, std::uint64_t entry) {
    ASSERT_EQ(::pwrite(fd_.Get(), &entry, sizeof entry, static_cast<off_t>(page * sizeof entry)),
              static_cast<ssize_t>(sizeof entry));
  }
  int Fd() const { return fd_.Get(); }

 private:
  UniqueFd fd_;
};

struct TouchCase {
  const char* name;
  std::uint64_t firstPage;
  std::uint64_t pages;
  // Entries written from firstPage on; the file ends after the last.
  std::vector<std::uint64_t> entries;
  std::uint64_t touchedPages;
};

TEST(TouchedPagesTest, PagesInMemoryOrSwappedOutCountAndNoOthers) {
  const SIZE_T page = PageBytes();
  const std::vector<TouchCase> cases = {
      {"present and swapped pages count", 16, 4, {kPresent, 0, kSwapped, kPresent | kSoftDirty}, 3},
      {"other bits alone are no touch", 16, 3, {kFilePage, kSoftDirty, 0x1234}, 0},
      {"a map that ends early leaves the rest untouched", 16, 8, {kPresent, kPresent}, 2},
      {"a heap longer than one read is counted whole", 100, 5000,
       std::vector<std::uint64_t>(5000, kPresent), 5000},
      {"only the heap's own pages are read", 16, 2, {0, kPresent, kPresent, kPresent}, 1},
  };
  for (const TouchCase& c : cases) {
    SCOPED_TRACE(c.name);
    PageMapFile file;
    ASSERT_GE(file.Fd(), 0);
    for (std::size_t i = 0; i < c.entries.size(); ++i) file.Put(c.firstPage + i, c.entries[i]);
    std::vector<HeapMapping> heaps = {{static_cast<ULONG_PTR>(c.firstPage * page),
                                       static_cast<SIZE_T>(c.pages * page), 0, false}};
    int error = 0;
    ASSERT_TRUE(CountTouchedPages(file.Fd(), heaps, error));
    EXPECT_EQ(heaps[0].touched, c.touchedPages * page);
  }
}

TEST(TouchedPagesTest, EachHeapOfSeveralGetsItsOwnCount) {
  const SIZE_T page = PageBytes();
  PageMapFile file;
  ASSERT_GE(file.Fd(), 0);
  file.Put(10, kPresent);
  file.Put(11, kPresent);
  file.Put(40, kSwapped);
  std::vector<HeapMapping> heaps = {{10 * page, 4 * page, 99, true},
                                    {40 * page, 2 * page, 99, false}};
  int error = 0;
  ASSERT_TRUE(CountTouchedPages(file.Fd(), heaps, error));
  EXPECT_EQ(heaps[0].touched, 2 * page);
  EXPECT_EQ(heaps[1].touched, 1 * page);
}

TEST(TouchedPagesTest, AFailedReadIsAnErrorWithItsCode) {
  UniqueFd folder(::open("/tmp", O_RDONLY | O_DIRECTORY));
  ASSERT_TRUE(folder);
  std::vector<HeapMapping> heaps = {{PageBytes(), PageBytes(), 0, false}};
  int error = 0;
  EXPECT_FALSE(CountTouchedPages(folder.Get(), heaps, error));
  EXPECT_EQ(error, EISDIR);
}

TEST(TouchedPagesTest, AMappingOfThisProcessShowsThePagesItWrote) {
  const SIZE_T page = PageBytes();
  constexpr std::size_t kPages = 64;
  // Inaccessible pages on either side keep the kernel from merging the
  // mapping with a neighbour, so that it is a heap of its own.
  void* reserved =
      ::mmap(nullptr, (kPages + 2) * page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(reserved, MAP_FAILED);
  char* mapped = static_cast<char*>(reserved) + page;
  ASSERT_EQ(::mprotect(mapped, kPages * page, PROT_READ | PROT_WRITE), 0);
  auto* bytes = static_cast<volatile char*>(mapped);
  for (std::size_t at : {std::size_t{0}, std::size_t{5}, kPages - 1}) bytes[at * page] = 1;
  int error = 0;
  auto layout = ReadHeapLayout(static_cast<DWORD>(::getpid()), error);
  const HeapMapping* heap =
      layout == nullptr ? nullptr : layout->Find(reinterpret_cast<ULONG_PTR>(mapped));
  const SIZE_T size = heap == nullptr ? 0 : heap->size;
  const SIZE_T touched = heap == nullptr ? 0 : heap->touched;
  ::munmap(reserved, (kPages + 2) * page);
  ASSERT_NE(layout, nullptr) << "errno " << error;
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(size, kPages * page);
  EXPECT_EQ(touched, 3 * page);
}

}  // namespace
}  // namespace kelvaron::platform::posix
