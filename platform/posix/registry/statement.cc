/*
 * Carries one use of a prepared statement from binding through stepping to reading columns, and
 * turns failed binds and steps into StoreFailure. The statement is reset but not finalized at the
 * end, so its owner can use it again. Text and bytes are copied out of SQLite, so they stay good
 * after the next Step.
 */
#include "platform/posix/registry/statement.h"

#include "platform/posix/registry/sqlite_errors.h"

namespace kelvaron::platform::posix::registry {
namespace {

// Non-null even for no bytes, so that SQLite binds an empty value, not NULL.
const char* Present(const void* bytes) {
  // A default-made string_view has a null data(), and the NULL it would bind is refused by the NOT
  // NULL columns of the tables.
  return bytes != nullptr ? static_cast<const char*>(bytes) : "";
}

}  // namespace

Statement::~Statement() {
  // The result of reset repeats the last step's error, which was reported
  // already.
  static_cast<void>(sqlite3_reset(statement_));
  // A reset keeps the bindings, so without this the next use could run with this one's values.
  static_cast<void>(sqlite3_clear_bindings(statement_));
}

Statement& Statement::Bind(int index, std::int64_t number) {
  CheckSqlite(sqlite3_bind_int64(statement_, index, number));
  return *this;
}

Statement& Statement::BindText(int index, std::string_view text) {
  CheckSqlite(sqlite3_bind_text64(statement_, index, Present(text.data()), text.size(),
                                  SQLITE_TRANSIENT, SQLITE_UTF8));
  return *this;
}

Statement& Statement::BindBytes(int index, const void* bytes, std::size_t size) {
  CheckSqlite(sqlite3_bind_blob64(statement_, index, Present(bytes), size, SQLITE_TRANSIENT));
  return *this;
}

bool Statement::Step() {
  const int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  // Neither a row nor the end, so this is an error and CheckSqlite throws.
  CheckSqlite(result);
  return false;
}

void Statement::Run() {
  while (Step()) {
  }
}

std::int64_t Statement::Number(int column) const {
  return sqlite3_column_int64(statement_, column);
}

std::string Statement::Text(int column) const {
  const auto* text = sqlite3_column_text(statement_, column);
  // Asked after sqlite3_column_text, which may convert the value, so that the size is that of the
  // converted text. Using the size also keeps zero bytes inside the text.
  const int size = sqlite3_column_bytes(statement_, column);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

std::string Statement::Bytes(int column) const {
  const void* bytes = sqlite3_column_blob(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  // SQLite gives a null pointer for a blob of no bytes, so an empty value ends here as an empty
  // string.
  if (bytes == nullptr) return {};
  return std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

}  // namespace kelvaron::platform::posix::registry
