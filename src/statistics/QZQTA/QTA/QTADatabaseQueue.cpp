#include "statistics/QZQTA/QTA/QTADatabaseQueue.h"

#include <sqlite3.h>

namespace mirevo {

std::shared_ptr<QTADatabaseQueue> QTADatabaseQueue::databaseQueueWithPath(const std::filesystem::path& path) {
  auto db = SqliteDatabase::open(path);
  if (!db) return nullptr;
  sqlite3_busy_timeout(db->handle(), 5000);
  // A write-ahead log keeps every commit through a crash of the process
  // without a flush to disk per commit.
  db->execute("PRAGMA journal_mode=WAL");
  db->execute("PRAGMA synchronous=NORMAL");
  return std::make_shared<QTADatabaseQueue>(std::move(db));
}

void QTADatabaseQueue::inDatabase(const std::function<void(SqliteDatabase&)>& unit) {
  std::lock_guard lock(mutex_);
  unit(*db_);
}

}  // namespace mirevo
