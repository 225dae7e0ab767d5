#include "platform/posix/process/memory_map_parser.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace kelvaron::platform::posix {
namespace {

constexpr SIZE_T kMaxSize = std::numeric_limits<SIZE_T>::max();

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes blanks off the front of text; true when there was at least one.
bool SkipBlanks(std::string_view& text) {
  std::size_t count = 0;
  while (count < text.size() && IsBlank(text[count])) ++count;
  text.remove_prefix(count);
  return count > 0;
}

// Takes a hexadecimal number off the front of text.
std::optional<std::uint64_t> TakeHex(std::string_view& text) {
  std::uint64_t value = 0;
  std::size_t count = 0;
  for (; count < text.size(); ++count) {
    int digit = HexValue(text[count]);
    if (digit < 0) break;
    if (value > (std::numeric_limits<std::uint64_t>::max() >> 4)) return std::nullopt;
    value = (value << 4) | static_cast<std::uint64_t>(digit);
  }
  if (count == 0) return std::nullopt;
  text.remove_prefix(count);
  return value;
}

// Takes a decimal number off the front of text.
std::optional<std::uint64_t> TakeDecimal(std::string_view& text) {
  std::uint64_t value = 0;
  std::size_t count = 0;
  for (; count < text.size() && IsDigit(text[count]); ++count) {
    auto digit = static_cast<std::uint64_t>(text[count] - '0');
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  if (count == 0) return std::nullopt;
  text.remove_prefix(count);
  return value;
}

bool TakeChar(std::string_view& text, char expected) {
  if (text.empty() || text.front() != expected) return false;
  text.remove_prefix(1);
  return true;
}

struct MappingHeader {
  std::uint64_t start;
  std::uint64_t end;
  std::string_view permissions;
  std::string_view path;
};

// "start-end perms offset major:minor inode [path]", as the kernel writes it.
std::optional<MappingHeader> ParseHeader(std::string_view line) {
  MappingHeader header{};
  auto start = TakeHex(line);
  if (!start || !TakeChar(line, '-')) return std::nullopt;
  auto end = TakeHex(line);
  if (!end || *start >= *end || *end > std::numeric_limits<ULONG_PTR>::max()) return std::nullopt;
  if (*end - *start > kMaxSize) return std::nullopt;
  if (!SkipBlanks(line) || line.size() < 4) return std::nullopt;
  header.permissions = line.substr(0, 4);
  line.remove_prefix(4);
  for (char c : header.permissions) {
    if (c != 'r' && c != 'w' && c != 'x' && c != 's' && c != 'p' && c != '-') return std::nullopt;
  }
  if (!SkipBlanks(line) || !TakeHex(line)) return std::nullopt;                         // offset
  if (!SkipBlanks(line) || !TakeHex(line) || !TakeChar(line, ':') || !TakeHex(line)) {  // device
    return std::nullopt;
  }
  if (!SkipBlanks(line) || !TakeDecimal(line)) return std::nullopt;  // inode
  if (!line.empty() && !SkipBlanks(line)) return std::nullopt;
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  header.start = *start;
  header.end = *end;
  header.path = line;
  return header;
}

// Whether line, were it a header, could be a heap's: its permissions (after
// the first blanks) are "rw-p", or it ends with "[heap]". This costs far less
// than parsing it; only the few lines that pass are parsed.
bool MayBeHeapHeader(std::string_view line) {
  const std::size_t blank = line.find_first_of(" \t");
  if (blank == std::string_view::npos) return false;
  const std::size_t permissions = line.find_first_not_of(" \t", blank);
  if (permissions != std::string_view::npos && line.substr(permissions, 4) == "rw-p") return true;
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  return line.ends_with("[heap]");
}

// The name of a field line ("Name:"), or empty when line is none.
std::string_view FieldName(std::string_view line) {
  if (line.empty() || !IsLetter(line.front())) return {};
  std::size_t count = 1;
  while (count < line.size() &&
         (IsLetter(line[count]) || IsDigit(line[count]) || line[count] == '_')) {
    ++count;
  }
  if (count >= line.size() || line[count] != ':') return {};
  return line.substr(0, count);
}

// The bytes of a field value "   N kB" (saturating), or nothing when the
// value has another form.
std::optional<SIZE_T> FieldBytes(std::string_view value) {
  SkipBlanks(value);
  auto kilobytes = TakeDecimal(value);
  if (!kilobytes || !SkipBlanks(value) || !value.starts_with("kB")) return std::nullopt;
  value.remove_prefix(2);
  SkipBlanks(value);
  if (!value.empty()) return std::nullopt;
  if (*kilobytes > kMaxSize / 1024) return kMaxSize;
  return static_cast<SIZE_T>(*kilobytes * 1024);
}

}  // namespace

void MemoryMapParser::AddLine(std::string_view line) {
  // Outside a heap only a header counts, and a header begins with a digit of
  // its start address: most lines (the fields of other mappings) end here.
  if (!inHeap_ && (line.empty() || HexValue(line.front()) < 0)) return;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::string_view name = FieldName(line);
  if (!name.empty()) {
    // Of a heap's fields only two figures count; the value of any other is
    // not read.
    SIZE_T* figure = name == "Rss" ? &residentBytes_ : name == "Swap" ? &swappedBytes_ : nullptr;
    if (!inHeap_ || figure == nullptr) return;
    std::optional<SIZE_T> bytes = FieldBytes(line.substr(name.size() + 1));
    if (bytes) *figure = *bytes;
    return;
  }
  EndMapping();
  if (!MayBeHeapHeader(line)) return;
  std::optional<MappingHeader> header = ParseHeader(line);
  if (!header) return;
  bool programBreak = header->path == "[heap]";
  bool anonymousPrivateWritable = header->path.empty() && header->permissions == "rw-p";
  if (!programBreak && !anonymousPrivateWritable) return;
  inHeap_ = true;
  current_ = HeapMapping{static_cast<ULONG_PTR>(header->start),
                         static_cast<SIZE_T>(header->end - header->start), 0, programBreak};
}

void MemoryMapParser::EndMapping() {
  if (inHeap_) {
    SIZE_T touched =
        residentBytes_ > kMaxSize - swappedBytes_ ? kMaxSize : residentBytes_ + swappedBytes_;
    current_.touched = std::min(touched, current_.size);
    layout_.heaps.push_back(current_);
  }
  inHeap_ = false;
  residentBytes_ = 0;
  swappedBytes_ = 0;
}

HeapLayout MemoryMapParser::Finish() {
  EndMapping();
  auto& heaps = layout_.heaps;
  auto byStart = [](const HeapMapping& a, const HeapMapping& b) { return a.start < b.start; };
  if (!std::is_sorted(heaps.begin(), heaps.end(), byStart)) {
    std::stable_sort(heaps.begin(), heaps.end(), byStart);
  }
  auto sameStart = [](const HeapMapping& a, const HeapMapping& b) { return a.start == b.start; };
  heaps.erase(std::unique(heaps.begin(), heaps.end(), sameStart), heaps.end());
  HeapLayout finished = std::move(layout_);
  layout_ = HeapLayout{};
  return finished;
}

HeapLayout ParseMemoryMap(std::string_view text) {
  MemoryMapParser parser;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    if (end == std::string_view::npos) end = text.size();
    parser.AddLine(text.substr(0, end));
    text.remove_prefix(end < text.size() ? end + 1 : end);
  }
  return parser.Finish();
}

}  // namespace kelvaron::platform::posix
