// What a snapshot handle owns: the process list, the heap list of one
// process, or both, as the snapshot's flags asked. The process list is taken
// when it is first walked, so that a snapshot taken for a process's heaps
// alone costs no listing of /proc; its picture is of that moment.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

#include "platform/posix/process/heap_list.h"
#include "platform/posix/process/kernel_object.h"
#include "platform/posix/process/process_list.h"

namespace kelvaron::platform::posix {

class ToolhelpSnapshot final : public KernelObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::kSnapshot;

  // files is nullptr when the snapshot was not asked to list processes.
  ToolhelpSnapshot(std::shared_ptr<ProcFiles> files, std::unique_ptr<HeapList> heaps)
      : KernelObject(kKind), files_(std::move(files)), heaps_(std::move(heaps)) {}

  // Either is nullptr when the snapshot was not asked to hold it, or when
  // the process list could not be taken; TakeError() then gives the errno
  // value of that failure (0 when it was not asked for).
  ProcessList* Processes() {
    std::lock_guard lock(taking_);
    if (processes_ == nullptr && files_ != nullptr) {
      processes_ = ProcessList::Take(std::move(files_), takeError_);
      files_ = nullptr;
    }
    return processes_.get();
  }
  int TakeError() {
    std::lock_guard lock(taking_);
    return takeError_;
  }
  HeapList* Heaps() const { return heaps_.get(); }

 private:
  std::mutex taking_;
  std::shared_ptr<ProcFiles> files_;
  std::unique_ptr<ProcessList> processes_;
  int takeError_ = 0;
  const std::unique_ptr<HeapList> heaps_;
};

}  // namespace kelvaron::platform::posix
