/*
 * Passes each TaskMemory call on to the namespace's function of the same name; without the
 * platform:: qualifier, each name would find the member itself and recurse.
 */
#include "platform/runtime_task_memory.h"

#include "platform/automation/runtime_services.h"

namespace kelvaron::platform {

void* RuntimeTaskMemory::CoTaskMemAlloc(SIZE_T size) { return platform::CoTaskMemAlloc(size); }

void* RuntimeTaskMemory::CoTaskMemRealloc(void* block, SIZE_T size) {
  return platform::CoTaskMemRealloc(block, size);
}

void RuntimeTaskMemory::CoTaskMemFree(void* block) { platform::CoTaskMemFree(block); }

}  // namespace kelvaron::platform
