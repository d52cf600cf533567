// 10,000 page-view records through QZQTA::recordWithType into the SQLite
// store (intake, operate queue, one committed store step per record with its
// count and cap), beside plain prepared inserts of the same rows in one
// transaction. Prints the ratio of the two times. No network, so nothing is
// uploaded.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "platform/sys/Reachability.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Settings.h"
#include "platform/sys/Singleton.h"
#include "statistics/QZQTA/QTA/QZQTA.h"
#include "statistics/QZQTA/QTA/SqliteDatabase.h"
// This target has no include path to the tests' support folder.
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

void BM_RecordsThroughQZQTA(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto dir = freshDataDirectory();
    sys::resetSingletonsForTesting();
    sys::NetworkConditions::shared().set(sys::NetworkStatus::NotReachable);
    QZQTA::setAppUid("bench-user");
    QZQTA::sharedQTA().databaseQueue();  // the file and its tables exist before the clock runs
    state.ResumeTiming();

    for (int i = 0; i < kRecords; ++i) QZQTA::recordWithType(1, pageView(i));
    QZQTA::sharedQTA().operateQueue().waitUntilAllOperationsAreFinished();

    state.PauseTiming();
    sys::resetSingletonsForTesting();
    dir.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_PlainPreparedInserts(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto dir = freshDataDirectory();
    auto db = SqliteDatabase::open(dir->path() / "plain.sqlite");
    db->execute("PRAGMA journal_mode=WAL");
    db->execute("PRAGMA synchronous=NORMAL");
    db->execute(
        "CREATE TABLE performancepv (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, type varchar(8) not null, "
        "occurTime integer not null, data text NULL)");
    state.ResumeTiming();

    {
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
    }

    state.PauseTiming();
    db.reset();
    dir.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

BENCHMARK(BM_RecordsThroughQZQTA)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PlainPreparedInserts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Remembers each benchmark's time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.iterations > 0) {
        seconds[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  sys::RunLoop::main().bindToCurrentThread();
  sys::RunLoop::main().useRealClock();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto library = reporter.seconds.find("BM_RecordsThroughQZQTA/iterations:3/real_time");
  const auto plain = reporter.seconds.find("BM_PlainPreparedInserts/iterations:3/real_time");
  if (library != reporter.seconds.end() && plain != reporter.seconds.end() && plain->second > 0) {
    std::printf("QZQTA record intake / plain prepared inserts in one transaction: %.2f\n",
                library->second / plain->second);
  }
  benchmark::Shutdown();
  return 0;
}
