// Walking the heap lists of snapshots and the blocks of one heap.
#include <unistd.h>

#include <memory>
#include <new>
#include <utility>

#include "platform/constants.h"
#include "platform/posix/common/bool_result.h"
#include "platform/posix/common/thread_last_error.h"
#include "platform/posix/process/heap_blocks.h"
#include "platform/posix/process/heap_layout_reader.h"
#include "platform/posix/process/linux_process_services.h"
#include "platform/posix/process/process_errors.h"
#include "platform/posix/process/toolhelp_snapshot.h"

namespace kelvaron::platform::posix {
namespace {

// Fills entry with block `index` of heap (of process id); false when the
// heap has no such block. The index stays in dwResvd for Heap32Next.
bool FillBlock(HEAPENTRY32& entry, DWORD id, const HeapMapping& heap, std::size_t index) {
  HeapBlocks blocks = BlocksOf(heap);
  // entry is left untouched, so on an unchanged heap a repeated Heap32Next past the end works out
  // the same index and fails again.
  if (index >= blocks.count) return false;
  const HeapBlock& block = blocks.blocks[index];
  entry.hHandle = reinterpret_cast<HANDLE>(block.address);
  entry.dwAddress = block.address;
  entry.dwBlockSize = block.size;
  entry.dwFlags = block.flags;
  entry.dwLockCount = 0;
  entry.dwResvd = static_cast<DWORD>(index);
  entry.th32ProcessID = id;
  entry.th32HeapID = heap.start;
  return true;
}

}  // namespace

BOOL LinuxProcessServices::Heap32ListFirst(HANDLE hSnapshot, HEAPLIST32* lphl) {
  auto snapshot = handles_.Find<ToolhelpSnapshot>(hSnapshot);
  if (lphl == nullptr || lphl->dwSize < sizeof(HEAPLIST32) || snapshot == nullptr ||
      snapshot->Heaps() == nullptr) {
    SetThreadLastError(ERROR_INVALID_PARAMETER);
    return kFalse;
  }
  try {
    int error = 0;
    if (snapshot->Heaps()->First(*lphl, error)) return kTrue;
    SetThreadLastError(error == 0 ? ERROR_NO_MORE_FILES : ProcessErrorOf(error));
    return kFalse;
  } catch (const std::bad_alloc&) {
    SetThreadLastError(ERROR_NOT_ENOUGH_MEMORY);
    return kFalse;
  }
}

// Unlike Heap32ListFirst, this sets no last error itself: the end of the list and an unusable
// handle both give just kFalse.
BOOL LinuxProcessServices::Heap32ListNext(HANDLE hSnapshot, HEAPLIST32* lphl) {
  if (lphl == nullptr || lphl->dwSize < sizeof(HEAPLIST32)) return kFalse;
  auto snapshot = handles_.Find<ToolhelpSnapshot>(hSnapshot);
  if (snapshot == nullptr || snapshot->Heaps() == nullptr) return kFalse;
  return ToBool(snapshot->Heaps()->Next(*lphl));
}

BOOL LinuxProcessServices::Heap32First(HEAPENTRY32* lphe, DWORD th32ProcessID,
                                       ULONG_PTR th32HeapID) {
  if (lphe == nullptr || lphe->dwSize < sizeof(HEAPENTRY32)) return kFalse;
  // Id 0 stands for the calling process; the entry gets the real id, which Heap32Next then uses as
  // it is.
  DWORD id = th32ProcessID != 0 ? th32ProcessID : static_cast<DWORD>(::getpid());
  try {
    std::shared_ptr<const HeapLayout> heaps = HeapsHolding(id, th32HeapID);
    if (heaps == nullptr) return kFalse;
    // HeapsHolding gives only a layout in which this heap is found, so Find cannot give nullptr
    // here; heaps keeps the mapping alive meanwhile.
    return ToBool(FillBlock(*lphe, id, *heaps->Find(th32HeapID), 0));
  } catch (const std::bad_alloc&) {
    return kFalse;
  }
}

// The walk's whole state lies in *lphe: th32ProcessID, th32HeapID and dwResvd must come back as
// the last call left them.
BOOL LinuxProcessServices::Heap32Next(HEAPENTRY32* lphe) {
  if (lphe == nullptr || lphe->dwSize < sizeof(HEAPENTRY32)) return kFalse;
  try {
    std::shared_ptr<const HeapLayout> heaps = HeapsHolding(lphe->th32ProcessID, lphe->th32HeapID);
    if (heaps == nullptr) return kFalse;
    // After Heap32First dwResvd is 0, so this asks for block 1, the free rest of a partly touched
    // heap; the next call asks for 2 and ends the walk.
    std::size_t next = static_cast<std::size_t>(lphe->dwResvd) + 1;
    return ToBool(FillBlock(*lphe, lphe->th32ProcessID, *heaps->Find(lphe->th32HeapID), next));
  } catch (const std::bad_alloc&) {
    return kFalse;
  }
}

// Snapshots are asked first, which spares a new read. A fresh read is not stored, so without such
// a snapshot each call reads the map again.
std::shared_ptr<const HeapLayout> LinuxProcessServices::HeapsHolding(DWORD id, ULONG_PTR heap) {
  std::shared_ptr<const HeapLayout> found;
  handles_.VisitUntil([&](const KernelObject& object) {
    if (object.Kind() != ToolhelpSnapshot::kKind) return false;
    const HeapList* list = static_cast<const ToolhelpSnapshot&>(object).Heaps();
    if (list == nullptr || list->ProcessId() != id) return false;
    // This takes the list's lock inside the table's lock, so code that holds a list's lock must
    // not call into the table.
    std::shared_ptr<const HeapLayout> layout = list->Layout();
    if (layout == nullptr || layout->Find(heap) == nullptr) return false;
    found = std::move(layout);
    return true;
  });
  // The read comes after the visit, with the table's lock released, so that other handle calls are
  // not held up by it.
  if (found == nullptr) {
    int error = 0;
    found = ReadHeapLayout(id, error);
    if (found != nullptr && found->Find(heap) == nullptr) found = nullptr;
  }
  return found;
}

}  // namespace kelvaron::platform::posix
