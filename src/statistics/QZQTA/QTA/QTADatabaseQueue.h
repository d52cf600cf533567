#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/sys/DispatchQueue.h"
#include "statistics/QZQTA/QTA/SqliteDatabase.h"

namespace mirevo {

// The one connection to the record store with a private serial queue: every
// unit of work runs there, one at a time, while its caller waits.
class QTADatabaseQueue {
 public:
  // Nothing when the file cannot be opened or created.
  static std::shared_ptr<QTADatabaseQueue> databaseQueueWithPath(const std::filesystem::path& path);

  QTADatabaseQueue(std::unique_ptr<SqliteDatabase> db, std::shared_ptr<sys::DispatchQueue> queue)
      : db_(std::move(db)), queue_(std::move(queue)) {}
  ~QTADatabaseQueue();
  QTADatabaseQueue(const QTADatabaseQueue&) = delete;
  QTADatabaseQueue& operator=(const QTADatabaseQueue&) = delete;

  // Must not be called from inside another unit.
  void inDatabase(const std::function<void(SqliteDatabase&)>& unit);

 private:
  std::unique_ptr<SqliteDatabase> db_;
  std::shared_ptr<sys::DispatchQueue> queue_;
};

}  // namespace mirevo
