// Reads the heaps of one process: their ranges from /proc/PID/maps, parsed
// as it streams in, and what each has touched from /proc/PID/pagemap.
#pragma once

#include <memory>

#include "platform/posix/process/heap_layout.h"

namespace kelvaron::platform::posix {

// The heaps of process id, or nullptr when its memory map cannot be read
// (the process is gone or not ours to read: either file); a kernel thread, having no
// memory of its own, gives an empty layout. Throws std::bad_alloc when memory
// is short. On nullptr, error holds the errno value of the failed call.
std::shared_ptr<const HeapLayout> ReadHeapLayout(DWORD id, int& error);

}  // namespace kelvaron::platform::posix
