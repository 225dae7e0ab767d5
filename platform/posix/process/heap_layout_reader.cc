#include "platform/posix/process/heap_layout_reader.h"

#include <fcntl.h>

#include <cerrno>

#include <atomic>
#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/posix/common/read_retrying.h"
#include "platform/posix/common/unique_fd.h"
#include "platform/posix/process/memory_map_parser.h"
#include "platform/posix/process/touched_pages.h"

namespace kelvaron::platform::posix {
namespace {

// Large enough for many mappings per read and for the longest line (a path of
// PATH_MAX after the header); a longer line is parsed by its start.
constexpr std::size_t kChunkBytes = std::size_t{64} * 1024;

// Parses the memory-map file named by path as it streams in; false on a
// failed open or read, with errno's value in error.
bool ParseMapFile(const char* path, HeapLayout& layout, int& error) {
  UniqueFd file(::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!file) {
    error = errno;
    return false;
  }
  auto chunk = std::make_unique_for_overwrite<char[]>(kChunkBytes);
  MemoryMapParser parser;
  std::size_t held = 0;       // bytes of an unfinished line at the chunk's start
  bool skippingRest = false;  // the rest of an overlong line, up to its newline
  for (;;) {
    ssize_t got = ReadRetrying(file.Get(), chunk.get() + held, kChunkBytes - held);
    if (got < 0) {
      error = errno;
      return false;
    }
    if (got == 0) break;
    std::string_view text(chunk.get(), held + static_cast<std::size_t>(got));
    for (std::size_t newline; (newline = text.find('\n')) != std::string_view::npos;) {
      if (!skippingRest) parser.AddLine(text.substr(0, newline));
      skippingRest = false;
      text.remove_prefix(newline + 1);
    }
    if (text.size() == kChunkBytes) {
      if (!skippingRest) parser.AddLine(text);
      skippingRest = true;
      text = {};
    }
    held = text.size();
    std::memmove(chunk.get(), text.data(), held);
  }
  if (held > 0 && !skippingRest) parser.AddLine({chunk.get(), held});
  layout = parser.Finish();
  return true;
}

// Set once a kernel has refused the page-map scan: it is not asked again.
std::atomic<bool> scanRefused{false};

}  // namespace

std::shared_ptr<const HeapLayout> ReadHeapLayout(DWORD id, int& error, TouchSource source) {
  char path[32] = "/proc/";
  char* end = std::to_chars(path + 6, path + 16, id).ptr;
  HeapLayout layout;
  if (source == TouchSource::kPageMapScan && !scanRefused.load(std::memory_order_relaxed)) {
    std::memcpy(end, "/maps", 6);
    if (!ParseMapFile(path, layout, error)) return nullptr;
    if (layout.heaps.empty()) return std::make_shared<const HeapLayout>(std::move(layout));
    std::memcpy(end, "/pagemap", 9);
    UniqueFd pages(::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!pages) {
      error = errno;
      return nullptr;
    }
    switch (CountTouchedPages(pages.Get(), layout.heaps, error)) {
      case PageCount::kCounted:
        return std::make_shared<const HeapLayout>(std::move(layout));
      case PageCount::kFailed:
        return nullptr;
      case PageCount::kUnsupported:
        scanRefused.store(true, std::memory_order_relaxed);
        break;
    }
  }
  // The memory map with every mapping's figures, read whole.
  std::memcpy(end, "/smaps", 7);
  if (!ParseMapFile(path, layout, error)) return nullptr;
  return std::make_shared<const HeapLayout>(std::move(layout));
}

}  // namespace kelvaron::platform::posix
