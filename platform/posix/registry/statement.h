// One use of a prepared statement of the store's connection: parameters are
// bound by position, rows stepped through, and the statement is reset and its
// bindings cleared when the use ends, on every path. Failures throw
// StoreFailure.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvaron::platform::posix::registry {

class Statement {
 public:
  explicit Statement(sqlite3_stmt* statement) : statement_(statement) {}
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters count from 1, as in SQL.
  Statement& Bind(int index, std::int64_t number);
  // Text and bytes are copied, so the caller's may go at once; an empty one
  // binds as empty, never as NULL.
  Statement& BindText(int index, std::string_view text);
  Statement& BindBytes(int index, const void* bytes, std::size_t size);

  // True for a row, false when there is none left.
  bool Step();
  // Runs a statement that gives no rows.
  void Run();

  // Columns of the current row, counting from 0.
  std::int64_t Number(int column) const;
  std::string Text(int column) const;
  std::string Bytes(int column) const;

 private:
  sqlite3_stmt* statement_;
};

}  // namespace kelvaron::platform::posix::registry
