#include "survey/memory_probe.h"

#include "platform/constants.h"
#include "platform/scoped_handles.h"
#include "platform/services.h"
#include "survey/saturating.h"

namespace kelvaron::survey {

using namespace platform;

namespace {

// The result of a measurement that stopped at a failed call: true (0 and 0
// stand) when the failure told of the process measured, false when it was a
// shortage of this process, which would leave every later figure wrong too.
bool FailureToldOfTheMeasuredProcess(ProcessServices& processes) {
  return !processes.IsOwnShortage(processes.GetLastError());
}

}  // namespace

// The process is opened first and its name checked on it, so that an id
// that passed to another program since the survey's snapshot is not
// measured; its heap list is the one snapshot taken of it.
bool MemoryProbe::Measure(DWORD processId, LPCSTR exeName, std::uint64_t& UsedBytes,
                          std::uint64_t& TotalBytes) {
  UsedBytes = 0;
  TotalBytes = 0;
  ProcessServices& processes = Processes();
  OwnedHandle process(processes.OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, 0, processId));
  if (!process) return FailureToldOfTheMeasuredProcess(processes);
  if (!processes.ProcessBearsName(process.Get(), exeName)) {
    return FailureToldOfTheMeasuredProcess(processes);
  }

  OwnedHandle heaps(processes.CreateToolhelp32Snapshot(TH32CS_SNAPHEAPLIST, processId));
  HEAPLIST32 heap{};
  heap.dwSize = sizeof heap;
  BOOL delivered = processes.Heap32ListFirst(heaps.Get(), &heap);
  if (!delivered) return FailureToldOfTheMeasuredProcess(processes);
  while (delivered) {
    SumHeapBlocks(processId, heap.th32HeapID, UsedBytes, TotalBytes);
    heap.dwSize = sizeof heap;
    delivered = processes.Heap32ListNext(heaps.Get(), &heap);
  }
  // Where an id outlives no process (Linux), a process that ended during the
  // walk may have left its id to another: what was read is not its own.
  if (!processes.ProcessStillRunning(process.Get())) {
    UsedBytes = 0;
    TotalBytes = 0;
  }
  return true;
}

void MemoryProbe::SumHeapBlocks(DWORD processId, ULONG_PTR heapId, std::uint64_t& UsedBytes,
                                std::uint64_t& TotalBytes) {
  ProcessServices& processes = Processes();
  HEAPENTRY32 block{};
  block.dwSize = sizeof block;
  BOOL delivered = processes.Heap32First(&block, processId, heapId);
  while (delivered) {
    AddSaturating(TotalBytes, block.dwBlockSize);
    if (block.dwFlags != LF32_FREE) AddSaturating(UsedBytes, block.dwBlockSize);
    block.dwSize = sizeof block;
    delivered = processes.Heap32Next(&block);
  }
}

}  // namespace kelvaron::survey
