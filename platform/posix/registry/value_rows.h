// The rows of values: each a name, a type and bytes under one key. Each runs
// inside the caller's transaction; failures throw StoreFailure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/posix/registry/schema.h"
#include "platform/types.h"

namespace kelvaron::platform::posix::registry {

class Database;

struct ValueRow {
  std::string name;
  std::string folded;
  DWORD type = 0;
  std::string data;
};

struct ValuesSummary {
  std::int64_t count = 0;
  std::int64_t longestName = 0;  // bytes
  std::int64_t longestData = 0;  // bytes
};

std::optional<ValueRow> FindValue(Database& database, KeyId key, std::string_view name);
// Sets the value; one that is there already keeps its name as it was
// written first.
void SetValue(Database& database, KeyId key, std::string_view name, DWORD type, const void* data,
              std::size_t size);
// False when there was no such value.
bool RemoveValue(Database& database, KeyId key, std::string_view name);
// The index-th value in the registry's order (by folded name).
std::optional<ValueRow> ValueAt(Database& database, KeyId key, std::int64_t index);
// The first value after the one whose folded name is folded.
std::optional<ValueRow> ValueAfter(Database& database, KeyId key, const std::string& folded);
ValuesSummary SummariseValues(Database& database, KeyId key);

}  // namespace kelvaron::platform::posix::registry
