#include "platform/posix/common/lasting.h"

#include <mutex>

namespace kelvaron::platform::posix {
namespace {

// A handful of services are made; room for all of them, with no allocation
// that could fail while one is being made.
constexpr int kMostObjects = 32;

struct KeptObject {
  LastingDestructor destructor;
  void* object;
};

std::mutex keptLock;
KeptObject kept[kMostObjects];
int keptCount = 0;

}  // namespace

void KeepForDestruction(LastingDestructor destructor, void* object) {
  const std::lock_guard<std::mutex> hold(keptLock);
  // Past the room an object simply lasts to the end, as it would anyway.
  if (keptCount < kMostObjects) kept[keptCount++] = {destructor, object};
}

void DestroyLastingObjects() {
  const std::lock_guard<std::mutex> hold(keptLock);
  while (keptCount > 0) {
    const KeptObject last = kept[--keptCount];
    last.destructor(last.object);
  }
}

}  // namespace kelvaron::platform::posix
