/*
 * Keeps registry values as rows of key_values, where a value is identified by its key and the
 * folded form of its name, so spellings that fold alike reach the same row. Lookups and
 * enumeration build their results through RowOf, and both enumerations sort by the folded name.
 * Setting a value, or removing one that existed, also calls TouchKey on the owning key.
 */
#include "platform/posix/registry/value_rows.h"

#include "platform/posix/registry/database.h"
#include "platform/posix/registry/key_rows.h"
#include "platform/posix/registry/name_folding.h"

namespace kelvaron::platform::posix::registry {
namespace {

// Columns are read by position, so a SELECT passed here must list name, folded, type and data in
// that order.
ValueRow RowOf(const Statement& row) {
  return ValueRow{row.Text(0), row.Text(1), static_cast<DWORD>(row.Number(2)), row.Bytes(3)};
}

}  // namespace

std::optional<ValueRow> FindValue(Database& database, KeyId key, std::string_view name) {
  Statement find = database.Prepare(
      "SELECT name, folded, type, data FROM key_values WHERE key = ?1 AND folded = ?2");
  find.Bind(1, key).BindText(2, FoldName(name));
  if (!find.Step()) return std::nullopt;
  return RowOf(find);
}

void SetValue(Database& database, KeyId key, std::string_view name, DWORD type, const void* data,
              std::size_t size) {
  // The conflict target needs a unique index on (key, folded). The update leaves out name, which
  // is why the first spelling survives.
  database
      .Prepare(
          "INSERT INTO key_values(key, name, folded, type, data) VALUES(?1, ?2, ?3, ?4, ?5)"
          " ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data")
      .Bind(1, key)
      .BindText(2, name)
      .BindText(3, FoldName(name))
      .Bind(4, type)
      .BindBytes(5, data, size)
      .Run();
  TouchKey(database, key);
}

bool RemoveValue(Database& database, KeyId key, std::string_view name) {
  database.Prepare("DELETE FROM key_values WHERE key = ?1 AND folded = ?2")
      .Bind(1, key)
      .BindText(2, FoldName(name))
      .Run();
  // Changes() tells about the DELETE only while no other write has run, so it is read before
  // TouchKey.
  if (database.Changes() == 0) return false;
  TouchKey(database, key);
  return true;
}

std::optional<ValueRow> ValueAt(Database& database, KeyId key, std::int64_t index) {
  // The index counts from 0, and one past the last row gives nullopt. Rows added or removed
  // between calls shift the positions.
  Statement value = database.Prepare(
      "SELECT name, folded, type, data FROM key_values WHERE key = ?1"
      " ORDER BY folded LIMIT 1 OFFSET ?2");
  value.Bind(1, key).Bind(2, index);
  if (!value.Step()) return std::nullopt;
  return RowOf(value);
}

std::optional<ValueRow> ValueAfter(Database& database, KeyId key, const std::string& folded) {
  // Seeks by name rather than by position, so the walk goes on correctly even when the row named
  // by folded has since been deleted.
  Statement value = database.Prepare(
      "SELECT name, folded, type, data FROM key_values WHERE key = ?1 AND folded > ?2"
      " ORDER BY folded LIMIT 1");
  value.Bind(1, key).BindText(2, folded);
  if (!value.Step()) return std::nullopt;
  return RowOf(value);
}

ValuesSummary SummariseValues(Database& database, KeyId key) {
  // The cast makes length() count bytes instead of characters, and coalesce turns the NULL that
  // max() gives for a key without values into 0. An aggregate without GROUP BY yields exactly one
  // row.
  Statement summary = database.Prepare(
      "SELECT count(*), coalesce(max(length(CAST(name AS BLOB))), 0),"
      " coalesce(max(length(data)), 0) FROM key_values WHERE key = ?1");
  summary.Bind(1, key).Step();
  return ValuesSummary{summary.Number(0), summary.Number(1), summary.Number(2)};
}

}  // namespace kelvaron::platform::posix::registry
