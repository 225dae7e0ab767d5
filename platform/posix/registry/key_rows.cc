/*
 * Reads and changes the keys table through prepared statements. A name is stored twice, as given
 * and folded: matching and order go by the folded form, while rows read back carry both. A missing
 * row is no error here but comes back as nullopt, false, 0 or an empty KeyRow. Adding a key also
 * touches its parent, whereas deleting one leaves that to the caller.
 */
#include "platform/posix/registry/key_rows.h"

#include "platform/posix/registry/database.h"
#include "platform/posix/registry/name_folding.h"

namespace kelvaron::platform::posix::registry {

bool KeyExists(Database& database, KeyId key) {
  return database.Prepare("SELECT 1 FROM keys WHERE id = ?1").Bind(1, key).Step();
}

std::optional<KeyId> FindChildKey(Database& database, KeyId parent, std::string_view name) {
  Statement find = database.Prepare("SELECT id FROM keys WHERE parent = ?1 AND folded = ?2");
  find.Bind(1, parent).BindText(2, FoldName(name));
  if (!find.Step()) return std::nullopt;
  return find.Number(0);
}

KeyId AddChildKey(Database& database, KeyId parent, std::string_view name,
                  std::string_view className) {
  const std::int64_t now = FileTimeNow();
  database
      .Prepare("INSERT INTO keys(parent, name, folded, class, written) VALUES(?1, ?2, ?3, ?4, ?5)")
      .Bind(1, parent)
      .BindText(2, name)
      .BindText(3, FoldName(name))
      .BindText(4, className)
      .Bind(5, now)
      .Run();
  // Read straight after the insert: SQLite keeps this number per connection, and a later insert
  // would replace it.
  Statement added = database.Prepare("SELECT last_insert_rowid()");
  added.Step();
  const KeyId key = added.Number(0);
  TouchKey(database, parent);
  return key;
}

// Steps over index rows on each call, so the cost grows with the index; an index past the end
// gives nullopt.
std::optional<KeyRow> ChildKeyAt(Database& database, KeyId parent, std::int64_t index) {
  Statement child = database.Prepare(
      "SELECT name, folded, class, written FROM keys WHERE parent = ?1"
      " ORDER BY folded LIMIT 1 OFFSET ?2");
  child.Bind(1, parent).Bind(2, index);
  if (!child.Step()) return std::nullopt;
  return KeyRow{child.Text(0), child.Text(1), child.Text(2), child.Number(3)};
}

// Continues from a name instead of counting rows. The comparison is strict, so the entry named is
// not given again, and it need not exist any more.
std::optional<KeyRow> ChildKeyAfter(Database& database, KeyId parent, const std::string& folded) {
  Statement child = database.Prepare(
      "SELECT name, folded, class, written FROM keys WHERE parent = ?1 AND folded > ?2"
      " ORDER BY folded LIMIT 1");
  child.Bind(1, parent).BindText(2, folded);
  if (!child.Step()) return std::nullopt;
  return KeyRow{child.Text(0), child.Text(1), child.Text(2), child.Number(3)};
}

KeyId ParentKey(Database& database, KeyId key) {
  Statement parent = database.Prepare("SELECT parent FROM keys WHERE id = ?1");
  parent.Bind(1, key);
  // A missing key also gives 0, so the result alone does not tell a root key from a deleted one.
  return parent.Step() ? parent.Number(0) : 0;
}

bool HasChildKeys(Database& database, KeyId key) {
  return database.Prepare("SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1").Bind(1, key).Step();
}

ChildrenSummary SummariseChildKeys(Database& database, KeyId parent) {
  // length() counts characters in text but bytes in a blob, hence the casts: "é" in UTF-8 counts
  // 2, not 1. Without sub-keys max() is NULL, which coalesce turns into 0.
  Statement summary = database.Prepare(
      "SELECT count(*), coalesce(max(length(CAST(name AS BLOB))), 0),"
      " coalesce(max(length(CAST(class AS BLOB))), 0) FROM keys WHERE parent = ?1");
  // An aggregate without GROUP BY gives one row even when no key matches, so the result of Step
  // needs no test.
  summary.Bind(1, parent).Step();
  return ChildrenSummary{summary.Number(0), summary.Number(1), summary.Number(2)};
}

KeyRow ReadKey(Database& database, KeyId key) {
  Statement read = database.Prepare("SELECT name, folded, class, written FROM keys WHERE id = ?1");
  read.Bind(1, key);
  if (!read.Step()) return {};
  return KeyRow{read.Text(0), read.Text(1), read.Text(2), read.Number(3)};
}

void DeleteKeyRow(Database& database, KeyId key) {
  // The values go first, so that no value row is left naming a deleted key; the caller's
  // transaction makes the two deletes stand or fall together.
  database.Prepare("DELETE FROM key_values WHERE key = ?1").Bind(1, key).Run();
  database.Prepare("DELETE FROM keys WHERE id = ?1").Bind(1, key).Run();
}

void TouchKey(Database& database, KeyId key) {
  database.Prepare("UPDATE keys SET written = ?2 WHERE id = ?1")
      .Bind(1, key)
      .Bind(2, FileTimeNow())
      .Run();
}

}  // namespace kelvaron::platform::posix::registry
