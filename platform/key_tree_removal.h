// The removal of a key with every key below it, deepest first, walked with
// the open keys on a trail in task memory rather than on the machine stack,
// so that a tree of any depth goes. Each caller keeps its own rules on the
// arguments around it; the walk's own rules are the few below.
#pragma once

#include "platform/registry_services.h"
#include "platform/task_memory.h"

namespace kelvaron::platform {

struct KeyTreeRemoval {
  // What each key of the tree is opened for.
  REGSAM access;
  // A key that is not there, the top one or one gone meanwhile, counts as
  // removed; otherwise its ERROR_FILE_NOT_FOUND stops the walk.
  bool missingIsRemoved;
};

// Removes parent\name and everything below it through registry. 0, or the
// registry's error (the first call that failed stops the walk, leaving what
// was not reached); ERROR_NOT_ENOUGH_MEMORY when the trail finds no room in
// memory; ERROR_INVALID_DATA for a sub-key whose listed name holds a NUL,
// which the calls would take for another key.
LONG RemoveKeyTree(RegistryServices& registry, TaskMemory& memory, HKEY parent, LPCSTR name,
                   const KeyTreeRemoval& rules);

}  // namespace kelvaron::platform
