/*
 * Wraps the SQLite C interface in owning objects. SqliteDatabase holds one connection, always
 * opened in serialized (full-mutex) mode, plus a map of prepared statements keyed by their SQL
 * text. SqliteStatement owns one prepared statement and finalizes it when destroyed or assigned
 * over. Statements from `cached` are lent through a lease that resets them after each use, while
 * `prepare` hands out an independent statement. SqliteTransaction brackets work in BEGIN IMMEDIATE
 * and rolls back unless commit succeeded. The database destructor empties the cache before
 * closing, so no statement outlives its connection.
 */
#include "statistics/QZQTA/QTA/SqliteDatabase.h"

#include <sqlite3.h>

#include <utility>

#include "platform/sys/AppPaths.h"

namespace mirevo {

// The source is left holding null, and finalizing null does nothing in SQLite, so the moved-from
// destructor is harmless.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  // Without the self-check, a self-move would finalize the statement and then take back the
  // dangling pointer.
  if (this != &other) {
    sqlite3_finalize(statement_);
    statement_ = std::exchange(other.statement_, nullptr);
  }
  return *this;
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

bool SqliteStatement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string_view only has to live through this
  // call.
  return sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                             SQLITE_UTF8) == SQLITE_OK;
}

bool SqliteStatement::bind(int index, int64_t value) {
  return sqlite3_bind_int64(statement_, index, value) == SQLITE_OK;
}

SqliteStatement::Step SqliteStatement::step() {
  // Busy, misuse and constraint failures all become Error; the connection's lastErrorMessage holds
  // the detail.
  switch (sqlite3_step(statement_)) {
    case SQLITE_ROW: return Step::Row;
    case SQLITE_DONE: return Step::Done;
    default: return Step::Error;
  }
}

bool SqliteStatement::run() {
  while (true) {
    switch (step()) {
      // Result rows are stepped past and discarded, so run suits statements whose output is not
      // read.
      case Step::Row: continue;
      case Step::Done: return true;
      case Step::Error: return false;
    }
  }
}

bool SqliteStatement::reset() {
  // Bindings are cleared along with the cursor, so the next use of a cached statement cannot
  // inherit old values.
  sqlite3_clear_bindings(statement_);
  return sqlite3_reset(statement_) == SQLITE_OK;
}

int SqliteStatement::columnCount() const { return sqlite3_column_count(statement_); }

std::string SqliteStatement::columnName(int column) const {
  const char* name = sqlite3_column_name(statement_, column);
  // A null name becomes an empty string instead of building a std::string from a null pointer.
  return name ? name : "";
}

bool SqliteStatement::isNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::string SqliteStatement::columnText(int column) const {
  const auto* text = sqlite3_column_text(statement_, column);
  // A NULL column reads the same as empty text; isNull tells the two apart. The byte count is
  // taken after the text, the order SQLite requires.
  if (!text) return {};
  const int size = sqlite3_column_bytes(statement_, column);
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

int64_t SqliteStatement::columnInt64(int column) const { return sqlite3_column_int64(statement_, column); }

namespace {

std::unique_ptr<sqlite3, int (*)(sqlite3*)> openHandle(const std::filesystem::path& path, int flags,
                                                        std::string* error) {
  sqlite3* db = nullptr;
  // A handle can come back even when the open fails, so it goes into the unique_ptr first and
  // reset then closes it.
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> handle(db, sqlite3_close_v2);
  if (rc != SQLITE_OK) {
    // The message is read before reset closes the handle.
    if (error) *error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    handle.reset();
  }
  return handle;
}

}  // namespace

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const std::filesystem::path& path, std::string* error) {
  // SQLite makes its journal files with the rights of the database file.
  if (!sys::AppPaths::prepareOwnerOnlyFile(path)) {
    if (error) *error = "cannot create " + path.filename().string() + " for its owner alone";
    return nullptr;
  }
  for (const char* journal : {"-wal", "-shm", "-journal"}) sys::AppPaths::narrowToOwner(path.string() + journal);
  auto handle = openHandle(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
  if (!handle) return nullptr;
  // The raw handle is released into the object, which closes it from then on.
  return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(handle.release()));
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::openReadOnly(const std::filesystem::path& path,
                                                             std::string* error) {
  // CREATE is not passed here, so the file must already exist, and the owner-only preparation is
  // skipped.
  auto handle = openHandle(path, SQLITE_OPEN_READONLY, error);
  if (!handle) return nullptr;
  return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(handle.release()));
}

SqliteDatabase::~SqliteDatabase() {
  statements_.clear();  // finalized before the connection closes
  sqlite3_close_v2(db_);
}

SqliteStatementLease SqliteDatabase::cached(const std::string& sql) {
  // A hit returns the stored statement itself, so two overlapping leases of the same text would
  // share it. Map nodes do not move when the map grows, so lent pointers stay valid. A failed
  // prepare is not cached and is tried again on the next call.
  if (auto it = statements_.find(sql); it != statements_.end()) return SqliteStatementLease(&it->second);
  auto statement = prepare(sql);
  if (!statement) return SqliteStatementLease(nullptr);
  return SqliteStatementLease(&statements_.emplace(sql, std::move(*statement)).first->second);
}

std::optional<SqliteStatement> SqliteDatabase::prepare(std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  // Empty or comment-only SQL prepares with a null statement and counts as a failure. Only the
  // first statement in the text is compiled.
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK ||
      !statement) {
    sqlite3_finalize(statement);
    return std::nullopt;
  }
  return SqliteStatement(statement);
}

bool SqliteDatabase::execute(std::string_view sql) {
  auto statement = prepare(sql);
  // False both when the text does not prepare and when a step fails.
  return statement && statement->run();
}

int64_t SqliteDatabase::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

int SqliteDatabase::changes() const { return sqlite3_changes(db_); }

int64_t SqliteDatabase::totalChanges() const { return sqlite3_total_changes64(db_); }

std::string SqliteDatabase::lastErrorMessage() const { return sqlite3_errmsg(db_); }

// IMMEDIATE takes the write lock at once, so a busy database fails here, with began false, rather
// than in the middle of the writes.
SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : db_(db) { began_ = db_.execute("BEGIN IMMEDIATE"); }

SqliteTransaction::~SqliteTransaction() {
  if (began_ && !done_) db_.execute("ROLLBACK");
}

bool SqliteTransaction::commit() {
  if (!began_ || done_) return false;
  // If COMMIT fails, done_ stays false and the destructor rolls back.
  done_ = db_.execute("COMMIT");
  return done_;
}

}  // namespace mirevo
