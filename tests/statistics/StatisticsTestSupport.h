#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sys/AppPaths.h"
#include "platform/sys/Json.h"
#include "platform/sys/Reachability.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Settings.h"
#include "statistics/QZQTA/QTA/QZQTA.h"
#include "statistics/QZQTA/QTA/SqliteDatabase.h"
#include "tests/gateway/StatsCollectorServer.h"

namespace mirevo::testing {

// The networks the upload policy tells apart.
enum class TestNetwork { None, WiFi, G4, G3, G2 };

inline const char* networkName(TestNetwork network) {
  switch (network) {
    case TestNetwork::None: return "none";
    case TestNetwork::WiFi: return "WIFI";
    case TestNetwork::G4: return "4G";
    case TestNetwork::G3: return "3G";
    case TestNetwork::G2: return "2G";
  }
  return "?";
}

inline void setNetwork(TestNetwork network) {
  auto& conditions = sys::NetworkConditions::shared();
  switch (network) {
    case TestNetwork::None: conditions.set(sys::NetworkStatus::NotReachable); return;
    case TestNetwork::WiFi: conditions.set(sys::NetworkStatus::ReachableViaWiFi); return;
    case TestNetwork::G4: conditions.setRadioTechnology(sys::RadioTechnology::G4); break;
    case TestNetwork::G3: conditions.setRadioTechnology(sys::RadioTechnology::G3); break;
    case TestNetwork::G2: conditions.setRadioTechnology(sys::RadioTechnology::G2); break;
  }
  conditions.set(sys::NetworkStatus::ReachableViaWWAN);
}

// One row of the record table as stored.
struct StoredRow {
  int64_t id = 0;
  std::string type;
  int64_t occurTime = 0;
  std::string data;
  Json fields() const { return Json::parse(data, nullptr, false); }
};

inline std::filesystem::path storePath() { return sys::AppPaths::dataDirectory() / kQTADatabaseFileName; }

// Reads the store through a connection of its own, as another process would.
inline std::vector<StoredRow> storedRows() {
  std::vector<StoredRow> rows;
  auto db = SqliteDatabase::openReadOnly(storePath());
  if (!db) return rows;
  auto statement = db->prepare("select id, type, occurTime, data from performancepv order by id");
  if (!statement) return rows;
  while (statement->step() == SqliteStatement::Step::Row) {
    rows.push_back({statement->columnInt64(0), statement->columnText(1), statement->columnInt64(2),
                    statement->columnText(3)});
  }
  return rows;
}

// Waits until the library's queues have nothing left: an operation may queue
// work on the other queue, so both are checked until both stay empty.
inline bool waitForStatisticsIdle(std::chrono::seconds timeout = std::chrono::seconds(20)) {
  auto& qta = QZQTA::sharedQTA();
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    qta.operateQueue().waitUntilAllOperationsAreFinished();
    qta.networkQueue().waitUntilAllOperationsAreFinished();
    if (qta.operateQueue().operationCount() == 0 && qta.networkQueue().operationCount() == 0) return true;
  }
  return false;
}

inline double wallSeconds() {
  return std::chrono::duration<double>(sys::RunLoop::main().wallNow().time_since_epoch()).count();
}

inline Json pageView(const std::string& pageName) {
  return Json{{"page_ts", "1"}, {"page_name", pageName}, {"page_param", ""}};
}

// A collector on loopback and a known network for every test.
class StatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    collector.useAsCollector();
    sys::Settings::overrideForTesting("STATISTICS_T", "mrvtypeid1");
    sys::Settings::overrideForTesting("STATISTICS_M", "mrvaccnt01");
    setNetwork(TestNetwork::WiFi);
  }
  void TearDown() override { EXPECT_TRUE(waitForStatisticsIdle()); }

  // Records `count` page views and waits until they are stored and whatever
  // they started has ended.
  void recordPages(int count, const std::string& prefix = "page") {
    for (int i = 0; i < count; ++i) QZQTA::recordWithType(1, pageView(prefix + std::to_string(i)));
    ASSERT_TRUE(waitForStatisticsIdle());
  }

  StatsCollectorServer collector;
};

}  // namespace mirevo::testing
