#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace mirevo {

// One connection to the account database, closed with the object. The file
// is created owner-only before SQLite opens it; SQLite gives its journal the
// same mode, so the account never sits in a file others can read.
class AccountDatabase {
 public:
  static std::unique_ptr<AccountDatabase> open(const std::filesystem::path& path);
  // Removes the database file, its journals first so that none can be
  // played back into a new file; false when something stays.
  static bool remove(const std::filesystem::path& path);
  ~AccountDatabase();
  AccountDatabase(const AccountDatabase&) = delete;
  AccountDatabase& operator=(const AccountDatabase&) = delete;

  // Runs a statement without parameters; false (and one log line without
  // any value) when it fails.
  bool execute(std::string_view sql);
  // Runs a statement whose one parameter is `blob`.
  bool executeWithBlob(std::string_view sql, std::string_view blob);
  // The first column of every row a query returns, in order; nothing when
  // the query fails.
  std::optional<std::vector<std::string>> selectBlobs(std::string_view sql);

 private:
  explicit AccountDatabase(sqlite3* db) : db_(db) {}
  void logFailure(std::string_view what) const;
  sqlite3* db_;
};

}  // namespace mirevo
