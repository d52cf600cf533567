// 10,000 page-view records through QZQTA::recordWithType into the SQLite
// store (intake, operate queue, store steps with their count and cap), beside
// plain prepared inserts of the same rows in one transaction. No network, so
// nothing is uploaded. Each run starts from an empty store in a fresh folder;
// opening it is not timed.
#include <cstdio>
#include <memory>
#include <string>

#include "bench/support/InterleavedRatio.h"
#include "platform/sys/Reachability.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Settings.h"
#include "platform/sys/Singleton.h"
#include "statistics/QZQTA/QTA/QZQTA.h"
#include "statistics/QZQTA/QTA/SqliteDatabase.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using mirevo::Json;
using mirevo::QZQTA;
using mirevo::SqliteDatabase;
using mirevo::SqliteTransaction;
using mirevo::testing::TemporaryDirectory;
namespace sys = mirevo::sys;

constexpr int kRecords = 10000;

Json pageView(int i) {
  return Json{{"page_ts", "1418000000"},      {"addressLongitude", "116.397"}, {"addressLatitude", "39.908"},
              {"gpsLontitude", "116.398"},     {"gpsLatitude", "39.909"},       {"page_name", "StoreViewController"},
              {"page_param", std::to_string(i)}};
}

// A fresh private data folder per run, so every run starts from an empty store.
std::unique_ptr<TemporaryDirectory> freshDataDirectory() {
  auto dir = std::make_unique<TemporaryDirectory>("mirevo-bench");
  sys::Settings::overrideForTesting("DATA_DIR", dir->path().string());
  return dir;
}

int64_t storedRows(const std::filesystem::path& file) {
  auto db = SqliteDatabase::open(file);
  if (!db) return -1;
  auto count = db->prepare("select count(*) from performancepv");
  return count && count->step() == mirevo::SqliteStatement::Step::Row ? count->columnInt64(0) : -1;
}

}  // namespace

int main() {
  sys::RunLoop::main().bindToCurrentThread();
  sys::RunLoop::main().useRealClock();
  std::unique_ptr<TemporaryDirectory> dir;
  std::unique_ptr<SqliteDatabase> db;
  int status = 0;

  mirevo::bench::Comparison comparison{
      "statistics-store", "store", "plain inserts",
      [] {
        for (int i = 0; i < kRecords; ++i) QZQTA::recordWithType(1, pageView(i));
        QZQTA::sharedQTA().operateQueue().waitUntilAllOperationsAreFinished();
      },
      [&] {
        SqliteTransaction transaction(*db);
        auto insert = db->prepare("insert into performancepv (type, occurTime, data) values (?, ?, ?)");
        for (int i = 0; i < kRecords; ++i) {
          Json record = pageView(i);
          record["uid"] = "bench-user";
          record["net_type"] = "";
          insert->reset();
          insert->bind(1, std::string("1"));
          insert->bind(2, int64_t{1418000000});
          insert->bind(3, record.dump());
          insert->run();
        }
        transaction.commit();
      }};
  comparison.beforeSubject = [&] {
    dir = freshDataDirectory();
    sys::resetSingletonsForTesting();
    sys::NetworkConditions::shared().set(sys::NetworkStatus::NotReachable);
    QZQTA::setAppUid("bench-user");
    QZQTA::sharedQTA().databaseQueue();  // the file and its tables exist before the clock runs
  };
  comparison.afterSubject = [&] {
    sys::resetSingletonsForTesting();
    if (storedRows(dir->path() / ".QZQTA.sqlite") != kRecords) status = 1;
    dir.reset();
  };
  comparison.beforeReference = [&] {
    dir = freshDataDirectory();
    db = SqliteDatabase::open(dir->path() / "plain.sqlite");
    db->execute("PRAGMA journal_mode=WAL");
    db->execute("PRAGMA synchronous=NORMAL");
    db->execute(
        "CREATE TABLE performancepv (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, type varchar(8) not null, "
        "occurTime integer not null, data text NULL)");
  };
  comparison.afterReference = [&] {
    db.reset();
    dir.reset();
  };
  comparison.referenceOverSubject = true;
  comparison.rounds = 7;
  comparison.runsPerRound = 1;
  comparison.warmUpRuns = 1;
  mirevo::bench::report(comparison);
  if (status != 0) std::fprintf(stderr, "statistics-store: a run did not store every record\n");
  return status;
}
