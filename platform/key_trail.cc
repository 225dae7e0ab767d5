#include "platform/key_trail.h"

#include <cstring>

namespace kelvaron::platform {

// Grows block to hold at least needed elements of size bytes, doubling its
// room; false, with the block as it was, when there is no memory.
template <typename T>
bool KeyTrail::MakeRoom(T*& block, SIZE_T& room, SIZE_T needed) {
  if (needed <= room) return true;
  SIZE_T grown = room == 0 ? 64 : room;
  while (grown < needed) {
    if (grown > static_cast<SIZE_T>(-1) / 2 / sizeof(T)) return false;
    grown *= 2;
  }
  void* moved = memory_.CoTaskMemRealloc(block, grown * sizeof(T));
  if (moved == nullptr) return false;
  block = static_cast<T*>(moved);
  room = grown;
  return true;
}

KeyTrail::~KeyTrail() {
  while (!Empty()) Pop();
  memory_.CoTaskMemFree(levels_);
  memory_.CoTaskMemFree(names_);
}

bool KeyTrail::Push(HKEY key, LPCSTR name) {
  const SIZE_T length = std::strlen(name) + 1;
  if (!MakeRoom(levels_, levelRoom_, count_ + 1) ||
      !MakeRoom(names_, nameRoom_, nameBytes_ + length)) {
    static_cast<void>(registry_.RegCloseKey(key));
    return false;
  }
  std::memcpy(names_ + nameBytes_, name, length);
  levels_[count_++] = {key, nameBytes_};
  nameBytes_ += length;
  return true;
}

void KeyTrail::Pop() {
  CloseDeepest();
  nameBytes_ = levels_[--count_].nameAt;
}

void KeyTrail::CloseDeepest() {
  Level& deepest = levels_[count_ - 1];
  if (deepest.key != nullptr) static_cast<void>(registry_.RegCloseKey(deepest.key));
  deepest.key = nullptr;
}

}  // namespace kelvaron::platform
