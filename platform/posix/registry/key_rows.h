// The rows of keys: finding, adding and deleting keys, and what their
// listing and RegQueryInfoKeyA tell. Each runs inside the caller's
// transaction; failures throw StoreFailure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/posix/registry/schema.h"

namespace kelvaron::platform::posix::registry {

class Database;

struct KeyRow {
  std::string name;
  std::string folded;
  std::string className;
  std::int64_t written = 0;
};

struct ChildrenSummary {
  std::int64_t count = 0;
  std::int64_t longestName = 0;   // bytes
  std::int64_t longestClass = 0;  // bytes
};

bool KeyExists(Database& database, KeyId key);
std::optional<KeyId> FindChildKey(Database& database, KeyId parent, std::string_view name);
KeyId AddChildKey(Database& database, KeyId parent, std::string_view name,
                  std::string_view className);
// The index-th sub-key in the registry's order (by folded name).
std::optional<KeyRow> ChildKeyAt(Database& database, KeyId parent, std::int64_t index);
// The first sub-key after the one whose folded name is folded.
std::optional<KeyRow> ChildKeyAfter(Database& database, KeyId parent, const std::string& folded);
// The key's parent: 0 for a root key.
KeyId ParentKey(Database& database, KeyId key);
bool HasChildKeys(Database& database, KeyId key);
ChildrenSummary SummariseChildKeys(Database& database, KeyId parent);
KeyRow ReadKey(Database& database, KeyId key);
// Deletes the key's row and its values; the caller has made sure that it
// has no sub-keys.
void DeleteKeyRow(Database& database, KeyId key);
// Marks the key as written now.
void TouchKey(Database& database, KeyId key);

}  // namespace kelvaron::platform::posix::registry
