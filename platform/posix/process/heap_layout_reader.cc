#include "platform/posix/process/heap_layout_reader.h"

#include <fcntl.h>

#include <cerrno>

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

}  // namespace

std::shared_ptr<const HeapLayout> ReadHeapLayout(DWORD id, int& error) {
  char path[32] = "/proc/";
  char* end = std::to_chars(path + 6, path + 16, id).ptr;
  std::memcpy(end, "/maps", 6);
  UniqueFd file(::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!file) {
    error = errno;
    return nullptr;
  }

  auto chunk = std::make_unique_for_overwrite<char[]>(kChunkBytes);
  MemoryMapParser parser;
  std::size_t held = 0;       // bytes of an unfinished line at the chunk's start
  bool skippingRest = false;  // the rest of an overlong line, up to its newline
  for (;;) {
    ssize_t got = ReadRetrying(file.Get(), chunk.get() + held, kChunkBytes - held);
    if (got < 0) {
      error = errno;
      return nullptr;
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
  HeapLayout layout = parser.Finish();
  if (layout.heaps.empty()) return std::make_shared<const HeapLayout>(std::move(layout));

  std::memcpy(end, "/pagemap", 9);
  UniqueFd pages(::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!pages) {
    error = errno;
    return nullptr;
  }
  if (!CountTouchedPages(pages.Get(), layout.heaps, error)) return nullptr;
  return std::make_shared<const HeapLayout>(std::move(layout));
}

}  // namespace kelvaron::platform::posix
