#include "platform/posix/process/heap_list.h"

#include <utility>

#include "platform/posix/process/heap_layout_reader.h"

namespace kelvaron::platform::posix {

bool HeapList::First(HEAPLIST32& entry, int& error) {
  error = 0;
  if (Layout() == nullptr) {
    // Read without the lock, so that heap walks that look through the
    // snapshots meanwhile are not held up.
    std::shared_ptr<const HeapLayout> read = ReadHeapLayout(processId_, error);
    if (read == nullptr) return false;
    std::lock_guard lock(mutex_);
    // Two threads may both have read; the first to store wins, so a layout already handed out
    // stays the current one.
    if (layout_ == nullptr) layout_ = std::move(read);
  }
  std::lock_guard lock(mutex_);
  next_ = 0;
  return DeliverNext(entry);
}

bool HeapList::Next(HEAPLIST32& entry) {
  std::lock_guard lock(mutex_);
  return DeliverNext(entry);
}

std::shared_ptr<const HeapLayout> HeapList::Layout() const {
  std::lock_guard lock(mutex_);
  return layout_;
}

// The caller must hold mutex_.
bool HeapList::DeliverNext(HEAPLIST32& entry) {
  if (layout_ == nullptr || next_ >= layout_->heaps.size()) return false;
  const HeapMapping& heap = layout_->heaps[next_++];
  entry.th32ProcessID = processId_;
  entry.th32HeapID = heap.start;
  entry.dwFlags = heap.programBreak ? kDefaultHeapFlag : 0;
  return true;
}

}  // namespace kelvaron::platform::posix
