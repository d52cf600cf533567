/*
 * Opens an SQLite account database whose file is made owner-only first, and runs three kinds of
 * statement on it: plain ones, ones with one blob parameter, and queries read as lists of blobs.
 * Each statement is finalized on every return path, and failures are logged and reported as false
 * or nullopt.
 */
#include "Classes/Login/AccountDatabase.h"

#include <sqlite3.h>

#include "platform/sys/AppPaths.h"
#include "platform/sys/Log.h"

namespace mirevo {
namespace {

constexpr const char* kAccountDatabaseComponent = "AccountDatabase";

struct StatementCloser {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

}  // namespace

std::unique_ptr<AccountDatabase> AccountDatabase::open(const std::filesystem::path& path) {
  // Owner-only before SQLite makes it with its own wider default.
  if (!sys::AppPaths::prepareOwnerOnlyFile(path)) {
    sys::Log::error(kAccountDatabaseComponent, "cannot create the account database file");
    return nullptr;
  }
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    sys::Log::error(kAccountDatabaseComponent,
                    std::string("cannot open the account database: ") + sqlite3_errstr(rc));
    // sqlite3_open_v2 can return a handle even when it fails, and that handle must still be
    // closed.
    sqlite3_close(db);
    return nullptr;
  }
  // Waits up to 2 seconds for another connection's lock before a step returns SQLITE_BUSY.
  sqlite3_busy_timeout(db, 2000);
  return std::unique_ptr<AccountDatabase>(new AccountDatabase(db));
}

bool AccountDatabase::remove(const std::filesystem::path& path) {
  std::error_code error;
  // The sidecar files go first; on the first failure the main file is left in place.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    std::filesystem::path journal = path;
    journal += suffix;
    std::filesystem::remove(journal, error);  // a missing one is no error
    if (error) return false;
  }
  std::filesystem::remove(path, error);
  return !error;
}

AccountDatabase::~AccountDatabase() { sqlite3_close(db_); }

void AccountDatabase::logFailure(std::string_view what) const {
  // SQLite's message names the statement's problem, never the bound values.
  sys::Log::debug(kAccountDatabaseComponent, std::string(what) + ": " + sqlite3_errmsg(db_));
}

bool AccountDatabase::execute(std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  // Only the first statement in sql is compiled; any text after it is not run.
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
    logFailure(sql);
    return false;
  }
  Statement statement(raw);
  int rc;
  // Rows are stepped through and dropped, so a query can run here too.
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) {
    logFailure(sql);
    return false;
  }
  return true;
}

bool AccountDatabase::executeWithBlob(std::string_view sql, std::string_view blob) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
    logFailure(sql);
    return false;
  }
  Statement statement(raw);
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive the call; a
  // statement that yields a row counts as a failure, since only SQLITE_DONE passes.
  if (sqlite3_bind_blob64(statement.get(), 1, blob.data(), blob.size(), SQLITE_TRANSIENT) != SQLITE_OK ||
      sqlite3_step(statement.get()) != SQLITE_DONE) {
    logFailure(sql);
    return false;
  }
  return true;
}

std::optional<std::vector<std::string>> AccountDatabase::selectBlobs(std::string_view sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK) {
    logFailure(sql);
    return std::nullopt;
  }
  Statement statement(raw);
  std::vector<std::string> rows;
  int rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    const void* bytes = sqlite3_column_blob(statement.get(), 0);
    const int size = sqlite3_column_bytes(statement.get(), 0);
    // The bytes are copied before the next step can invalidate them; a NULL or empty blob gives an
    // empty string.
    rows.emplace_back(bytes ? static_cast<const char*>(bytes) : "", bytes ? static_cast<size_t>(size) : 0);
  }
  // An error partway through drops the rows already read.
  if (rc != SQLITE_DONE) {
    logFailure(sql);
    return std::nullopt;
  }
  return rows;
}

}  // namespace mirevo
