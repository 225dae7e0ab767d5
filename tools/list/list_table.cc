#include "tools/list/list_table.h"

#include <algorithm>

namespace kelvaron::tools {

namespace {

constexpr char kEllipsis[] = "\xE2\x80\xA6";

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte offset after the first count characters of text, or its size.
std::size_t AfterCharacters(const std::string& text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t seen = 0; at < text.size() && seen < count; ++seen) {
    ++at;
    while (at < text.size() && IsContinuationByte(text[at])) ++at;
  }
  return at;
}

std::size_t CharacterCount(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

}  // namespace

bool ParseSortKey(const std::string& text, SortKey& key) {
  const struct {
    const char* name;
    SortKey key;
  } keys[] = {{"pid", SortKey::kPid},
              {"name", SortKey::kName},
              {"used", SortKey::kUsed},
              {"total", SortKey::kTotal}};
  for (const auto& entry : keys) {
    if (text == entry.name) {
      key = entry.key;
      return true;
    }
  }
  return false;
}

void SortRows(std::vector<ListRow>& rows, SortKey key) {
  const auto before = [key](const ListRow& a, const ListRow& b) {
    switch (key) {
      case SortKey::kPid:
        return static_cast<platform::DWORD>(a.pid) < static_cast<platform::DWORD>(b.pid);
      case SortKey::kName:
        return a.name < b.name;
      case SortKey::kUsed:
        return a.usedBytes > b.usedBytes;
      case SortKey::kTotal:
        return a.totalBytes > b.totalBytes;
      case SortKey::kNone:
        break;
    }
    return false;
  };
  std::stable_sort(rows.begin(), rows.end(), before);
}

std::string FitToColumn(const std::string& shown, std::size_t width) {
  const std::size_t characters = CharacterCount(shown);
  if (characters <= width) return shown + std::string(width - characters, ' ');
  if (width == 0) return {};
  return shown.substr(0, AfterCharacters(shown, width - 1)) + kEllipsis;
}

}  // namespace kelvaron::tools
