// A registry tree as rows that tests can compare with a table: one row for
// each key and one for each of its values, named by the key's path under
// its root. Through the registry services, so that the same reading serves
// our store on Linux and the system's registry on Windows.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/registry_services.h"

namespace kelvaron::fakes {

struct RegistryRow {
  // The key's path under the root, as the registry spells it.
  std::string key;
  // None for the row of the key itself; "" for its default value.
  std::optional<std::string> value;
  platform::DWORD type = 0;
  // The value's bytes as stored.
  std::string data;
};

// Equal keys (names compared without regard to ASCII case, as the registry
// compares them), values, types and bytes.
bool operator==(const RegistryRow& a, const RegistryRow& b);
std::ostream& operator<<(std::ostream& out, const RegistryRow& row);

// The rows of root\path and everything below it, in an order that does not
// depend on the registry's listing order; none when the key is missing.
std::vector<RegistryRow> ReadRegistryRows(platform::RegistryServices& registry, platform::HKEY root,
                                          const std::string& path);
// The rows sorted as ReadRegistryRows sorts them.
std::vector<RegistryRow> SortedRows(std::vector<RegistryRow> rows);

// Deletes root\path and everything below it; a missing key is left alone.
void DeleteRegistryKeyTree(platform::RegistryServices& registry, platform::HKEY root,
                           const std::string& path);

}  // namespace kelvaron::fakes
