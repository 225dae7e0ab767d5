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
  // exeName. A process that has ended, whose heaps may not be read, or whose
  // id now names a process of another name keeps 0 and 0; a heap or block
  // that cannot be read adds nothing; the totals are 64-bit. False
  // when the measurement failed for want of a system resource (memory,
  // handles, file descriptors): the figures would be wrong, not 0.
  bool Measure(DWORD processId, LPCSTR exeName, std::uint64_t& UsedBytes,
               std::uint64_t& TotalBytes);

 private:
  void SumHeapBlocks(DWORD processId, ULONG_PTR heapId, std::uint64_t& UsedBytes,
                     std::uint64_t& TotalBytes);
};

// Whether a failure with this error of the process services was for want of
// a system resource, not a fact about the process.
bool IsResourceFailure(DWORD error);

}  // namespace kelvaron::survey
