#include "platform/posix/process/memory_map_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvaron::platform::posix {
namespace {

// The fields the kernel writes after a header, with the figures that matter.
std::string Fields(int rssKb, int swapKb) {
  return "Size:                 64 kB\n"
         "KernelPageSize:        4 kB\n"
         "Rss:                " +
         std::to_string(rssKb) +
         " kB\n"
         "Pss:                  12 kB\n"
         "Private_Dirty:        12 kB\n"
         "Swap:               " +
         std::to_string(swapKb) +
         " kB\n"
         "SwapPss:              99 kB\n"
         "THPeligible:    0\n"
         "VmFlags: rd wr mr mw me ac sd\n";
}

struct Expected {
  ULONG_PTR start;
  SIZE_T size;
  SIZE_T touched;
  bool programBreak;
};

struct MemoryMapCase {
  const char* name;
  std::string text;
  std::vector<Expected> heaps;
};

constexpr SIZE_T kKb = 1024;

std::vector<MemoryMapCase> Cases() {
  return {
      {"program break and anonymous mappings are heaps",
       "55d0c0a00000-55d0c0a21000 rw-p 00000000 00:00 0                          [heap]\n" +
           Fields(12, 0) + "7f0000000000-7f0000010000 rw-p 00000000 00:00 0 \n" + Fields(8, 4),
       {{0x55d0c0a00000, 0x21000, 12 * kKb, true}, {0x7f0000000000, 0x10000, 12 * kKb, false}}},
      {"file, read-only, shared, stack and named mappings are not",
       "55b7ccefb000-55b7cceff000 r--p 00000000 fe:00 247476   /usr/bin/grep\n" + Fields(4, 0) +
           "55b7ccf2d000-55b7ccf2e000 rw-p 00031000 fe:00 247476   /usr/bin/grep\n" + Fields(4, 0) +
           "7f0000000000-7f0000010000 r--p 00000000 00:00 0 \n" + Fields(4, 0) +
           "7f0000010000-7f0000020000 rw-s 00000000 00:01 1234  /dev/zero (deleted)\n" +
           Fields(4, 0) + "7f0000020000-7f0000030000 rw-s 00000000 00:00 0 \n" + Fields(4, 0) +
           "7ffc00000000-7ffc00021000 rw-p 00000000 00:00 0    [stack]\n" + Fields(4, 0) +
           "7f0000040000-7f0000050000 rw-p 00000000 00:00 0    [anon:arena]\n" + Fields(4, 0),
       {}},
      {"the program break is a heap whatever its permissions, after another's fields",
       "1000-2000 r--p 00000000 08:01 77   /usr/bin/true\n" + Fields(4, 0) +
           "3000-5000 r--p 00000000 00:00 0 [heap]  \n" + Fields(4, 0),
       {{0x3000, 0x2000, 4 * kKb, true}}},
      {"a path with spaces is still a path",
       "1000-2000 rw-p 00000000 08:01 77   /tmp/a file with spaces\n" + Fields(4, 0),
       {}},
      {"the last line may lack its newline",
       "1000-3000 rw-p 00000000 00:00 0\nRss: 4 kB",
       {{0x1000, 0x2000, 4 * kKb, false}}},
      {"touched bytes are at most the mapping's size",
       "1000-2000 rw-p 00000000 00:00 0\nRss: 8 kB\nSwap: 8 kB\n",
       {{0x1000, 0x1000, 0x1000, false}}},
      {"figures that overflow saturate and are cut to the size",
       "1000-2000 rw-p 00000000 00:00 0\nRss: 99999999999999999999 kB\n"
       "Swap: 18014398509481984 kB\n",
       {{0x1000, 0x1000, 0x1000, false}}},
      {"a mapping without figures has touched nothing",
       "1000-2000 rw-p 00000000 00:00 0\n",
       {{0x1000, 0x1000, 0, false}}},
      {"figures in another form are ignored",
       "1000-9000 rw-p 00000000 00:00 0\nRss: 4 MB\nSwap: x kB\nRss:\nSwap: 4 kB trailing\n",
       {{0x1000, 0x8000, 0, false}}},
      {"a malformed header ends the mapping before it",
       "1000-9000 rw-p 00000000 00:00 0\nRss: 4 kB\nthis is no header\nRss: 16 kB\n",
       {{0x1000, 0x8000, 4 * kKb, false}}},
      {"headers that do not parse are no heaps",
       "2000-1000 rw-p 00000000 00:00 0\nRss: 4 kB\n"          // start after end
       "1000-1000 rw-p 00000000 00:00 0\nRss: 4 kB\n"          // empty
       "1000-2000 rw-q 00000000 00:00 0\nRss: 4 kB\n"          // bad permissions
       "1000-2000 rw-p 00000000 00:00\nRss: 4 kB\n"            // no inode
       "1000-2000 rw-p 0000zz00 00:00 0\nRss: 4 kB\n"          // bad offset
       "1000-2000 rw-p 00000000 0000 0\nRss: 4 kB\n"           // bad device
       "1000-2000 rw-p 00000000 00:00 0x\nRss: 4 kB\n"         // bad inode
       "1000 rw-p 00000000 00:00 0\nRss: 4 kB\n"               // no end
       "11112222333344445-11112222333344446 rw-p 0 00:00 0\n"  // 68-bit address
       "-2000 rw-p 00000000 00:00 0\n"
       "1000-2000rw-p 00000000 00:00 0\n",
       {}},
      {"fields before any header are ignored", "Rss: 4 kB\nSwap: 4 kB\n", {}},
      {"empty text has no heaps", "", {}},
      {"blank lines and NUL bytes are tolerated",
       std::string("\n\n1000-2000 rw-p 00000000 00:00 0\n", 34) + std::string("Rss: 4\0 kB\n", 11) +
           "Swap: 4 kB\n",
       {{0x1000, 0x1000, 4 * kKb, false}}},
      {"carriage returns at line ends are tolerated",
       "1000-3000 rw-p 00000000 00:00 0\r\nRss: 4 kB\r\n",
       {{0x1000, 0x2000, 4 * kKb, false}}},
      {"heaps come out ordered by start, each start once",
       "8000-9000 rw-p 00000000 00:00 0\nRss: 4 kB\n"
       "1000-2000 rw-p 00000000 00:00 0\nRss: 4 kB\n"
       "8000-a000 rw-p 00000000 00:00 0\nRss: 8 kB\n",
       {{0x1000, 0x1000, 4 * kKb, false}, {0x8000, 0x1000, 4 * kKb, false}}},
      {"upper-case hex and tabs are read",
       "ABC000-ABD000\trw-p\t00000000\t00:00\t0\t[heap]\nRss:\t4\tkB\n",
       {{0xABC000, 0x1000, 4 * kKb, true}}},
  };
}

TEST(MemoryMapParserTest, FindsTheHeapsOfEachSample) {
  for (const MemoryMapCase& sample : Cases()) {
    SCOPED_TRACE(sample.name);
    HeapLayout layout = ParseMemoryMap(sample.text);
    ASSERT_EQ(layout.heaps.size(), sample.heaps.size());
    for (std::size_t i = 0; i < layout.heaps.size(); ++i) {
      EXPECT_EQ(layout.heaps[i].start, sample.heaps[i].start) << i;
      EXPECT_EQ(layout.heaps[i].size, sample.heaps[i].size) << i;
      EXPECT_EQ(layout.heaps[i].touched, sample.heaps[i].touched) << i;
      EXPECT_EQ(layout.heaps[i].programBreak, sample.heaps[i].programBreak) << i;
    }
  }
}

TEST(MemoryMapParserTest, FindLooksHeapsUpByStart) {
  HeapLayout layout = ParseMemoryMap(
      "1000-2000 rw-p 00000000 00:00 0\n"
      "5000-7000 rw-p 00000000 00:00 0\n");
  ASSERT_NE(layout.Find(0x5000), nullptr);
  EXPECT_EQ(layout.Find(0x5000)->size, 0x2000u);
  EXPECT_EQ(layout.Find(0x1000)->size, 0x1000u);
  EXPECT_EQ(layout.Find(0x1800), nullptr);
  EXPECT_EQ(layout.Find(0x9000), nullptr);
  EXPECT_EQ(layout.Find(0), nullptr);
}

TEST(MemoryMapParserTest, SurvivesEveryPrefixOfARealMap) {
  // Whatever point a read stops at, the parser takes what it was given.
  std::string text = "55d0c0a00000-55d0c0a21000 rw-p 00000000 00:00 0   [heap]\n" + Fields(12, 4) +
                     "7f0000000000-7f0000010000 rw-p 00000000 00:00 0 \n" + Fields(8, 0);
  for (std::size_t length = 0; length <= text.size(); ++length) {
    HeapLayout layout = ParseMemoryMap(std::string_view(text).substr(0, length));
    ASSERT_LE(layout.heaps.size(), 2u);
    for (const HeapMapping& heap : layout.heaps) EXPECT_LE(heap.touched, heap.size);
  }
}

TEST(MemoryMapParserTest, FinishLeavesTheParserEmpty) {
  MemoryMapParser parser;
  parser.AddLine("1000-2000 rw-p 00000000 00:00 0");
  EXPECT_EQ(parser.Finish().heaps.size(), 1u);
  EXPECT_TRUE(parser.Finish().heaps.empty());
}

}  // namespace
}  // namespace kelvaron::platform::posix
