#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

#include "statistics/QZQTA/QTA/SqliteDatabase.h"

namespace mirevo {

// The one connection to the record store: every unit of work runs one at a
// time, on its caller's thread under the connection's lock, while other
// callers wait. Its callers already run on one serial queue, so a unit
// costs no hand-off to another thread.
class QTADatabaseQueue {
 public:
  // Nothing when the file cannot be opened or created.
  static std::shared_ptr<QTADatabaseQueue> databaseQueueWithPath(const std::filesystem::path& path);

  explicit QTADatabaseQueue(std::unique_ptr<SqliteDatabase> db) : db_(std::move(db)) {}
  QTADatabaseQueue(const QTADatabaseQueue&) = delete;
  QTADatabaseQueue& operator=(const QTADatabaseQueue&) = delete;

  // Must not be called from inside another unit.
  void inDatabase(const std::function<void(SqliteDatabase&)>& unit);

 private:
  std::mutex mutex_;
  std::unique_ptr<SqliteDatabase> db_;
};

}  // namespace mirevo
