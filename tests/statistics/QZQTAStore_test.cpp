/*
 * Checks the SQLite store behind QZQTA: file modes, what a row holds, how occurTime is read, the
 * cap on stored rows, batches of the oldest rows, deletion by id, reopening after a failed open,
 * and survival across a restart. The fixture keeps the network off and adds two helpers, prefill
 * for bulk rows and oldest for a batch. Both go through the library's database queue, so they line
 * up with the library's own work. Many tests call databaseQueue() first so the store and its table
 * exist before the test writes to it directly.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/sys/Singleton.h"
#include "statistics/QZQTA/QTA/QZQTA.h"
#include "tests/statistics/StatisticsTestSupport.h"

namespace mirevo::testing {
namespace {

class QZQTAStore : public StatisticsTest {
 protected:
  void SetUp() override {
    StatisticsTest::SetUp();
    setNetwork(TestNetwork::None);
  }

  // Fills the table directly, in one transaction, with `count` rows.
  static void prefill(int count) {
    // All rows share one occurTime and carry seq as text, the same shape recordWithType stores;
    // one transaction commits them all together, and the statement is reset before each new set of
    // bindings.
    QZQTA::sharedQTA().databaseQueue()->inDatabase([count](SqliteDatabase& db) {
      SqliteTransaction transaction(db);
      auto insert = db.prepare("insert into performancepv (type, occurTime, data) values ('1', ?, ?)");
      for (int i = 0; i < count; ++i) {
        insert->reset();
        insert->bind(1, int64_t{1400000000});
        insert->bind(2, Json{{"seq", std::to_string(i)}}.dump());
        insert->run();
      }
      transaction.commit();
    });
  }

  // Returns what QZQTA::oldestPerformancePV gives for count rows, read on the database queue.
  static std::vector<Json> oldest(int64_t count) {
    std::vector<Json> batch;
    QZQTA::sharedQTA().databaseQueue()->inDatabase(
        [&](SqliteDatabase& db) { batch = QZQTA::oldestPerformancePV(db, count); });
    return batch;
  }
};

// Returns only the permission bits, or 0 when stat fails, so a missing file fails the 0600 check.
mode_t modeOf(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST_F(QZQTAStore, StoreFilesAreTheOwnersAlone) {
  // With a permissive umask, the 0600 result comes from the library and not from the process mask;
  // the old mask is put back before the checks.
  const mode_t before = ::umask(022);
  // A file left by an older version with wider rights is narrowed too.
  const auto wal = storePath().string() + "-wal";
  // Creates the WAL file ahead of the library and gives it mode 0644.
  std::ofstream(wal).put('\0');
  ::chmod(wal.c_str(), 0644);
  QZQTA::recordWithType(1, pageView("first"));
  ASSERT_TRUE(waitForStatisticsIdle());
  ::umask(before);
  ASSERT_EQ(storedRows().size(), 1u);
  // The main file, the WAL and the shared-memory file must all end up owner read-write only.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const auto path = storePath().string() + suffix;
    EXPECT_EQ(modeOf(path), 0600u) << path;
  }
}

TEST_F(QZQTAStore, StoresTheTypeTheEventTimeAndTheFieldsAsJson) {
  QZQTA::setAppUid("pin-1");
  // With no occurTime field, the event time is the wall clock, so it must fall within one second
  // of the call.
  const auto before = static_cast<int64_t>(wallSeconds());
  QZQTA::recordWithType(4, Json{{"sale_ord_id", "9001"}, {"order_total_fee", "12.50"}});
  ASSERT_TRUE(waitForStatisticsIdle());
  const auto rows = storedRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].type, "4");
  EXPECT_GE(rows[0].occurTime, before);
  EXPECT_LE(rows[0].occurTime, before + 1);
  // The stored JSON keeps the caller's keys in order, then adds uid and an empty net_type while
  // offline.
  EXPECT_EQ(rows[0].data, R"({"sale_ord_id":"9001","order_total_fee":"12.50","uid":"pin-1","net_type":""})");
}

TEST_F(QZQTAStore, OccurTimeFieldSetsTheEventTime) {
  // Text is read as a leading integer: leading spaces are skipped and trailing letters ignored ("
  // 77abc" gives 77), and text with no digits gives 0.
  const std::pair<const char*, int64_t> cases[] = {{"1400000000", 1400000000}, {"  77abc", 77}, {"abc", 0}};
  for (const auto& [given, stored] : cases) {
    QZQTA::recordWithType(1, Json{{"page_name", "p"}, {"occurTime", given}});
  }
  ASSERT_TRUE(waitForStatisticsIdle());
  const auto rows = storedRows();
  ASSERT_EQ(rows.size(), std::size(cases));
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].occurTime, cases[i].second) << cases[i].first;
}

TEST_F(QZQTAStore, NumericOccurTimeIsCutToWholeSecondsAndZeroOutsideTheRange) {
  // Only direct intake keeps numbers as numbers; the class operation turns them into text first.
  const std::pair<Json, int64_t> cases[] = {
      {1400000000, 1400000000}, {1400000000.9, 1400000000}, {-5.5, -5}, {1e300, 0},
      {-1e300, 0}, {9.5e18, 0}, {true, 0}, {Json::array({1}), 0},
  };
  // Fractions are cut toward zero (-5.5 gives -5); 9.5e18 lies past the largest 64-bit integer, so
  // like ±1e300, booleans and arrays it gives 0.
  for (const auto& [given, stored] : cases) {
    QZQTA::sharedQTA().insertPerformancePVWithData(Json{{"page_name", "p"}, {"occurTime", given}}, "1");
  }
  // A number no JSON text can hold is refused whole.
  QZQTA::sharedQTA().insertPerformancePVWithData(
      Json{{"page_name", "p"}, {"occurTime", std::numeric_limits<double>::infinity()}}, "1");
  ASSERT_TRUE(waitForStatisticsIdle());
  const auto rows = storedRows();
  ASSERT_EQ(rows.size(), std::size(cases));
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].occurTime, cases[i].second) << cases[i].first;
}

TEST_F(QZQTAStore, FullTableLosesItsOldestRowToTheNewOne) {
  // Opens the store so that prefill has a table to write into.
  QZQTA::sharedQTA().databaseQueue();
  prefill(static_cast<int>(kQTAMaxStoredRecords));
  const auto before = storedRows();
  ASSERT_EQ(before.size(), 10000u);

  QZQTA::recordWithType(1, pageView("newest"));
  ASSERT_TRUE(waitForStatisticsIdle());
  const auto after = storedRows();
  ASSERT_EQ(after.size(), 10000u);
  // One insert into a full table of 10000 rows deletes just the oldest row, so both ends move on
  // by one id.
  EXPECT_EQ(after.front().id, before.front().id + 1) << "the oldest row went";
  EXPECT_EQ(after.back().id, before.back().id + 1);
  EXPECT_EQ(after.back().fields()["page_name"], "newest");

  // Ids are never reused, even for the row that made room.
  QZQTA::recordWithType(1, pageView("after that"));
  ASSERT_TRUE(waitForStatisticsIdle());
  // The new row gets the id after the last one, not the freed one.
  EXPECT_EQ(storedRows().back().id, before.back().id + 2);
}

TEST_F(QZQTAStore, TableOneRowShortOfTheCapKeepsEveryRow) {
  QZQTA::sharedQTA().databaseQueue();
  // 9999 rows plus one new row reach 10000 without evicting any.
  prefill(static_cast<int>(kQTAMaxStoredRecords) - 1);
  const int64_t first = storedRows().front().id;
  QZQTA::recordWithType(1, pageView("last"));
  ASSERT_TRUE(waitForStatisticsIdle());
  const auto rows = storedRows();
  EXPECT_EQ(rows.size(), 10000u);
  EXPECT_EQ(rows.front().id, first);
}

// Records that wait while the queue is busy are stored together, in their
// order, and each of them is held to the cap on its own.
TEST_F(QZQTAStore, RecordsWaitingTogetherAreStoredInOrderEachHeldToTheCap) {
  QZQTA::sharedQTA().databaseQueue();
  // With 9998 rows, the first two of the five waiting records fill the table to 10000, and each of
  // the other three evicts one, so the oldest row left is before[3].
  prefill(static_cast<int>(kQTAMaxStoredRecords) - 2);
  const auto before = storedRows();
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // Blocks the operate queue until release is set, so the five records queue up behind it.
  QZQTA::sharedQTA().operateQueue().addOperation([released] { released.wait(); });
  for (int i = 0; i < 5; ++i) QZQTA::recordWithType(1, pageView("waiting " + std::to_string(i)));
  release.set_value();
  ASSERT_TRUE(waitForStatisticsIdle());

  const auto after = storedRows();
  ASSERT_EQ(after.size(), 10000u);
  EXPECT_EQ(after.front().id, before[3].id) << "the two first fit, the three others each pushed one out";
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(after[after.size() - 5 + i].fields()["page_name"], "waiting " + std::to_string(i));
  }
  EXPECT_EQ(after.back().id, before.back().id + 5);
}

TEST_F(QZQTAStore, BatchesAreTheOldestRowsInOrder) {
  // An empty table gives an empty batch.
  EXPECT_TRUE(oldest(5).empty());
  recordPages(3);
  // Asking for more rows than exist returns just those there, oldest first. Each entry carries its
  // row id and type as text, with the stored fields merged in.
  const auto three = oldest(5);
  ASSERT_EQ(three.size(), 3u);
  const auto rows = storedRows();
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(three[i]["id"], std::to_string(rows[i].id));
    EXPECT_EQ(three[i]["type"], "1");
    EXPECT_EQ(three[i]["page_name"], "page" + std::to_string(i));
  }
  recordPages(4, "more");
  // With seven rows stored, a batch of five stops at the second of the later ones.
  const auto five = oldest(5);
  ASSERT_EQ(five.size(), 5u);
  EXPECT_EQ(five.front()["page_name"], "page0");
  EXPECT_EQ(five.back()["page_name"], "more1");
}

TEST_F(QZQTAStore, StoredRowsThatAreNotRecordsStillMakeABatch) {
  // These rows are written directly, bypassing intake, to show how odd stored data is read back.
  QZQTA::sharedQTA().databaseQueue()->inDatabase([](SqliteDatabase& db) {
    db.execute("insert into performancepv (type, occurTime, data) values ('1', 1, 'not json')");
    db.execute("insert into performancepv (type, occurTime, data) values (x'31ff', 1, '[1,2]')");
    db.execute("insert into performancepv (type, occurTime, data) values ('3', 1, NULL)");
    db.execute(R"(insert into performancepv (type, occurTime, data) values ('3', 1, '{"id":"99","k":null,"a":"b"}'))");
    db.execute(R"(insert into performancepv (type, occurTime, data) values ('3', 1, '{"type":"9","n":1e999}'))");
  });
  const auto batch = oldest(10);
  ASSERT_EQ(batch.size(), 5u);
  // Every entry has the row's id and type. Fields come only from data that parses to an object, a
  // null inside it is dropped, and a stored id never replaces the row's own.
  EXPECT_EQ(batch[0], (Json{{"id", "1"}, {"type", "1"}}));
  EXPECT_EQ(batch[1], (Json{{"id", "2"}, {"type", "1\xEF\xBF\xBD"}})) << "text that is not UTF-8 is mended";
  EXPECT_EQ(batch[2], (Json{{"id", "3"}, {"type", "3"}}));
  EXPECT_EQ(batch[3], (Json{{"id", "4"}, {"type", "3"}, {"a", "b"}})) << "the row's own id names it for the deletion";
  EXPECT_EQ(batch[4], (Json{{"id", "5"}, {"type", "3"}})) << "data that does not parse adds nothing";
}

TEST_F(QZQTAStore, DeletionRemovesExactlyTheGivenIds) {
  recordPages(10);
  const auto rows = storedRows();
  auto& strategy = QZQTA::sharedQTA().performancePVStrategy();
  // Sets the sending flag, then shows that removal clears it along with the deleting flag.
  strategy.isSendingData = true;
  QZQTA::sharedQTA().operateQueue().addOperation([&] {
    QZQTA::sharedQTA().removeSentDataByIDs(
        {std::to_string(rows[6].id), std::to_string(rows[7].id), std::to_string(rows[8].id)}, kQTAPerformancePVTable);
  });
  ASSERT_TRUE(waitForStatisticsIdle());
  EXPECT_FALSE(strategy.isSendingData);
  EXPECT_FALSE(strategy.isDeletingData);
  auto left = storedRows();
  ASSERT_EQ(left.size(), 7u);
  EXPECT_EQ(left.back().id, rows[9].id);
  // Rows 0 to 5 and row 9 remain: left[5] is still rows[5], and the last row is rows[9].
  EXPECT_EQ(left[5].id, rows[5].id);

  // Ids are bound as values: text that reads as SQL deletes nothing, and
  // table names other than the library's own are refused.
  QZQTA::sharedQTA().removeSentDataByIDs({"0) or (1=1"}, kQTAPerformancePVTable);
  QZQTA::sharedQTA().removeSentDataByIDs({std::to_string(rows[0].id)}, "performancepv where 1=1 --");
  // An empty id list deletes nothing and leaves the deleting flag clear.
  QZQTA::sharedQTA().removeSentDataByIDs({}, kQTAPerformancePVTable);
  ASSERT_TRUE(waitForStatisticsIdle());
  EXPECT_EQ(storedRows().size(), 7u);
  EXPECT_FALSE(strategy.isDeletingData);
}

TEST_F(QZQTAStore, StoreThatCannotBeOpenedIsTriedAgainLater) {
  // A folder where the file should be: SQLite cannot open it.
  std::filesystem::create_directories(storePath());
  QZQTA::recordWithType(1, pageView("lost"));
  ASSERT_TRUE(waitForStatisticsIdle());
  // A failed open leaves no queue, so the next record tries to open the store again.
  EXPECT_EQ(QZQTA::sharedQTA().databaseQueue(), nullptr);

  // Once the folder is gone, the next record opens the store and is kept; the first record was
  // lost.
  std::filesystem::remove(storePath());
  QZQTA::recordWithType(1, pageView("kept"));
  ASSERT_TRUE(waitForStatisticsIdle());
  const auto rows = storedRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].fields()["page_name"], "kept");
}

TEST_F(QZQTAStore, UndeliveredRowsSurviveARestartAndGoOldestFirst) {
  recordPages(3, "before");
  ASSERT_EQ(storedRows().size(), 3u);
  sys::resetSingletonsForTesting();  // a new process, as far as the library can tell

  // Going online lets the next records start an upload that carries the three rows stored before
  // the restart first.
  setNetwork(TestNetwork::WiFi);
  recordPages(2, "after");
  ASSERT_TRUE(collector.waitForUploads(1));
  ASSERT_TRUE(waitForStatisticsIdle());
  const auto records = collector.uploads()[0].records();
  // Three rows from before and two from after make five, oldest first; the table is empty once the
  // sent rows are deleted.
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0]["page_name"], "before0");
  EXPECT_EQ(records[4]["page_name"], "after1");
  EXPECT_TRUE(storedRows().empty());
}

}  // namespace
}  // namespace mirevo::testing
