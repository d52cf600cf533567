#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "statistics/QZQTA/QTA/SqliteDatabase.h"
#include "tests/statistics/StatisticsTestSupport.h"
#include "tests/support/TestEnvironment.h"

extern char** environ;

namespace mirevo::testing {
namespace {

using namespace std::chrono_literals;

// Rows the store holds, read as another process would; nothing while the
// file or its table is not there yet.
std::optional<std::vector<int>> committedSequence(const std::filesystem::path& path) {
  auto db = SqliteDatabase::openReadOnly(path);
  if (!db) return std::nullopt;
  auto statement = db->prepare("select data from performancepv order by id");
  if (!statement) return std::nullopt;
  std::vector<int> sequence;
  while (true) {
    const auto step = statement->step();
    if (step == SqliteStatement::Step::Done) return sequence;
    if (step == SqliteStatement::Step::Error) return std::nullopt;
    const Json fields = Json::parse(statement->columnText(0), nullptr, false);
    sequence.push_back(fields.is_object() ? std::stoi(fields.value("seq", std::string("-1"))) : -1);
  }
}

TEST(QZQTACrash, KilledWhileStoringLeavesAReadableStoreWithEveryCommittedRecord) {
  const auto dataDir = testDataDirectory() / "child";
  std::filesystem::create_directories(dataDir);
  const auto path = dataDir / kQTADatabaseFileName;

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("MIREVO_DATA_DIR=", 0) != 0 && entry.rfind("MIREVO_NETWORK=", 0) != 0) env.push_back(entry);
  }
  env.push_back("MIREVO_DATA_DIR=" + dataDir.string());
  env.push_back("MIREVO_NETWORK=none");
  std::vector<char*> envp;
  for (auto& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = MIREVO_STATISTICS_CRASH_WRITER;
  constexpr int kRounds = 3;
  // Each run stores at most its share of the cap, so no round's rows are
  // pushed out by a later one however far a run gets before its kill.
  std::string limit = std::to_string(kQTAMaxStoredRecords / kRounds);
  char* argv[] = {program.data(), limit.data(), nullptr};

  for (int round = 0; round < kRounds; ++round) {
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);

    // Let it commit a few hundred records more, then kill it mid-stream.
    const size_t before = committedSequence(path).value_or(std::vector<int>{}).size();
    size_t seen = before;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (seen < before + 300 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(5ms);
      if (const auto sequence = committedSequence(path)) seen = sequence->size();
    }
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(seen, before + 300) << "the child stored too slowly";

    auto db = SqliteDatabase::openReadOnly(path);
    ASSERT_TRUE(db);
    auto check = db->prepare("pragma integrity_check");
    ASSERT_TRUE(check);
    ASSERT_EQ(check->step(), SqliteStatement::Step::Row);
    EXPECT_EQ(check->columnText(0), "ok");

    // Every record seen committed is still there, whole, and every run's
    // records follow each other without a gap.
    const auto sequence = committedSequence(path);
    ASSERT_TRUE(sequence);
    ASSERT_GE(sequence->size(), seen) << "round " << round;
    int expected = 0;
    for (size_t i = 0; i < sequence->size(); ++i) {
      const int seq = (*sequence)[i];
      if (seq == 0) expected = 0;  // the next run starts counting again
      ASSERT_EQ(seq, expected) << "row " << i << " of round " << round;
      ++expected;
    }
  }
}

}  // namespace
}  // namespace mirevo::testing
