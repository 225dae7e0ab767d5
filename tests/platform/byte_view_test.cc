// The bounds of the reader of untrusted bytes: every read at the last offset
// that holds it succeeds, one past fails, and offsets and lengths near the
// top of their range fail instead of wrapping around.
#include "platform/byte_view.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace kelvaron::platform {
namespace {

// The two tops are equal where size_t has 64 bits. Where it has 32, kTop also covers offsets that
// would lose their upper half if they were narrowed to size_t.
constexpr std::uint64_t kTop = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kSizeTop = std::numeric_limits<std::size_t>::max();
// The bytes differ, so a wrong offset or byte order shows in the value. The last has its top bit
// set, so signed reads that end there are negative.
constexpr std::uint8_t kEight[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88};

// The integer of width bytes at offset, widened to 64 bits.
std::optional<std::uint64_t> ReadWidth(const ByteView& view, int width, std::uint64_t offset) {
  // Each reader returns an optional of its own width; a value widens without sign and an empty one
  // stays empty. Any width but 1, 2 or 4 reads eight bytes.
  switch (width) {
    case 1:
      return view.U8(offset);
    case 2:
      return view.U16(offset);
    case 4:
      return view.U32(offset);
    default:
      return view.U64(offset);
  }
}

TEST(ByteView, ReadsEndAtTheLastByteAndNeverWrapAround) {
  const ByteView view(kEight, sizeof kEight);
  // Values are little-endian: the two bytes at offset 6 are 07 88 and read as 0x8807. A read fits
  // when offset + width is at most 8, so four bytes fit at 4 but not at 5.
  const struct {
    int width;
    std::uint64_t offset;
    std::optional<std::uint64_t> expected;
  } cases[] = {
      {1, 0, 0x01},
      {1, 7, 0x88},  // the last valid offset
      {1, 8, std::nullopt},
      {2, 6, 0x8807},
      {2, 7, std::nullopt},  // one byte there, one past
      {4, 4, 0x88070605},
      {4, 5, std::nullopt},
      {8, 0, 0x8807060504030201},
      {8, 1, std::nullopt},
      {1, kSizeTop, std::nullopt},
      {4, kSizeTop - 1, std::nullopt},
      {4, kSizeTop - 3, std::nullopt},  // offset + width wraps to 0
      {8, kTop, std::nullopt},
      {8, kTop - 7, std::nullopt},
      {2, kTop - 1, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " bytes at " << c.offset);
    EXPECT_EQ(ReadWidth(view, c.width, c.offset), c.expected);
  }
}

TEST(ByteView, SignedReadsAndAFailedReadLeavesTheValue) {
  const ByteView view(kEight, sizeof kEight);
  // The top bit carries the sign: 0x8807 is 34823, and 34823 - 65536 is -30713.
  EXPECT_EQ(view.I16(6), std::int16_t{-30713});       // 0x8807
  EXPECT_EQ(view.I32(4), std::int32_t{-2012805627});  // 0x88070605
  std::uint32_t value = 42;
  // Four bytes at 5 would end at 9, past the 8 there are, so the 42 must survive.
  EXPECT_FALSE(view.Read(5, value));
  EXPECT_EQ(value, 42u);
  EXPECT_TRUE(view.Read(4, value));
  EXPECT_EQ(value, 0x88070605u);
}

TEST(ByteView, RangesHoldOnlyWhatLiesInside) {
  const ByteView view(kEight, sizeof kEight);
  // An empty range may start at the end, offset 8, but not beyond it at 9. Contains, Slice and
  // Text must agree on every row.
  const struct {
    std::uint64_t offset;
    std::uint64_t length;
    bool inside;
  } cases[] = {
      {0, 8, true},
      {8, 0, true},  // empty, at the end
      {7, 1, true},
      {7, 2, false},
      {9, 0, false},
      {0, 9, false},
      {1, kTop, false},  // 1 + length wraps to 0
      {kTop, 1, false},
      {kTop, 0, false},
      {kSizeTop, kSizeTop, false},
      {2, kSizeTop - 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " bytes at " << c.offset);
    EXPECT_EQ(view.Contains(c.offset, c.length), c.inside);
    const std::optional<ByteView> slice = view.Slice(c.offset, c.length);
    ASSERT_EQ(slice.has_value(), c.inside);
    const std::optional<std::string_view> text = view.Text(c.offset, c.length);
    ASSERT_EQ(text.has_value(), c.inside);
    // A range outside has no slice or text to look into.
    if (!c.inside) continue;
    EXPECT_EQ(slice->Size(), c.length);
    EXPECT_EQ(text->size(), c.length);
    // Slices and texts point into the viewed bytes and copy nothing. For an empty range only the
    // size is checked, not the pointer.
    if (c.length != 0) {
      EXPECT_EQ(slice->Data(), kEight + c.offset);
      EXPECT_EQ(static_cast<const void*>(text->data()), kEight + c.offset);
    }
  }
}

TEST(ByteView, ASliceReadsWithinItselfOnly) {
  const ByteView view(kEight, sizeof kEight);
  const std::optional<ByteView> middle = view.Slice(2, 4);  // 03 04 05 06
  ASSERT_TRUE(middle.has_value());
  EXPECT_EQ(middle->U32(0), 0x06050403u);
  EXPECT_EQ(middle->U8(4), std::nullopt) << "the byte after the slice is not its own";
  // Bytes 1 to 4 of the slice lie inside the whole view, but end at 5, past the slice's own 4.
  EXPECT_EQ(middle->Slice(1, 4), std::nullopt);
  // A default view has no byte to read, yet still holds the empty range at 0.
  EXPECT_EQ(ByteView().U8(0), std::nullopt);
  EXPECT_TRUE(ByteView().Contains(0, 0));
}

}  // namespace
}  // namespace kelvaron::platform
