/*
 * Drives QZQTA::recordWithType end to end and reads back the rows it stores. The fixture builds on
 * the statistics harness, which supplies the network switch, waitForStatisticsIdle for letting
 * queued work finish, storedRows, and a fake collector. The network is off, so nothing is uploaded
 * before the table is read. The tests cover which inputs are dropped, how uid and net_type are
 * added, how every value becomes text, the strategy switch, ordering across threads, and what
 * debug mode logs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/Log.h"
#include "statistics/QZQTA/QTA/QZQTA.h"
#include "tests/statistics/StatisticsTestSupport.h"
#include "tests/support/LogRecorder.h"

namespace mirevo::testing {
namespace {

class QZQTARecord : public StatisticsTest {
 protected:
  void SetUp() override {
    StatisticsTest::SetUp();
    // Nothing is uploaded while there is no network: the rows stay to be read.
    setNetwork(TestNetwork::None);
  }
};

TEST_F(QZQTARecord, EmptyOrMissingDataStoresNothing) {
  QZQTA::setAppUid("7");
  // Setting a uid alone does not make a row: an empty object, a null and an array are each
  // dropped.
  QZQTA::recordWithType(1, Json::object());
  QZQTA::recordWithType(1, Json());
  QZQTA::recordWithType(1, Json::array({"a"}));
  ASSERT_TRUE(waitForStatisticsIdle());
  EXPECT_TRUE(storedRows().empty());
}

TEST_F(QZQTARecord, ClickIsStoredWithTheLibraryUidAndTheNetworkType) {
  struct Case {
    TestNetwork network;
    const char* netType;
    std::optional<std::string> libraryUid;
    const char* storedUid;
  };
  // Cases run in order and a uid set once stays set. The caller's uid 42 is always replaced, by
  // empty text while the library has no uid yet.
  const Case cases[] = {
      // First, while the library has no uid of its own.
      {TestNetwork::WiFi, "wifi", std::nullopt, ""}, {TestNetwork::None, "", "7", "7"},
      {TestNetwork::G4, "4g", "7", "7"},             {TestNetwork::G3, "3g", "7", "7"},
      {TestNetwork::G2, "2g", "7", "7"},
  };
  for (const auto& c : cases) {
    setNetwork(c.network);
    if (c.libraryUid) QZQTA::setAppUid(*c.libraryUid);
    // A single fresh row starts no upload on any network.
    QZQTA::recordWithType(3, Json{{"uid", "42"}, {"event_id", "goCart"}});
    ASSERT_TRUE(waitForStatisticsIdle());
    const auto rows = storedRows();
    ASSERT_EQ(rows.size(), 1u) << networkName(c.network);
    EXPECT_EQ(rows[0].type, "3");
    EXPECT_EQ(rows[0].fields(), (Json{{"uid", c.storedUid}, {"event_id", "goCart"}, {"net_type", c.netType}}))
        << networkName(c.network);
    // Empties the table between cases so each check sees only its own row.
    QZQTA::sharedQTA().databaseQueue()->inDatabase([](SqliteDatabase& db) { db.execute("delete from performancepv"); });
  }
  EXPECT_EQ(collector.uploadCount(), 0u);
}

TEST_F(QZQTARecord, EveryValueIsStoredAsText) {
  QZQTA::recordWithType(1, Json{{"text", "a/b"},
                                {"integer", 12},
                                {"negative", -3},
                                {"fraction", 1.5},
                                {"whole", 2.0},
                                {"flag", true},
                                {"nested", Json{{"k", 1}}},
                                {"list", Json::array({1, "x"})},
                                {"null", nullptr}});
  ASSERT_TRUE(waitForStatisticsIdle());
  const auto rows = storedRows();
  ASSERT_EQ(rows.size(), 1u);
  const Json fields = rows[0].fields();
  // Strings stay as they are, numbers use their shortest text (2.0 becomes 2), true becomes 1,
  // objects and arrays become their compact JSON, and null becomes empty text.
  EXPECT_EQ(fields["text"], "a/b");
  EXPECT_EQ(fields["integer"], "12");
  EXPECT_EQ(fields["negative"], "-3");
  EXPECT_EQ(fields["fraction"], "1.5");
  EXPECT_EQ(fields["whole"], "2");
  EXPECT_EQ(fields["flag"], "1");
  EXPECT_EQ(fields["nested"], R"({"k":1})") << "kept as its text, not as nested JSON";
  EXPECT_EQ(fields["list"], R"([1,"x"])");
  EXPECT_EQ(fields["null"], "") << "a missing value is never sent as a null marker";
  for (const auto& [key, value] : fields.items()) EXPECT_TRUE(value.is_string()) << key;
}

TEST_F(QZQTARecord, DisabledStrategyDropsRecords) {
  // With the page-view strategy's sending switched off, the record is dropped and never stored.
  QZQTA::sharedQTA().performancePVStrategy().isSendEnabled = false;
  QZQTA::recordWithType(1, pageView("home"));
  ASSERT_TRUE(waitForStatisticsIdle());
  EXPECT_TRUE(storedRows().empty());
}

TEST_F(QZQTARecord, RecordsFromManyThreadsAreAllStoredInTheirOrder) {
  constexpr int kThreads = 8;
  constexpr int kEach = 40;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Each thread tags its rows with its own index and a running count, so order can be checked
    // per thread.
    threads.emplace_back([t] {
      for (int i = 0; i < kEach; ++i) {
        QZQTA::recordWithType(1, Json{{"thread", t}, {"seq", i}});
      }
    });
  }
  for (auto& thread : threads) thread.join();
  ASSERT_TRUE(waitForStatisticsIdle());
  const auto rows = storedRows();
  ASSERT_EQ(rows.size(), static_cast<size_t>(kThreads * kEach));
  // Rows from different threads may interleave, so only each thread's own rows must run on without
  // a gap; the map keeps the last seq seen for each thread, read back as text.
  std::map<std::string, int> last;
  for (const auto& row : rows) {
    const Json fields = row.fields();
    const int seq = std::stoi(fields["seq"].get<std::string>());
    auto [it, inserted] = last.emplace(fields["thread"].get<std::string>(), seq);
    if (!inserted) {
      EXPECT_EQ(seq, it->second + 1) << "thread " << it->first;
      it->second = seq;
    }
  }
}

TEST_F(QZQTARecord, DebugModeWritesTheIntakeLinesAndNoIdentifier) {
  // The platform's debug log is on throughout, so the upload's own lines
  // are checked as well.
  LogRecorder log;
  QZQTA::setAppUid("secretpin123");
  QZQTA::recordWithType(1, pageView("quiet"));
  ASSERT_TRUE(waitForStatisticsIdle());
  for (const auto& line : log.lines()) {
    // Before debug mode is switched on, no line may mention QTA.
    EXPECT_EQ(line.find("QTA"), std::string::npos) << "debug mode is off by default: " << line;
  }

  QZQTA::setDebugMode(true);
  setNetwork(TestNetwork::WiFi);
  // After 31 simulated seconds the stored row is old enough to upload once the network is WiFi.
  sys::RunLoop::main().advance(std::chrono::seconds(31));  // the first row is now old enough to upload
  QZQTA::recordWithType(1, Json{{"page_name", "loud"}, {"deviceId", "DEV-XYZ-1"}, {"udid", "UDID-777"}});
  // The empty record still writes the first intake line but not the second, so the two calls give
  // counts of two and one.
  QZQTA::recordWithType(1, Json::object());
  ASSERT_TRUE(waitForStatisticsIdle());
  ASSERT_TRUE(collector.waitForUploads(1));
  const auto lines = log.lines();
  const auto count = [&](const std::string& text) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.find(text) != std::string::npos; });
  };
  EXPECT_EQ(count("recordWithType called1"), 2);
  EXPECT_EQ(count("recordWithType called2"), 1);
  EXPECT_GE(count("record data success with data"), 1);
  EXPECT_GE(count("sending datastring:"), 1);
  // The uid, deviceId and udid values must not appear in any line, the debug output included.
  EXPECT_EQ(secretsInLog(lines, {"secretpin123", "DEV-XYZ-1", "UDID-777"}), std::vector<std::string>{});
  // The collector still receives them.
  const auto uploads = collector.uploads();
  EXPECT_EQ(uploads[0].field("uid"), "secretpin123");
  EXPECT_EQ(uploads[0].records().back()["deviceId"], "DEV-XYZ-1");
}

}  // namespace
}  // namespace mirevo::testing
