/*
 * Reads a registry tree into flat rows, orders and prints them, and deletes such trees. ReadTree
 * and DeleteRegistryKeyTree both open a key by its full path from the root, take its subkey names
 * from SubKeys and recurse with ChildPath. Sorting and equality fold the case of key paths through
 * Lower, so a table need not match the registry's spelling of them.
 */
#include "tests/fakes/registry_rows.h"

#include <algorithm>
#include <tuple>

#include "platform/constants.h"
#include "platform/scoped_key.h"

namespace kelvaron::fakes {

using namespace platform;

namespace {

// Changes only A to Z, whatever the locale; other bytes stay as they are.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  return text;
}

// Gathers all names before returning, so a caller may delete the subkeys without shifting the
// indexes of a running enumeration. The buffer holds the longest key name, 255 characters, and its
// NUL.
std::vector<std::string> SubKeys(RegistryServices& registry, HKEY key) {
  std::vector<std::string> names;
  for (DWORD index = 0;; ++index) {
    char name[256];
    DWORD size = sizeof name;
    if (registry.RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      return names;
    }
    names.emplace_back(name, size);
  }
}

// The path of a subkey: the parent's path, a backslash and its name.
std::string ChildPath(const std::string& path, const std::string& name) {
  std::string child = path;
  child += '\\';
  child += name;
  return child;
}

// Adds the key's own row, then its values, then its subkeys. A key that cannot be opened adds
// nothing.
void ReadTree(RegistryServices& registry, HKEY root, const std::string& path,
              std::vector<RegistryRow>& rows) {
  ScopedKey key(registry);
  if (registry.RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, key.Receive()) != ERROR_SUCCESS) {
    return;
  }
  rows.push_back(RegistryRow{path, std::nullopt, 0, {}});
  for (DWORD index = 0;; ++index) {
    char name[256];
    // Both sizes are set again for each value, since the call overwrites them with the lengths it
    // found.
    DWORD nameSize = sizeof name;
    std::string data(4096, '\0');
    DWORD dataSize = static_cast<DWORD>(data.size());
    DWORD type = 0;
    if (registry.RegEnumValueA(key.Get(), index, name, &nameSize, nullptr, &type,
                               reinterpret_cast<BYTE*>(data.data()), &dataSize) != ERROR_SUCCESS) {
      break;
    }
    data.resize(dataSize);
    rows.push_back(RegistryRow{path, std::string(name, nameSize), type, data});
  }
  for (const std::string& child : SubKeys(registry, key.Get())) {
    ReadTree(registry, root, ChildPath(path, child), rows);
  }
}

// False sorts before true, so a key's own row precedes its values, and the default value "" comes
// first among those.
auto SortKey(const RegistryRow& row) {
  return std::make_tuple(Lower(row.key), row.value.has_value(), row.value.value_or(""));
}

}  // namespace

// Only key paths are folded; value names must match in case.
bool operator==(const RegistryRow& a, const RegistryRow& b) {
  return Lower(a.key) == Lower(b.key) && a.value == b.value && a.type == b.type && a.data == b.data;
}

std::ostream& operator<<(std::ostream& out, const RegistryRow& row) {
  out << "[" << row.key << "]";
  if (!row.value.has_value()) return out;
  out << " \"" << *row.value << "\" type " << row.type << " \"";
  for (char c : row.data) {
    // NULs are printed as \0 so that a missing terminator shows in a failure message.
    if (c == '\0') {
      out << "\\0";
    } else {
      out << c;
    }
  }
  return out << "\"";
}

std::vector<RegistryRow> SortedRows(std::vector<RegistryRow> rows) {
  std::sort(rows.begin(), rows.end(),
            [](const RegistryRow& a, const RegistryRow& b) { return SortKey(a) < SortKey(b); });
  return rows;
}

std::vector<RegistryRow> ReadRegistryRows(RegistryServices& registry, HKEY root,
                                          const std::string& path) {
  std::vector<RegistryRow> rows;
  ReadTree(registry, root, path, rows);
  return SortedRows(std::move(rows));
}

// Children go first because RegDeleteKeyA refuses a key that still has subkeys. The inner block
// ends the ScopedKey's life before the key itself is deleted.
void DeleteRegistryKeyTree(RegistryServices& registry, HKEY root, const std::string& path) {
  {
    ScopedKey key(registry);
    if (registry.RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, key.Receive()) != ERROR_SUCCESS) {
      return;
    }
    for (const std::string& child : SubKeys(registry, key.Get())) {
      DeleteRegistryKeyTree(registry, root, ChildPath(path, child));
    }
  }
  static_cast<void>(registry.RegDeleteKeyA(root, path.c_str()));
}

}  // namespace kelvaron::fakes
