#include "registration/registry_tree.h"

#include "platform/constants.h"
#include "platform/services.h"
#include "registration/key_holder.h"

namespace kelvaron::registration {

using namespace platform;

namespace {

// Sub-key names are at most 255 bytes.
constexpr DWORD kSubKeyNameBuffer = 256;
// Value names of the script are shorter; a longer one gives ERROR_MORE_DATA,
// which still tells that a value is there.
constexpr DWORD kValueNameBuffer = 4096;

}  // namespace

LONG DeleteKeyTree(HKEY parent, LPCSTR name) {
  // An empty name would open the parent itself and remove it with all it
  // holds.
  if (name == nullptr || name[0] == '\0') return ERROR_INVALID_PARAMETER;
  KeyHolder key;
  const LONG opened = key.Acquire(parent, name, KEY_READ | KEY_WRITE);
  if (opened != ERROR_SUCCESS) return opened;
  // Always index 0: each removal moves the remaining sub-keys down.
  for (;;) {
    char child[kSubKeyNameBuffer];
    DWORD size = sizeof child;
    if (Registry().RegEnumKeyExA(key.get(), 0, child, &size, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    const LONG removed = DeleteKeyTree(key.get(), child);
    if (removed != ERROR_SUCCESS) return removed;
  }
  static_cast<void>(key.Close());
  return Registry().RegDeleteKeyA(parent, name);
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
