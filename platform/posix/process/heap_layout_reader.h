// Reads the heaps of one process: their ranges from /proc/PID/maps, parsed
// as it streams in, and what each has touched by a scan of /proc/PID/pagemap;
// where the kernel cannot scan a page map, both from /proc/PID/smaps, whose
// text the kernel makes by walking every mapping's pages (about twice the
// time).
#pragma once

#include <memory>

#include "platform/posix/process/heap_layout.h"

namespace kelvaron::platform::posix {

enum class TouchSource {
  kPageMapScan,  // the scan where the kernel has it, else the figures
  kMapFigures,   // the figures of /proc/PID/smaps alone
};

// The heaps of process id, or nullptr when its memory map cannot be read
// (the process is gone or not ours to read); a kernel thread, having no
// memory of its own, gives an empty layout. Throws std::bad_alloc when memory
// is short. On nullptr, error holds the errno value of the failed call.
std::shared_ptr<const HeapLayout> ReadHeapLayout(DWORD id, int& error,
                                                 TouchSource source = TouchSource::kPageMapScan);

}  // namespace kelvaron::platform::posix
