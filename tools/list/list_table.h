// The rows of `kelvaron list` as ps and smem users expect them: ordered by a
// column, cut to the first few, and laid out in columns that stay aligned
// whatever a name's length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace kelvaron::tools {

// One program as the component answers for it; the name in UTF-8.
struct ListRow {
  platform::LONG index = 0;
  platform::LONG pid = 0;
  std::string name;
  std::uint64_t usedBytes = 0;
  std::uint64_t totalBytes = 0;
};

// kNone keeps the component's own order.
enum class SortKey { kNone, kPid, kName, kUsed, kTotal };

// The key that --sort names (pid, name, used, total); false for any other.
bool ParseSortKey(const std::string& text, SortKey& key);

// Orders rows by key: process ids and names ascending (names byte by byte),
// the figures largest first; rows that compare equal keep their order.
void SortRows(std::vector<ListRow>& rows, SortKey key);

// The width of the name column, in characters.
inline constexpr std::size_t kNameColumn = 32;
// The least width of a figure's column, wider than any figure of any unit
// that the component's 32-bit counts give.
inline constexpr std::size_t kFigureColumn = 14;

// Text that a terminal shows (TerminalText's) fitted to width characters:
// a longer one is cut, whole UTF-8 characters at a time, with "…" as its
// last character; a shorter one is padded with spaces.
std::string FitToColumn(const std::string& shown, std::size_t width);

}  // namespace kelvaron::tools
