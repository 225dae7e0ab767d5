// Task memory of the Linux runtime: the C heap, so that a block from any
// module of the process, and every automation string, is freed by any other.
#include <cstdint>
#include <cstdlib>

#include "platform/automation/runtime_services.h"

namespace kelvaron::platform {
namespace {

// No block can be larger than half the address space; a request beyond it
// is refused here rather than passed on.
constexpr SIZE_T kMaxBlock = PTRDIFF_MAX;

}  // namespace

void* KELVARON_STDCALL CoTaskMemAlloc(SIZE_T size) {
  if (size > kMaxBlock) return nullptr;
  // A block of 0 bytes is still a block of its own, as the platform's is.
  return std::malloc(size == 0 ? 1 : size);
}

void* KELVARON_STDCALL CoTaskMemRealloc(void* block, SIZE_T size) {
  if (block == nullptr) return CoTaskMemAlloc(size);
  if (size == 0) {
    std::free(block);
    return nullptr;
  }
  if (size > kMaxBlock) return nullptr;
  return std::realloc(block, size);
}

void KELVARON_STDCALL CoTaskMemFree(void* block) { std::free(block); }

}  // namespace kelvaron::platform
