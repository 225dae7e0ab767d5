// Measures the heap blocks of one listed process, found by its id: the bytes
// of blocks in use and of all blocks.
#pragma once

#include <cstdint>

#include "platform/process_services.h"
#include "platform/types.h"

namespace kelvaron::survey {

using platform::DWORD;
using platform::LPCSTR;
using platform::ULONG_PTR;

class MemoryProbe {
 public:
  MemoryProbe() = default;
  virtual ~MemoryProbe() = default;
  MemoryProbe(const MemoryProbe&) = delete;
  MemoryProbe& operator=(const MemoryProbe&) = delete;

  // Sets both figures to 0, then adds every block of every heap of process
  // processId, which a process snapshot listed with the executable name
  // exeName. A process that has ended, whose heaps cannot be read for any
  // reason of its own (refused, or a heap list too large to copy), or whose
  // id now names a process of another name keeps 0 and 0; a heap or block
  // that cannot be read adds nothing; the totals are 64-bit. False when the
  // measurement failed for a shortage of this process that the process
  // services call its own (no memory, no file descriptor): the figures, this
  // one's and every later one's, would be wrong, not 0.
  bool Measure(DWORD processId, LPCSTR exeName, std::uint64_t& UsedBytes,
               std::uint64_t& TotalBytes);

 private:
  void SumHeapBlocks(DWORD processId, ULONG_PTR heapId, std::uint64_t& UsedBytes,
                     std::uint64_t& TotalBytes);
};

}  // namespace kelvaron::survey
