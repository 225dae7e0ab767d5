#include "registration/registry_tree.h"

#include "platform/constants.h"
#include "platform/key_tree_removal.h"
#include "platform/services.h"

namespace kelvaron::registration {

using namespace platform;

namespace {

// Value names of the script are shorter; a longer one gives ERROR_MORE_DATA,
// which still tells that a value is there.
constexpr DWORD kValueNameBuffer = 4096;

}  // namespace

LONG DeleteKeyTree(HKEY parent, LPCSTR name) {
  // An empty name would open the parent itself and remove it with all it
  // holds.
  if (name == nullptr || name[0] == '\0') return ERROR_INVALID_PARAMETER;
  // A key that is not there is a failure of the script's removal.
  return RemoveKeyTree(Registry(), Tasks(), parent, name, {KEY_READ | KEY_WRITE, false});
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
