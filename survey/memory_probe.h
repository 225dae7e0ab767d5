// Measures the heap blocks of the first running process that bears a given
// executable name: the bytes of blocks in use and of all blocks.
#pragma once

#include "platform/process_services.h"
#include "platform/types.h"

namespace kelvaron::survey {

using platform::DWORD;
using platform::LPCSTR;
using platform::ULONG_PTR;

class MemoryProbe {
 public:
  MemoryProbe();
  virtual ~MemoryProbe() = default;
  MemoryProbe(const MemoryProbe&) = delete;
  MemoryProbe& operator=(const MemoryProbe&) = delete;

  // Copies name (at most 511 bytes before its NUL are kept).
  void SetExecutableName(LPCSTR name);

  // Sets both figures to 0, then adds every block of every heap of the first
  // process in a fresh snapshot whose name equals the one set, case aside.
  // Whatever cannot be read adds nothing; totals saturate at 0xFFFFFFFF.
  void Measure(DWORD& UsedBytes, DWORD& TotalBytes);

 private:
  bool FindProcess(platform::PROCESSENTRY32& entry);
  void SumHeapBlocks(DWORD processId, ULONG_PTR heapId, DWORD& UsedBytes, DWORD& TotalBytes);

  char ExeName[512];
};

}  // namespace kelvaron::survey
