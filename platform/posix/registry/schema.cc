/*
 * Ties the predefined handles to fixed rows and lays out a new store. RootKeyId and MakeSchema
 * walk the same list, so the id found for a handle is the id its row was inserted with. MakeSchema
 * relies on the caller's transaction to make the tables, the root rows and the version appear
 * together.
 */
#include "platform/posix/registry/schema.h"

#include <chrono>

#include "platform/constants.h"
#include "platform/posix/registry/database.h"
#include "platform/posix/registry/name_folding.h"
#include "platform/posix/registry/store_failure.h"

namespace kelvaron::platform::posix::registry {
namespace {

struct Root {
  HKEY handle;
  KeyId id;
  const char* name;
};

// The list ends at the null handle, where both loops stop. The ids are written into every store
// that is made, so renumbering them would lead handles to the wrong rows in existing stores.
const Root* Roots() {
  static const Root roots[] = {
      {HKEY_CLASSES_ROOT, 1, "HKEY_CLASSES_ROOT"},     {HKEY_CURRENT_USER, 2, "HKEY_CURRENT_USER"},
      {HKEY_LOCAL_MACHINE, 3, "HKEY_LOCAL_MACHINE"},   {HKEY_USERS, 4, "HKEY_USERS"},
      {HKEY_CURRENT_CONFIG, 5, "HKEY_CURRENT_CONFIG"}, {nullptr, 0, nullptr},
  };
  return roots;
}

}  // namespace

KeyId RootKeyId(void* handle) {
  for (const Root* root = Roots(); root->handle != nullptr; ++root) {
    if (root->handle == handle) return root->id;
  }
  // 0 can mean none because no row has it: the roots take 1 to 5 and AUTOINCREMENT goes on from 6.
  return 0;
}

void MakeSchema(Database& database) {
  {
    Statement tables = database.Prepare("SELECT count(*) FROM sqlite_schema");
    if (!tables.Step() || tables.Number(0) != 0) Fail(ERROR_REGISTRY_CORRUPT);
  }
  database.Execute(
      "CREATE TABLE keys("
      " id INTEGER PRIMARY KEY AUTOINCREMENT,"
      " parent INTEGER NOT NULL,"
      " name TEXT NOT NULL,"
      " folded TEXT NOT NULL,"
      " class TEXT NOT NULL DEFAULT '',"
      " written INTEGER NOT NULL,"
      " UNIQUE(parent, folded));"
      "CREATE TABLE key_values("
      " key INTEGER NOT NULL,"
      " name TEXT NOT NULL,"
      " folded TEXT NOT NULL,"
      " type INTEGER NOT NULL,"
      " data BLOB NOT NULL,"
      " PRIMARY KEY(key, folded)) WITHOUT ROWID;");
  const std::int64_t now = FileTimeNow();
  for (const Root* root = Roots(); root->handle != nullptr; ++root) {
    database
        .Prepare("INSERT INTO keys(id, parent, name, folded, written) VALUES(?1, 0, ?2, ?3, ?4)")
        .Bind(1, root->id)
        .BindText(2, root->name)
        .BindText(3, FoldName(root->name))
        .Bind(4, now)
        .Run();
  }
  // The version goes last, in the same transaction: a store has it only
  // when everything above is there.
  database.Execute("PRAGMA user_version=1");
  static_assert(kSchemaVersion == 1);
}

std::int64_t FileTimeNow() {
  // 1601-01-01 to 1970-01-01, in 100 ns.
  constexpr std::int64_t kUnixEpoch = 116444736000000000;
  const auto sinceUnix = std::chrono::system_clock::now().time_since_epoch();
  // One second after the start of 1970 is 1000000000 ns, or 10000000 units, which gives
  // 116444736010000000.
  return kUnixEpoch + std::chrono::duration_cast<std::chrono::nanoseconds>(sinceUnix).count() / 100;
}

}  // namespace kelvaron::platform::posix::registry
