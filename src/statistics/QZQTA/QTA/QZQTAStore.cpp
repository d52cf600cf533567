// The record store of QZQTA: the SQLite file, the store step with its cap,
// the queries of the upload policy and the deletion of delivered rows.
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "Common/codec/Utf8.h"
#include "platform/sys/AppPaths.h"
#include "statistics/QZQTA/QTA/QTAText.h"
#include "statistics/QZQTA/QTA/QTAUtils.h"
#include "statistics/QZQTA/QTA/QZQTA.h"

namespace mirevo {
namespace {

std::string createTableStatement(const std::string& table, const std::vector<std::string>& columns) {
  const std::string blanks(41, ' ');
  std::string sql = "CREATE TABLE if not exists '" + table + "' (";
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) sql += ",";
    sql += blanks + columns[i];
  }
  return sql + ")";
}

// The leading decimal integer of a text (after blanks, with a sign); 0 when
// there is none, clamped at the ends of the range.
int64_t leadingInteger(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const long long value = std::strtoll(begin, &end, 10);
  return end == begin ? 0 : static_cast<int64_t>(value);
}

// The event time a record names: text by its leading integer, a number cut
// to whole seconds; a number no 64-bit integer can hold gives 0, as does any
// other value (booleans included).
int64_t occurTimeOf(const Json& value) {
  if (value.is_string()) return leadingInteger(value.get_ref<const std::string&>());
  if (value.is_number_float()) {
    const double seconds = value.get<double>();
    return std::isfinite(seconds) && std::fabs(seconds) < 9e18 ? static_cast<int64_t>(seconds) : 0;
  }
  return value.is_number() ? value.get<int64_t>() : 0;
}

std::string joinedIds(const std::vector<std::string>& ids) {
  std::string list;
  for (const auto& id : ids) list += id + ",";
  if (!list.empty()) list.pop_back();
  return list;
}

bool isKnownTable(const std::string& table) {
  return table == kQTAPerformancePVTable || table == kQTANetworkAbnormalTable;
}

}  // namespace

std::shared_ptr<QTADatabaseQueue> QZQTA::databaseQueue() {
  std::lock_guard lock(databaseMutex_);
  if (databaseQueue_) return databaseQueue_;
  const auto path = sys::AppPaths::dataDirectory() / kQTADatabaseFileName;
  log([&] { return "database path is " + path.string(); });
  databaseQueue_ = QTADatabaseQueue::databaseQueueWithPath(path);
  if (!databaseQueue_) return nullptr;
  databaseQueue_->inDatabase([this](SqliteDatabase& db) {
    const std::pair<std::string, std::vector<std::string>> tables[] = {
        {kQTANetworkAbnormalTable,
         {"'id' INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT", "'occurTime' integer NOT NULL", "'data' text NULL"}},
        {kQTAPerformancePVTable,
         {"'id' INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT", "'type' varchar(8) not null",
          "'occurTime' integer not null", "'data' text NULL"}},
    };
    for (const auto& [table, columns] : tables) {
      const bool created = db.execute(createTableStatement(table, columns));
      log([&, &name = table] { return (created ? "success creating table " : "error when creating table ") + name; });
    }
  });
  return databaseQueue_;
}

void QZQTA::insertPerformancePVWithData(const Json& data, const std::string& type) {
  if (!data.is_object() || data.empty() || type.empty()) return;
  int64_t occurTime = nowWholeSeconds();
  if (const auto it = data.find("occurTime"); it != data.end()) occurTime = occurTimeOf(*it);
  const auto json = QTAUtils::stringFromJson(data);
  if (!json) {
    log([&] {
      return "json serialization failed for " +
             qta::redactIdentifiers(data).dump(-1, ' ', false, Json::error_handler_t::replace);
    });
    return;
  }
  bool drainQueued = false;
  {
    std::lock_guard lock(pendingMutex_);
    // While records wait, a store operation that has not taken them yet is
    // queued: it takes this one too.
    drainQueued = !pendingStores_.empty();
    pendingStores_.push_back(PendingStore{type, occurTime, std::move(*json), generation_});
  }
  if (!drainQueued) operateQueue().addOperation([this] { storePending(); });
}

void QZQTA::storePending() {
  // Every record waiting now commits in this one transaction.
  std::vector<PendingStore> steps;
  {
    std::lock_guard lock(pendingMutex_);
    steps.swap(pendingStores_);
  }
  if (steps.empty()) return;
  const auto queue = databaseQueue();
  if (!queue) return;
  std::vector<bool> stored(steps.size(), false);
  queue->inDatabase([&](SqliteDatabase& db) {
    // A crash leaves either the whole batch or none of it: each step's
    // count, cap and insert stay together.
    SqliteTransaction transaction(db);
    for (size_t i = 0; i < steps.size(); ++i) stored[i] = storeStep(db, steps[i]);
    if (transaction.began() && !transaction.commit()) {
      stored.assign(steps.size(), false);
      rowCount_.reset();  // the counts remembered above were rolled back
    }
  });
  for (size_t i = 0; i < steps.size(); ++i) {
    // The stored text is the record's own writing, so reading it back gives
    // the record as it was taken.
    log([&] {
      return std::string(stored[i] ? "record data success with data " : "record data failed with data ") +
             qta::redactIdentifiers(Json::parse(steps[i].json, nullptr, false))
                 .dump(-1, ' ', false, Json::error_handler_t::replace);
    });
  }
  // Each committed record is followed by its upload check, as it would be
  // one step at a time.
  for (size_t i = 0; i < steps.size(); ++i) {
    if (stored[i] && steps[i].generation == generation_) checkAndSend(steps[i].generation);
  }
}

bool QZQTA::storeStep(SqliteDatabase& db, const PendingStore& step) {
  log([&] {
    std::ostringstream connection;
    connection << static_cast<const void*>(db.handle());
    return "inDatabase called db is" + connection.str();
  });
  const int64_t count = rowCount(db);
  log([&] { return "inDatabase called count is " + std::to_string(count); });
  int64_t removed = 0;
  if (count >= kQTAMaxStoredRecords) {
    auto removeOldest =
        db.cached("delete from performancepv where id in (select id from performancepv order by id limit 1)");
    if (removeOldest && removeOldest->run()) {
      removed = db.changes();
    } else {
      log("delete old performancepv data failed");
    }
  }
  auto insert = db.cached("insert into 'performancepv' ('type', 'occurTime', 'data') values (?, ?, ?)");
  const bool inserted = insert && insert->bind(1, step.type) && insert->bind(2, step.occurTime) &&
                        insert->bind(3, step.json) && insert->run();
  // A failed insert changed nothing; the next step counts again only if
  // something else did.
  if (inserted) rememberRowCount(db, count - removed + 1);
  return inserted;
}

int64_t QZQTA::rowCount(SqliteDatabase& db) {
  if (rowCount_ && rowCount_->stamp == db.totalChanges()) return rowCount_->count;
  const int64_t count = countPerformancePV(db);
  rememberRowCount(db, count);
  return count;
}

void QZQTA::rememberRowCount(SqliteDatabase& db, int64_t count) { rowCount_ = RowCount{count, db.totalChanges()}; }

int64_t QZQTA::countPerformancePV(SqliteDatabase& db) {
  auto statement = db.cached("SELECT count(*) FROM performancepv");
  if (!statement || statement->step() != SqliteStatement::Step::Row) return 0;
  return statement->columnInt64(0);
}

std::optional<int64_t> QZQTA::oldestOccurTime(SqliteDatabase& db) {
  auto statement = db.cached("select occurTime from performancepv order by id limit 1");
  if (!statement || statement->step() != SqliteStatement::Step::Row) return std::nullopt;
  return leadingInteger(statement->columnText(0));
}

std::vector<Json> QZQTA::oldestPerformancePV(SqliteDatabase& db, int64_t count) {
  std::vector<Json> batch;
  auto statement = db.cached("select id, type, data from performancepv order by id limit ?");
  if (!statement || !statement->bind(1, count)) return batch;
  while (statement->step() == SqliteStatement::Step::Row) {
    batch.push_back(recordFromRow(statement->columnText(0), statement->columnText(1), statement->columnText(2)));
  }
  return batch;
}

Json QZQTA::recordFromRow(std::string_view id, std::string_view type, std::string_view data) {
  // A row must always make a writable upload and be deletable afterwards:
  // text that is not UTF-8 would make every upload behind this row fail, and
  // a stored field named `id` would send the deletion after another row, so
  // that the same batch went out without end.
  Json record = Json::object();
  record["id"] = codec::makeValidUtf8(id);
  record["type"] = codec::makeValidUtf8(type);
  const Json fields = Json::parse(data, nullptr, false);
  if (fields.is_object()) {
    for (const auto& [key, value] : fields.items()) {
      if (value.is_null() || key == "id") continue;
      record[key] = value;
    }
  }
  return record;
}

void QZQTA::removeSentDataByIDs(const std::vector<std::string>& ids, const std::string& table) {
  removeSentData(ids, table, generation_);
}

void QZQTA::removeSentData(const std::vector<std::string>& ids, const std::string& table, uint64_t generation) {
  QTAStrategy* strategy = table == kQTAPerformancePVTable ? &performancePVStrategy() : nullptr;
  if (strategy) {
    strategy->isDeletingData = true;
    // After a lifecycle event the flag belongs to the uploads that came since.
    if (generation == generation_) strategy->isSendingData = false;
  }
  bool deleted = false;
  const auto queue = databaseQueue();
  const auto unit = [&](SqliteDatabase& db) {
    // The ids come back from the stored rows: they are bound, never spliced
    // into the statement, and only the library's own tables are touched.
    if (!ids.empty() && isKnownTable(table)) {
      std::string sql = "DELETE FROM " + table + " where id in (";
      for (size_t i = 0; i < ids.size(); ++i) sql += i == 0 ? "?" : ",?";
      sql += ")";
      auto statement = db.prepare(sql);
      bool bound = statement.has_value();
      for (size_t i = 0; bound && i < ids.size(); ++i) {
        const int index = static_cast<int>(i + 1);
        const auto& id = ids[i];
        const bool integral = !id.empty() && id.find_first_not_of("-0123456789") == std::string::npos;
        bound = integral ? statement->bind(index, leadingInteger(id)) : statement->bind(index, id);
      }
      // Only the page-view table's row count is kept in memory.
      const bool counted = table == kQTAPerformancePVTable;
      const int64_t before = counted ? rowCount(db) : 0;
      deleted = bound && statement->run();
      if (deleted && counted) rememberRowCount(db, before - db.changes());
    }
  };
  if (queue) queue->inDatabase(unit);
  if (strategy) strategy->isDeletingData = false;
  if (!deleted) {
    log([&] { return "Remove data " + joinedIds(ids) + " failed from DB"; });
    return;
  }
  log([&] { return "Remove data " + joinedIds(ids) + " success from DB"; });
  // Rows that came while these were on their way may be due now; also after
  // a lifecycle event, which cancelled only what had not started.
  const uint64_t current = generation_;
  operateQueue().addOperation([this, current] { checkAndSend(current); });
}

}  // namespace mirevo
