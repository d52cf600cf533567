#include "statistics/QZQTA/QTA/QTADatabaseQueue.h"

#include <sqlite3.h>

namespace mirevo {

std::shared_ptr<QTADatabaseQueue> QTADatabaseQueue::databaseQueueWithPath(const std::filesystem::path& path) {
  auto db = SqliteDatabase::open(path);
  if (!db) return nullptr;
  sqlite3_busy_timeout(db->handle(), 5000);
  // Each store step commits on its own; a write-ahead log keeps every commit
  // through a crash of the process without a flush to disk per record.
  db->execute("PRAGMA journal_mode=WAL");
  db->execute("PRAGMA synchronous=NORMAL");
  return std::make_shared<QTADatabaseQueue>(std::move(db), sys::DispatchQueue::serial("QTADatabaseQueue"));
}

QTADatabaseQueue::~QTADatabaseQueue() {
  queue_->drain();
  queue_.reset();
}

void QTADatabaseQueue::inDatabase(const std::function<void(SqliteDatabase&)>& unit) {
  queue_->sync([&] { unit(*db_); });
}

}  // namespace mirevo
