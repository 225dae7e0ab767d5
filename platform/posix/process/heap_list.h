// The heap list of one snapshot: the heaps of one process, read from its
// memory map on the first Heap32ListFirst and kept for the snapshot's life,
// so that the heap walks of that process use them too.
#pragma once

#include <memory>
#include <mutex>

#include "platform/posix/process/heap_layout.h"
#include "platform/process_services.h"

namespace kelvaron::platform::posix {

// Marks the program break in HEAPLIST32::dwFlags, as HF32_DEFAULT marks the
// default heap on Windows.
constexpr DWORD kDefaultHeapFlag = 1;

class HeapList {
 public:
  explicit HeapList(DWORD processId) : processId_(processId) {}

  DWORD ProcessId() const { return processId_; }

  // Reads the heaps unless read before and fills entry with the first; false
  // when the process has no heaps to show, with the errno value of the read
  // that failed in error (0 when there are no heaps). Throws std::bad_alloc
  // when memory is short.
  bool First(HEAPLIST32& entry, int& error);
  bool Next(HEAPLIST32& entry);

  // The heaps once First has read them, else nullptr.
  std::shared_ptr<const HeapLayout> Layout() const;

 private:
  bool DeliverNext(HEAPLIST32& entry);

  const DWORD processId_;
  mutable std::mutex mutex_;
  std::shared_ptr<const HeapLayout> layout_;
  std::size_t next_ = 0;
};

}  // namespace kelvaron::platform::posix
