/*
 * Checks how the list table orders its rows, fits names to a column and writes byte counts.
 * Expected orders are lists of row indexes, so a sort is judged by where each original row ends
 * up. The name and figure checks compare finished strings byte for byte.
 */
#include "tools/list/list_table.h"

#include <gtest/gtest.h>

#include "tools/text/figure_format.h"

namespace kelvaron::tools {
namespace {

std::vector<platform::LONG> Indexes(const std::vector<ListRow>& rows) {
  std::vector<platform::LONG> indexes;
  indexes.reserve(rows.size());
  for (const ListRow& row : rows) indexes.push_back(row.index);
  return indexes;
}

TEST(ListTable, EachSortKeyOrdersTheRowsAndTiesKeepTheComponentsOrder) {
  // Figures above 4 GiB, a process id above 2^31, and ties in every column.
  const std::vector<ListRow> rows = {
      {0, 300, "b", 0x1'0000'0000ull, 10},
      {1, static_cast<platform::LONG>(0x8000'0000u), "a", 5, 0x2'0000'0000ull},
      {2, 20, "b", 0x1'0000'0000ull, 0x2'0000'0000ull},
      {3, 4, "C", 7, 10},
  };
  // The orders are ascending for pid and name, descending for used and total. The pid 0x80000000
  // is negative as a LONG yet sorts last, so ids compare as unsigned. "C" (0x43) comes before "a"
  // (0x61), so upper case is not folded. Under used, rows 0 and 2 tie and stay 0, 2.
  const struct {
    const char* key;
    std::vector<platform::LONG> order;
  } cases[] = {
      {"pid", {3, 2, 0, 1}},
      {"name", {3, 1, 0, 2}},
      {"used", {0, 2, 3, 1}},
      {"total", {1, 2, 0, 3}},
  };
  for (const auto& c : cases) {
    SortKey key = SortKey::kNone;
    ASSERT_TRUE(ParseSortKey(c.key, key)) << c.key;
    std::vector<ListRow> sorted = rows;
    SortRows(sorted, key);
    EXPECT_EQ(Indexes(sorted), c.order) << c.key;
  }
  std::vector<ListRow> kept = rows;
  SortRows(kept, SortKey::kNone);
  EXPECT_EQ(Indexes(kept), (std::vector<platform::LONG>{0, 1, 2, 3}));
  SortKey key = SortKey::kPid;
  for (const char* bad : {"", "PID", "rss", "used "}) {
    EXPECT_FALSE(ParseSortKey(bad, key)) << bad;
  }
}

TEST(ListTable, NamesFillTheirColumnAndALongOneIsCutWithAnEllipsis) {
  // The ellipsis takes one column: six letters in width 5 keep four and add it. Padding counts
  // characters too, so three characters in five bytes get one space at width 4.
  const struct {
    std::string shown;
    std::size_t width;
    std::string fitted;
  } cases[] = {
      {"abc", 5, "abc  "},
      {"abcde", 5, "abcde"},
      {"abcdef", 5, "abcd\xE2\x80\xA6"},
      // Cut between characters, never inside one, and counted by character.
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 4,
       "\xC3\xA9\xC3\xA9\xC3\xA9\xE2\x80\xA6"},
      {"\xC3\xA9t\xC3\xA9", 4, "\xC3\xA9t\xC3\xA9 "},
      {"a\\nb", 3, "a\\\xE2\x80\xA6"},
      {"", 2, "  "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FitToColumn(c.shown, c.width), c.fitted) << c.shown;
  }
}

TEST(ListTable, FiguresAboveFourGibibytesAreShownExactlyInEveryUnit) {
  const std::uint64_t bytes = 0x1'8000'0600ull;  // 6 GiB and 1,536 bytes
  EXPECT_EQ(FormatFigure(bytes, Units::kBytes), "6442452480");
  EXPECT_EQ(FormatFigure(bytes, Units::kKilobytes), "6291457.50");
  EXPECT_EQ(FormatFigure(bytes, Units::kMegabytes), "6144.00");
  EXPECT_EQ(FormatFigure(bytes, Units::kHuman), "6.0 GiB");
  EXPECT_EQ(FormatFigure(1536, Units::kKilobytes), "1.50");
  EXPECT_EQ(FormatFigure(1023, Units::kHuman), "1023 B");
}

}  // namespace
}  // namespace kelvaron::tools
