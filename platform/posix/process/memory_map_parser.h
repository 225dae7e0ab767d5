// Reads the heaps of a process out of the text of its memory map: the lines
// of /proc/PID/maps, or those of /proc/PID/smaps, whose fields after each
// line give the touched figures (without them a heap has touched nothing
// yet; the survey fills its figures from the page map). Any text is accepted: a line that is
// neither a mapping's header nor a field of the form "Name: N kB" ends the mapping it is in, so
// that no figure is ever counted for the wrong mapping; a mapping with a malformed header is none
// of the heaps.
#pragma once

#include <string_view>

#include "platform/posix/process/heap_layout.h"

namespace kelvaron::platform::posix {

class MemoryMapParser {
 public:
  // One line, without its newline. Throws std::bad_alloc when memory is short.
  void AddLine(std::string_view line);
  // The heaps of all lines so far; the parser is empty afterwards.
  HeapLayout Finish();

 private:
  void EndMapping();

  HeapLayout layout_;
  bool inHeap_ = false;
  HeapMapping current_{};
  SIZE_T residentBytes_ = 0;
  SIZE_T swappedBytes_ = 0;
};

// The heaps described by the whole text.
HeapLayout ParseMemoryMap(std::string_view text);

}  // namespace kelvaron::platform::posix
