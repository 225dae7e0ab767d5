#include "tools/registry_import.h"

#include <vector>

#include "platform/constants.h"
#include "platform/scoped_key.h"

namespace kelvaron::tools {

using namespace platform;

LONG DeleteRegistryTree(RegistryServices& registry, HKEY root, const std::string& path) {
  ScopedKey key(registry);
  const LONG opened = registry.RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS, key.receive());
  if (opened == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
  if (opened != ERROR_SUCCESS) return opened;
  DWORD longest = 0;
  LONG result = registry.RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, nullptr, &longest,
                                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (result != ERROR_SUCCESS) return result;
  std::vector<char> name(longest + 1);
  for (;;) {
    DWORD size = static_cast<DWORD>(name.size());
    result = registry.RegEnumKeyExA(key.get(), 0, name.data(), &size, nullptr, nullptr, nullptr,
                                    nullptr);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result == ERROR_MORE_DATA) {
      name.resize(name.size() * 2);
      continue;
    }
    if (result != ERROR_SUCCESS) return result;
    result = DeleteRegistryTree(registry, key.get(), std::string(name.data(), size));
    if (result != ERROR_SUCCESS) return result;
  }
  key.receive();  // closed before its key goes
  result = registry.RegDeleteKeyA(root, path.c_str());
  return result == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : result;
}

LONG ApplyRegChanges(RegistryServices& registry, const std::vector<RegKeyChange>& changes,
                     std::string& error) {
  for (const RegKeyChange& change : changes) {
    if (change.remove) {
      const LONG removed = DeleteRegistryTree(registry, change.root, change.path);
      if (removed != ERROR_SUCCESS) {
        error = "removing [" + change.name + "]";
        return removed;
      }
      continue;
    }
    ScopedKey key(registry);
    const LONG created = registry.RegCreateKeyExA(change.root, change.path.c_str(), 0, nullptr,
                                                  REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                                  key.receive(), nullptr);
    if (created != ERROR_SUCCESS) {
      error = "making [" + change.name + "]";
      return created;
    }
    for (const RegValueChange& value : change.values) {
      LONG result = ERROR_SUCCESS;
      if (value.remove) {
        result = registry.RegDeleteValueA(key.get(), value.name.c_str());
        if (result == ERROR_FILE_NOT_FOUND) result = ERROR_SUCCESS;
      } else {
        result = registry.RegSetValueExA(key.get(), value.name.c_str(), 0, value.type,
                                         reinterpret_cast<const BYTE*>(value.data.data()),
                                         static_cast<DWORD>(value.data.size()));
      }
      if (result != ERROR_SUCCESS) {
        error = "writing a value of [" + change.name + "]";
        return result;
      }
    }
  }
  return ERROR_SUCCESS;
}

}  // namespace kelvaron::tools
