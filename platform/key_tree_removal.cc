#include "platform/key_tree_removal.h"

#include <cstring>

#include "platform/constants.h"
#include "platform/key_trail.h"

namespace kelvaron::platform {

namespace {

// Sub-key names are at most 255 bytes.
constexpr DWORD kSubKeyNameBuffer = 256;

}  // namespace

LONG RemoveKeyTree(RegistryServices& registry, TaskMemory& memory, HKEY parent, LPCSTR name,
                   const KeyTreeRemoval& rules) {
  KeyTrail trail(registry, memory);
  // Opens from\child and adds it to the trail: 0, the registry's error, or
  // ERROR_NOT_ENOUGH_MEMORY when the trail has no room.
  const auto openOnto = [&](HKEY from, LPCSTR child) {
    HKEY opened = nullptr;
    const LONG result = registry.RegOpenKeyExA(from, child, 0, rules.access, &opened);
    if (result != ERROR_SUCCESS) return result;
    return trail.Push(opened, child) ? ERROR_SUCCESS : ERROR_NOT_ENOUGH_MEMORY;
  };
  LONG result = openOnto(parent, name);
  if (result == ERROR_FILE_NOT_FOUND && rules.missingIsRemoved) return ERROR_SUCCESS;
  while (result == ERROR_SUCCESS && !trail.Empty()) {
    // Always index 0: each removal moves the remaining sub-keys down.
    char child[kSubKeyNameBuffer];
    DWORD size = sizeof child;
    result = registry.RegEnumKeyExA(trail.Deepest(), 0, child, &size, nullptr, nullptr, nullptr,
                                    nullptr);
    if (result == ERROR_SUCCESS) {
      if (size >= sizeof child || std::strlen(child) != size) return ERROR_INVALID_DATA;
      result = openOnto(trail.Deepest(), child);
      // Removed meanwhile: the next listing tells what is left.
      if (result == ERROR_FILE_NOT_FOUND && rules.missingIsRemoved) result = ERROR_SUCCESS;
      continue;
    }
    if (result != ERROR_NO_MORE_ITEMS) break;
    // No sub-key is left: the key is closed, then removed from the one above.
    trail.CloseDeepest();
    result = registry.RegDeleteKeyA(trail.Above(parent), trail.DeepestName());
    if (result == ERROR_FILE_NOT_FOUND && rules.missingIsRemoved) result = ERROR_SUCCESS;
    trail.Pop();
  }
  return result;
}

}  // namespace kelvaron::platform
