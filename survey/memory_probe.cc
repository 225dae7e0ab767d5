#include "survey/memory_probe.h"

#include "platform/ansi_text.h"
#include "platform/constants.h"
#include "platform/scoped_handles.h"
#include "platform/services.h"
#include "survey/saturating.h"

namespace kelvaron::survey {

using namespace platform;

MemoryProbe::MemoryProbe() { ExeName[0] = '\0'; }

void MemoryProbe::SetExecutableName(LPCSTR name) { lstrcpynA(ExeName, name, sizeof ExeName); }

bool MemoryProbe::FindProcess(PROCESSENTRY32& entry) {
  ProcessServices& processes = Processes();
  ScopedSnapshot snapshot(processes.CreateToolhelp32Snapshot(TH32CS_SNAPALL, 0));
  entry.dwSize = sizeof entry;
  BOOL delivered = processes.Process32First(snapshot.get(), &entry);
  while (delivered) {
    entry.szExeFile[sizeof entry.szExeFile - 1] = '\0';
    if (lstrcmpiA(entry.szExeFile, ExeName) == 0) return true;
    entry.dwSize = sizeof entry;
    delivered = processes.Process32Next(snapshot.get(), &entry);
  }
  return false;
}

void MemoryProbe::Measure(DWORD& UsedBytes, DWORD& TotalBytes) {
  UsedBytes = 0;
  TotalBytes = 0;
  PROCESSENTRY32 entry{};
  if (!FindProcess(entry)) return;

  ProcessServices& processes = Processes();
  ScopedSnapshot heaps(processes.CreateToolhelp32Snapshot(TH32CS_SNAPALL, entry.th32ProcessID));
  HEAPLIST32 heap{};
  heap.dwSize = sizeof heap;
  BOOL delivered = processes.Heap32ListFirst(heaps.get(), &heap);
  while (delivered) {
    SumHeapBlocks(entry.th32ProcessID, heap.th32HeapID, UsedBytes, TotalBytes);
    heap.dwSize = sizeof heap;
    delivered = processes.Heap32ListNext(heaps.get(), &heap);
  }
}

void MemoryProbe::SumHeapBlocks(DWORD processId, ULONG_PTR heapId, DWORD& UsedBytes,
                                DWORD& TotalBytes) {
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
