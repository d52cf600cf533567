/*
 * Tests UserDefaults, a key-value store kept as a JSON file. The tests cover typed setters and
 * readers, conversions between stored kinds, recovery from a damaged file, refusal of values JSON
 * cannot hold, retries after a failed write, concurrent writers and a process killed mid-write.
 * resetSingletonsForTesting acts as a restart, so the next standardUserDefaults reads the file
 * afresh. Tests that need a file of their own construct UserDefaults on a path directly.
 */
#include "platform/sys/UserDefaults.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/AppPaths.h"
#include "platform/sys/Log.h"
#include "platform/sys/Singleton.h"
#include "tests/platform/sys/KillMidWrite.h"
#include "tests/support/TestEnvironment.h"

namespace mirevo::sys {
namespace {

namespace fs = std::filesystem;

// The file the standard defaults read and write, under the test data directory.
fs::path defaultsFile() { return testing::testDataDirectory() / UserDefaults::kFileName; }

void writeRaw(const fs::path& path, const std::string& text) {
  // Binary mode with truncation, so the file holds exactly the given text.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

TEST(UserDefaults, TypedValuesSurviveARestart) {
  auto& d = UserDefaults::standardUserDefaults();
  d.setString("kUserEnPin", "aGVsbG8=");
  d.setDouble("lastCodeDate", 1418536800.25);
  d.setInteger("count", -42);
  d.setBool("firstRun", true);
  d.setObject("push", Json{{"token", "abc"}, {"on", 1}});
  d.setString("gone", "x");
  // The removal must also reach the file: after the restart, "gone" reads as nullopt.
  d.removeObjectForKey("gone");

  resetSingletonsForTesting();  // a new process reads the file afresh
  auto& again = UserDefaults::standardUserDefaults();
  EXPECT_EQ(again.stringForKey("kUserEnPin"), "aGVsbG8=");
  EXPECT_EQ(again.doubleForKey("lastCodeDate"), 1418536800.25);
  EXPECT_EQ(again.integerForKey("count"), -42);
  EXPECT_TRUE(again.boolForKey("firstRun"));
  EXPECT_EQ(again.objectForKey("push"), (Json{{"token", "abc"}, {"on", 1}}));
  EXPECT_EQ(again.objectForKey("gone"), std::nullopt);
  EXPECT_FALSE(again.boolForKey("never set"));
}

TEST(UserDefaults, ReadersConvertStoredValuesLikeThePlatform) {
  struct Case {
    Json stored;
    std::optional<std::string> text;
    std::optional<long long> integer;
    std::optional<double> number;
    bool flag;
  };
  // Strings are read by their leading number: "12abc" gives 12, and " 7.9" gives 7 and 7.9. 2.5
  // truncates to 2, 1e300 has no integer, false stores as "0", and an array converts to nothing
  // and reads as false.
  const Case cases[] = {
      {"12abc", "12abc", 12, 12.0, true},
      {" 7.9", " 7.9", 7, 7.9, true},
      {"YES", "YES", std::nullopt, std::nullopt, true},
      {"true", "true", std::nullopt, std::nullopt, true},
      {"no", "no", std::nullopt, std::nullopt, false},
      {"0", "0", 0, 0.0, false},
      {42, "42", 42, 42.0, true},
      {2.5, "2.5", 2, 2.5, true},
      {1e300, "1e+300", std::nullopt, 1e300, true},
      {false, "0", 0, 0.0, false},
      {Json::array({1}), std::nullopt, std::nullopt, std::nullopt, false},
  };
  auto& d = UserDefaults::standardUserDefaults();
  for (const auto& c : cases) {
    // setObject stores the raw JSON value, so each reader converts it from the kind it was stored
    // as.
    d.setObject("k", c.stored);
    EXPECT_EQ(d.stringForKey("k"), c.text) << c.stored;
    EXPECT_EQ(d.integerForKey("k"), c.integer) << c.stored;
    EXPECT_EQ(d.doubleForKey("k"), c.number) << c.stored;
    EXPECT_EQ(d.boolForKey("k"), c.flag) << c.stored;
  }
}

TEST(UserDefaults, DamagedFileStartsEmptyIsKeptAsideAndLogged) {
  writeRaw(defaultsFile(), "{\"kUserEnPin\": \"abc\", ");  // cut off mid-write by an older writer
  std::vector<std::string> lines;
  Log::setSinkForTesting([&](Log::Level, const std::string& line) { lines.push_back(line); });

  auto& d = UserDefaults::standardUserDefaults();
  EXPECT_EQ(d.stringForKey("kUserEnPin"), std::nullopt);
  // Exactly one log line is written, and it mentions "damaged".
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("damaged"), std::string::npos);
  // The damaged text is kept unchanged beside the file, with ".corrupt" added to the name.
  EXPECT_EQ(AppPaths::readFile(fs::path(defaultsFile()) += ".corrupt"), "{\"kUserEnPin\": \"abc\", ");

  // A fresh write after the damage replaces the file, and a restart reads the value back.
  d.setString("after", "ok");
  resetSingletonsForTesting();
  EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("after"), "ok");
}

TEST(UserDefaults, RefusesValuesTheFileCannotHoldAndKeepsTheOldOnes) {
  auto& d = UserDefaults::standardUserDefaults();
  d.setString("name", "old");
  d.setDouble("when", 1.0);
  // This value is refused, and the old string stays in memory and, after the restart, in the file.
  d.setString("name", std::string("\xff\xfe", 2));  // not UTF-8
  // JSON cannot hold NaN, so the old 1.0 stays.
  d.setDouble("when", std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(d.stringForKey("name"), "old");
  EXPECT_EQ(d.doubleForKey("when"), 1.0);
  resetSingletonsForTesting();
  EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("name"), "old");
}

TEST(UserDefaults, FailedWriteKeepsTheValueAndSynchronizeRetries) {
  // A regular file where the folder should be makes every write fail.
  const auto blocker = testing::testDataDirectory() / "blocked";
  writeRaw(blocker, "");
  // A separate instance on a path under the blocker, apart from the standard defaults.
  UserDefaults d(blocker / "Preferences.json");
  d.setString("k", "v");
  EXPECT_EQ(d.stringForKey("k"), "v");
  EXPECT_FALSE(d.flush());
  // synchronize also fails while the folder is blocked, and hands over a retry.
  EXPECT_FALSE(d.synchronize());
  // The retry synchronize handed over fails as well; once it has, no write
  // is in flight to fail after the folder is mended.
  EXPECT_FALSE(d.flush());

  fs::remove(blocker);
  fs::create_directory(blocker);
  d.synchronize();  // hands the write over again, without waiting for it
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Polls for up to 30s for the file to appear, since synchronize here does not wait for the
  // write.
  while (!fs::exists(blocker / "Preferences.json") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // A second instance reading the file sees "v".
  EXPECT_EQ(UserDefaults(blocker / "Preferences.json").stringForKey("k"), "v");
  // With no failing write left, synchronize reports success.
  EXPECT_TRUE(d.synchronize());
}

TEST(UserDefaults, ConcurrentWritersLoseNothing) {
  auto& d = UserDefaults::standardUserDefaults();
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([&d, t] {
      // Four threads each set 25 distinct keys, 100 keys in all.
      for (int i = 0; i < 25; ++i) d.setInteger("t" + std::to_string(t) + "." + std::to_string(i), i);
    });
  }
  for (auto& w : writers) w.join();
  resetSingletonsForTesting();
  const auto all = Json::parse(*AppPaths::readFile(defaultsFile()));
  // The file holds all 100 keys; a lost update would leave fewer.
  EXPECT_EQ(all.size(), 100u);
  EXPECT_EQ(UserDefaults::standardUserDefaults().integerForKey("t3.24"), 24);
}

// A process killed at any moment while rewriting its defaults leaves a file
// that parses and holds one whole generation, the old or the new, and the
// next start removes what the killed write left beside it.
TEST(UserDefaults, CrashMidWriteLeavesACompleteOldOrNewFile) {
  // The writer runs in a forked child, and this test needs that child to start the store's thread.
  if (!testing::kForkedChildStartsThreads) GTEST_SKIP() << "the writer child cannot start its store's thread here";
  const auto file = defaultsFile();
  const std::string payload(256 * 1024, 'x');  // big enough that a write takes a while
  // Generation 0 is on disk before the child starts writing.
  UserDefaults(file).setObject("state", Json{{"generation", 0}, {"payload", payload}});

  testing::killWriterMidWrite(
      [&](long long from) {
        UserDefaults writer(file);
        for (long long generation = from;; ++generation) {
          writer.setObject("state", Json{{"generation", generation}, {"payload", payload}});
        }
      },
      [&] {
        // Parsed with exceptions off, so a broken file fails the is_object check rather than
        // throwing.
        const Json stored = Json::parse(AppPaths::readFile(file).value_or(""), nullptr, false);
        // Every reader, even one racing the writer, sees a whole file.
        EXPECT_TRUE(stored.is_object());
        EXPECT_EQ(stored["state"]["payload"], payload);
        return stored["state"]["generation"].get<long long>();
      });

  // Opening the file again, as the next start does, must remove what the killed write left behind.
  UserDefaults next(file);
  EXPECT_TRUE(next.objectForKey("state").has_value());
  // Nothing besides the defaults file is left in its folder.
  EXPECT_EQ(testing::leftBeside(file.parent_path(), UserDefaults::kFileName), std::vector<std::string>{});
}

}  // namespace
}  // namespace mirevo::sys
