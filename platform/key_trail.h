// The keys open on the way down a tree, from its top to the key being
// worked on, each with its name in the key above it: what a walk of any
// depth keeps in task memory rather than on the stack.
#pragma once

#include "platform/registry_services.h"
#include "platform/task_memory.h"
#include "platform/types.h"

namespace kelvaron::platform {

class KeyTrail {
 public:
  // Keys are closed through registry; the trail is kept in memory.
  KeyTrail(RegistryServices& registry, TaskMemory& memory) : registry_(registry), memory_(memory) {}
  // Closes every key still on the trail.
  ~KeyTrail();
  KeyTrail(const KeyTrail&) = delete;
  KeyTrail& operator=(const KeyTrail&) = delete;

  // Adds key, an open key now owned, named name, as the deepest. False, with
  // key closed, when task memory has no room for it.
  bool Push(HKEY key, LPCSTR name);
  // Closes the deepest key, if it is still open, and takes it off.
  void Pop();
  // Closes the deepest key but keeps its place and name.
  void CloseDeepest();

  bool Empty() const { return count_ == 0; }
  HKEY Deepest() const { return levels_[count_ - 1].key; }
  LPCSTR DeepestName() const { return names_ + levels_[count_ - 1].nameAt; }
  // The key that holds the deepest one: the one above it, or top for the
  // first.
  HKEY Above(HKEY top) const { return count_ >= 2 ? levels_[count_ - 2].key : top; }

 private:
  struct Level {
    HKEY key;
    SIZE_T nameAt;
  };

  template <typename T>
  bool MakeRoom(T*& block, SIZE_T& room, SIZE_T needed);

  RegistryServices& registry_;
  TaskMemory& memory_;
  Level* levels_ = nullptr;
  SIZE_T count_ = 0;
  SIZE_T levelRoom_ = 0;
  char* names_ = nullptr;
  SIZE_T nameBytes_ = 0;
  SIZE_T nameRoom_ = 0;
};

}  // namespace kelvaron::platform
