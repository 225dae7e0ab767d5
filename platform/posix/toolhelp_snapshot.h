// What a snapshot handle owns: the process list, the heap list of one
// process, or both, as the snapshot's flags asked.
#pragma once

#include <memory>
#include <utility>

#include "platform/posix/heap_list.h"
#include "platform/posix/kernel_object.h"
#include "platform/posix/process_list.h"

namespace kelvaron::platform::posix {

class ToolhelpSnapshot final : public KernelObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::kSnapshot;

  ToolhelpSnapshot(std::unique_ptr<ProcessList> processes, std::unique_ptr<HeapList> heaps)
      : KernelObject(kKind), processes_(std::move(processes)), heaps_(std::move(heaps)) {}

  // Either is nullptr when the snapshot was not asked to hold it.
  ProcessList* processes() const { return processes_.get(); }
  HeapList* heaps() const { return heaps_.get(); }

 private:
  const std::unique_ptr<ProcessList> processes_;
  const std::unique_ptr<HeapList> heaps_;
};

}  // namespace kelvaron::platform::posix
