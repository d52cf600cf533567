#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace mirevo {

// One prepared statement. Values reach SQL only through bound parameters.
class SqliteStatement {
 public:
  enum class Step { Row, Done, Error };

  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  ~SqliteStatement();

  // Parameter indices start at 1, as in SQL.
  bool bind(int index, std::string_view text);
  bool bind(int index, int64_t value);
  Step step();
  // Steps to the end; true when no step failed.
  bool run();
  bool reset();

  int columnCount() const;
  std::string columnName(int column) const;
  bool isNull(int column) const;
  // The column's bytes as stored (no conversion of their encoding).
  std::string columnText(int column) const;
  int64_t columnInt64(int column) const;

 private:
  friend class SqliteDatabase;
  explicit SqliteStatement(sqlite3_stmt* statement) : statement_(statement) {}
  sqlite3_stmt* statement_ = nullptr;
};

// A statement kept prepared by its connection, lent for one use: reset when
// the lease ends, so it holds no read of the table between uses.
class SqliteStatementLease {
 public:
  explicit SqliteStatementLease(SqliteStatement* statement) : statement_(statement) {}
  ~SqliteStatementLease() {
    if (statement_) statement_->reset();
  }
  SqliteStatementLease(const SqliteStatementLease&) = delete;
  SqliteStatementLease& operator=(const SqliteStatementLease&) = delete;

  explicit operator bool() const { return statement_ != nullptr; }
  SqliteStatement* operator->() const { return statement_; }

 private:
  SqliteStatement* statement_;
};

// One SQLite connection, closed with the object.
class SqliteDatabase {
 public:
  // Opens for reading and writing, creating the file when missing.
  static std::unique_ptr<SqliteDatabase> open(const std::filesystem::path& path,
                                              std::string* error = nullptr);
  static std::unique_ptr<SqliteDatabase> openReadOnly(const std::filesystem::path& path,
                                                      std::string* error = nullptr);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  std::optional<SqliteStatement> prepare(std::string_view sql);
  // The statement for `sql`, prepared on first use and kept with the
  // connection; empty when it does not prepare. One lease at a time per text.
  SqliteStatementLease cached(const std::string& sql);
  // Runs a statement without parameters to its end.
  bool execute(std::string_view sql);
  int64_t lastInsertRowId() const;
  int changes() const;
  // Rows changed by this connection since it was opened.
  int64_t totalChanges() const;
  std::string lastErrorMessage() const;
  sqlite3* handle() const { return db_; }

 private:
  explicit SqliteDatabase(sqlite3* db) : db_(db) {}
  sqlite3* db_;
  std::unordered_map<std::string, SqliteStatement> statements_;
};

// BEGIN on construction; ROLLBACK on destruction unless committed.
class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteDatabase& db);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;

  bool began() const { return began_; }
  bool commit();

 private:
  SqliteDatabase& db_;
  bool began_ = false;
  bool done_ = false;
};

}  // namespace mirevo
