#include "registration/registry_tree.h"

#include "platform/constants.h"
#include "platform/services.h"
#include "registration/key_trail.h"

namespace kelvaron::registration {

using namespace platform;

namespace {

// Sub-key names are at most 255 bytes.
constexpr DWORD kSubKeyNameBuffer = 256;
// Value names of the script are shorter; a longer one gives ERROR_MORE_DATA,
// which still tells that a value is there.
constexpr DWORD kValueNameBuffer = 4096;

// Opens from\name for the removal and adds it to the trail: 0, the
// registry's error, or ERROR_NOT_ENOUGH_MEMORY when the trail has no room.
LONG OpenOnto(KeyTrail& trail, HKEY from, LPCSTR name) {
  HKEY opened = nullptr;
  const LONG result = Registry().RegOpenKeyExA(from, name, 0, KEY_READ | KEY_WRITE, &opened);
  if (result != ERROR_SUCCESS) return result;
  return trail.Push(opened, name) ? ERROR_SUCCESS : ERROR_NOT_ENOUGH_MEMORY;
}

}  // namespace

LONG DeleteKeyTree(HKEY parent, LPCSTR name) {
  // An empty name would open the parent itself and remove it with all it
  // holds.
  if (name == nullptr || name[0] == '\0') return ERROR_INVALID_PARAMETER;
  // The keys on the way down are kept on a trail, not on the stack, so that
  // a tree of any depth can be removed.
  KeyTrail trail;
  LONG result = OpenOnto(trail, parent, name);
  while (result == ERROR_SUCCESS && !trail.Empty()) {
    // Always index 0: each removal moves the remaining sub-keys down.
    char child[kSubKeyNameBuffer];
    DWORD size = sizeof child;
    if (Registry().RegEnumKeyExA(trail.Deepest(), 0, child, &size, nullptr, nullptr, nullptr,
                                 nullptr) == ERROR_SUCCESS) {
      result = OpenOnto(trail, trail.Deepest(), child);
      continue;
    }
    // No sub-key is left: the key is closed, then removed from the one above.
    trail.CloseDeepest();
    result = Registry().RegDeleteKeyA(trail.Above(parent), trail.DeepestName());
    trail.Pop();
  }
  return result;
}

bool HasChildKeys(HKEY key) {
  DWORD subKeys = 0;
  if (Registry().RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr,
                                  nullptr, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  return subKeys != 0;
}

bool HasNamedValues(HKEY key) {
  DWORD values = 0;
  if (Registry().RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                  &values, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS ||
      values == 0) {
    return false;
  }
  if (values >= 2) return true;
  char name[kValueNameBuffer];
  DWORD size = sizeof name;
  const LONG got =
      Registry().RegEnumValueA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr);
  if (got == ERROR_MORE_DATA) return true;
  return got == ERROR_SUCCESS && name[0] != '\0';
}

}  // namespace kelvaron::registration
