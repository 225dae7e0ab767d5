#include "platform/posix/runtime/registration/key_trees.h"

#include "platform/constants.h"
#include "platform/key_tree_removal.h"
#include "platform/runtime_task_memory.h"
#include "platform/scoped_key.h"

namespace kelvaron::runtime {

using namespace platform;

LONG RegistrySubKeyNames(RegistryServices& registry, HKEY root, const std::string& path,
                         std::vector<std::string>* names) {
  names->clear();
  ScopedKey key(registry);
  LONG result = registry.RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, key.Receive());
  if (result != ERROR_SUCCESS) return result;
  DWORD longest = 0;
  result = registry.RegQueryInfoKeyA(key.Get(), nullptr, nullptr, nullptr, nullptr, &longest,
                                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (result != ERROR_SUCCESS) return result;
  std::vector<char> buffer(longest + 1);
  for (DWORD index = 0;; ++index) {
    DWORD size = static_cast<DWORD>(buffer.size());
    result = registry.RegEnumKeyExA(key.Get(), index, buffer.data(), &size, nullptr, nullptr,
                                    nullptr, nullptr);
    if (result == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    if (result == ERROR_MORE_DATA) {
      // A longer name came meanwhile.
      buffer.resize(buffer.size() * 2);
      --index;
      continue;
    }
    if (result != ERROR_SUCCESS) return result;
    names->emplace_back(buffer.data(), size);
  }
}

LONG DeleteRegistryTree(RegistryServices& registry, HKEY root, const std::string& path) {
  // A key that is not there, or one gone meanwhile, is no failure.
  RuntimeTaskMemory memory;
  return RemoveKeyTree(registry, memory, root, path.c_str(), {KEY_READ, true});
}

LONG DeleteRegistryKeyIfEmpty(RegistryServices& registry, HKEY root, const std::string& path) {
  DWORD subKeys = 0, values = 0;
  {
    ScopedKey key(registry);
    LONG result = registry.RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, key.Receive());
    if (result == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (result != ERROR_SUCCESS) return result;
    result = registry.RegQueryInfoKeyA(key.Get(), nullptr, nullptr, nullptr, &subKeys, nullptr,
                                       nullptr, &values, nullptr, nullptr, nullptr, nullptr);
    if (result != ERROR_SUCCESS) return result;
  }
  if (subKeys != 0 || values != 0) return ERROR_SUCCESS;
  const LONG result = registry.RegDeleteKeyA(root, path.c_str());
  // A key that gained a sub-key meanwhile is no longer empty, and stays.
  return result == ERROR_FILE_NOT_FOUND || result == ERROR_ACCESS_DENIED ? ERROR_SUCCESS : result;
}

}  // namespace kelvaron::runtime
