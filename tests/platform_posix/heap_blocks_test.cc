/*
 * Checks how BlocksOf divides one heap into a touched part, reported as fixed, and the free
 * remainder behind it.
 */
#include "platform/posix/process/heap_blocks.h"

#include <gtest/gtest.h>

#include "platform/constants.h"

namespace kelvaron::platform::posix {
namespace {

// Only the first count blocks are compared, so the unused ones can stay empty.
struct BlocksCase {
  SIZE_T size;
  SIZE_T touched;
  std::size_t count;
  HeapBlock first;
  HeapBlock second;
};

TEST(HeapBlocksTest, SplitsAHeapIntoTouchedAndFreeBytes) {
  constexpr ULONG_PTR kStart = 0x10000;
  // With 0x1000 of 0x4000 bytes touched, the free block starts at 0x11000 and has 0x3000 bytes. A
  // part of no size gives no block, and a touched size of 0x9000 is held to the heap's 0x4000.
  const BlocksCase cases[] = {
      {0x4000, 0x1000, 2, {kStart, 0x1000, LF32_FIXED}, {kStart + 0x1000, 0x3000, LF32_FREE}},
      {0x4000, 0x4000, 1, {kStart, 0x4000, LF32_FIXED}, {}},
      {0x4000, 0, 1, {kStart, 0x4000, LF32_FREE}, {}},
      {0x4000, 0x9000, 1, {kStart, 0x4000, LF32_FIXED}, {}},
      {0, 0, 0, {}, {}},
  };
  for (const BlocksCase& sample : cases) {
    SCOPED_TRACE(::testing::Message() << sample.size << " " << sample.touched);
    HeapBlocks blocks = BlocksOf({kStart, sample.size, sample.touched, false});
    ASSERT_EQ(blocks.count, sample.count);
    const HeapBlock* expected[] = {&sample.first, &sample.second};
    for (std::size_t i = 0; i < blocks.count; ++i) {
      EXPECT_EQ(blocks.blocks[i].address, expected[i]->address);
      EXPECT_EQ(blocks.blocks[i].size, expected[i]->size);
      EXPECT_EQ(blocks.blocks[i].flags, expected[i]->flags);
    }
  }
}

}  // namespace
}  // namespace kelvaron::platform::posix
