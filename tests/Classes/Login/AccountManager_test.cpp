#include "Classes/Login/AccountManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sys/Log.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Singleton.h"
#include "platform/ui/Application.h"
#include "platform/ui/Rest.h"
#include "tests/Classes/Login/LoginTestSupport.h"
#include "tests/support/StalledDisk.h"
#include "tests/support/Waits.h"

namespace mirevo {
namespace {

using Record = AccountManager::Record;
using testing::waitWithClockStanding;

// Reaches the database file directly, as an older build or a damaged disk
// would have left it.
class RawTable {
 public:
  RawTable() { sqlite3_open(AccountManager::databasePath().c_str(), &db_); }
  ~RawTable() { sqlite3_close(db_); }

  void exec(const std::string& sql) { ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
  void insert(const std::string& blob) {
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_, "insert into accountTable values(?)", -1, &statement, nullptr), SQLITE_OK);
    sqlite3_bind_blob(statement, 1, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_finalize(statement);
  }
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "select data from accountTable", -1, &statement, nullptr) != SQLITE_OK) return out;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 0));
      out.emplace_back(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_finalize(statement);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

Record phoneLogin() {
  return {{"userName", "13800001111"}, {"pin", "pin-0042"}, {"tel", "13800001111"},
          {"login", "1"},             {"qzPin", ""},        {"isQzLogin", "0"}};
}

// A fresh process start: every singleton forgotten, the same data folder.
AccountManager& restart() {
  sys::resetSingletonsForTesting();
  return AccountManager::shareInstance();
}

class AccountManagerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    AccountManager::setDeliveryContextLink({});
    AccountManager::setWriteStepHookForTesting(nullptr);
  }
  // A report of whether a written record stands, heard on the main thread.
  struct Outcome {
    std::optional<bool> stands;
    bool onMainThread = false;
    std::function<void(bool)> report() {
      return [this](bool stood) {
        stands = stood;
        onMainThread = sys::RunLoop::main().isMainThread();
      };
    }
    bool heard() const { return stands.has_value(); }
  };
};

TEST_F(AccountManagerTest, FirstStartIsLoggedOutWithEmptyEntries) {
  auto& account = AccountManager::shareInstance();
  EXPECT_FALSE(account.isLogin);
  EXPECT_FALSE(account.isQZLogin);
  EXPECT_FALSE(account.isGps);
  EXPECT_EQ(account.pin(), "");
  EXPECT_EQ(account.userDataDic(), (Record{{"pin", ""}, {"tel", ""}, {"login", ""}}));
  EXPECT_THAT(account.uuid, ::testing::MatchesRegex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"));
  EXPECT_TRUE(RawTable().rows().empty());
}

TEST_F(AccountManagerTest, DatabaseFileIsOwnerOnly) {
  AccountManager::shareInstance().writeTable(phoneLogin());
  struct stat info {};
  ASSERT_EQ(::stat(AccountManager::databasePath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(AccountManager::databasePath().filename(), "data.db");
}

TEST_F(AccountManagerTest, WrittenAccountSurvivesARestart) {
  const std::string firstUuid = AccountManager::shareInstance().uuid;
  AccountManager::shareInstance().writeTable(phoneLogin());

  auto& account = restart();
  EXPECT_TRUE(account.isLogin);
  EXPECT_FALSE(account.isQZLogin);
  EXPECT_EQ(account.pin(), "pin-0042");
  EXPECT_EQ(account.tel(), "13800001111");
  EXPECT_EQ(account.userName(), "13800001111");
  EXPECT_EQ(account.userDataDic().at("pin"), "pin-0042");
  EXPECT_NE(account.uuid, firstUuid);  // new at each launch
  EXPECT_EQ(RawTable().rows().size(), 1u);
}

TEST_F(AccountManagerTest, LoginFlagsReadTheLeadingInteger) {
  struct Case {
    std::optional<std::string> login;
    bool loggedIn;
  };
  AccountManager::shareInstance();  // makes the table
  const std::vector<Case> cases = {{"1", true},   {"2", true},  {" 1", true},    {"+3x", true}, {"-1", true},
                                   {"0", false},  {"", false},  {"abc", false},  {"x1", false}, {std::nullopt, false}};
  for (const auto& c : cases) {
    Record record = {{"pin", "p"}, {"isQzLogin", c.login.value_or("0")}};
    if (c.login) record["login"] = *c.login;
    RawTable raw;
    raw.exec("delete from accountTable");
    raw.insert(AccountManager::encodeRecord(record));
    auto& account = restart();
    EXPECT_EQ(account.isLogin, c.loggedIn) << "login " << c.login.value_or("(missing)");
    EXPECT_EQ(account.isQZLogin, c.login ? c.loggedIn : false) << "isQzLogin " << c.login.value_or("0");
  }
}

TEST_F(AccountManagerTest, LastRowOfAnOlderTableWins) {
  AccountManager::shareInstance();
  RawTable raw;
  raw.insert(AccountManager::encodeRecord({{"pin", "old"}, {"login", "1"}}));
  raw.insert(AccountManager::encodeRecord({{"pin", "newest"}, {"login", "1"}}));
  EXPECT_EQ(restart().pin(), "newest");
}

TEST_F(AccountManagerTest, UnreadableRecordLeavesTheAccountLoggedOut) {
  AccountManager::shareInstance();
  RawTable().insert(std::string("\x00\xff{not a record", 16));
  auto& account = restart();
  EXPECT_FALSE(account.isLogin);
  EXPECT_EQ(account.pin(), "");
  EXPECT_EQ(account.userDataDic().at("login"), "");
}

TEST_F(AccountManagerTest, WriteRecreatesAMissingTableWithOneRow) {
  auto& account = AccountManager::shareInstance();
  RawTable().exec("drop table accountTable");
  account.writeTable(phoneLogin());
  EXPECT_TRUE(account.flush());
  EXPECT_TRUE(account.isLogin);
  EXPECT_EQ(RawTable().rows().size(), 1u);
}

TEST_F(AccountManagerTest, ReadKeepsEntriesTheStoredRecordLacks) {
  auto& account = AccountManager::shareInstance();
  Record drafted = phoneLogin();
  drafted["draft"] = "kept";
  account.writeTable(drafted);
  account.flush();
  // An older build leaves a record without the entry.
  RawTable raw;
  raw.exec("delete from accountTable");
  raw.insert(AccountManager::encodeRecord(phoneLogin()));
  account.readTable();
  EXPECT_EQ(account.userDataDic().at("draft"), "kept");
}

TEST_F(AccountManagerTest, ReadersElsewhereSeeWholeRecordsAndCopies) {
  auto& account = AccountManager::shareInstance();
  Record copy = account.userDataDic();
  copy["pin"] = "changed in the copy";
  EXPECT_EQ(account.userDataDic().at("pin"), "");

  // The request layer and the statistics records read the pin on other threads.
  std::atomic<bool> done{false};
  std::atomic<int> torn{0};
  std::thread reader([&] {
    while (!done) {
      const Record seen = account.userDataDic();
      if (seen.at("pin") != "" && seen.at("pin") != "pin-" + seen.at("tel")) ++torn;
      (void)account.pin();
    }
  });
  for (int i = 0; i < 40; ++i) {
    const std::string tel = std::to_string(13800000000 + i);
    account.writeTable({{"pin", "pin-" + tel}, {"tel", tel}, {"login", "1"}});
    if (i % 10 == 9) account.exitAccount();
  }
  done = true;
  reader.join();
  EXPECT_EQ(torn, 0);
}

TEST_F(AccountManagerTest, ExitAccountLogsOutAndFallsBackToTheDevicePosition) {
  int fallBacks = 0;
  AccountManager::setDeliveryContextLink({[&] { ++fallBacks; }, nullptr});
  int posted = 0;
  int fallBacksWhenPosted = -1;
  auto token = sys::NotificationCenter::defaultCenter().addObserver("exitAccount", [&](const sys::Notification&) {
    ++posted;
    fallBacksWhenPosted = fallBacks;
  });

  auto& account = AccountManager::shareInstance();
  Record record = phoneLogin();
  record["qzPin"] = "qz-1";
  record["isQzLogin"] = "1";
  account.writeTable(record);
  ASSERT_TRUE(account.flush());
  ASSERT_TRUE(account.isLogin);

  EXPECT_TRUE(account.exitAccount());
  EXPECT_FALSE(account.isLogin);
  EXPECT_FALSE(account.isQZLogin);
  EXPECT_EQ(account.pin(), "");
  EXPECT_EQ(account.qzPin(), "");
  EXPECT_TRUE(account.flush());
  EXPECT_EQ(fallBacks, 1);
  EXPECT_EQ(posted, 1);
  EXPECT_EQ(fallBacksWhenPosted, 1);  // the location moved before anyone heard of the logout
  const auto rows = RawTable().rows();
  ASSERT_EQ(rows.size(), 1u);
  for (const char* key : {"userName", "pin", "tel", "login", "qzPin", "isQzLogin"}) {
    EXPECT_EQ(AccountManager::decodeRecord(rows[0]).at(key), "") << key;
  }
  EXPECT_FALSE(restart().isLogin);
  sys::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(AccountManagerTest, WritesDoNotWaitForTheDiskAndLandInOrder) {
  auto& account = AccountManager::shareInstance();
  Record second = phoneLogin();
  second["pin"] = "pin-0043";
  testing::StalledDisk disk;
  EXPECT_LT(testing::timeTaken([&] {
              account.writeTable(phoneLogin());
              account.exitAccount();
              account.writeTable(second);
            }),
            std::chrono::seconds(30))
      << "far short of the disk's hold";
  // The logout is taken at once; the records once they are stored.
  EXPECT_FALSE(account.isLogin);
  EXPECT_EQ(account.pin(), "");
  EXPECT_TRUE(RawTable().rows().empty());

  disk.release();
  EXPECT_TRUE(account.flush());
  EXPECT_TRUE(account.isLogin);
  EXPECT_EQ(account.pin(), "pin-0043");
  const auto rows = RawTable().rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(AccountManager::decodeRecord(rows[0]).at("pin"), "pin-0043");
  EXPECT_EQ(restart().pin(), "pin-0043");
}

// A held write keeps nothing from rest; once let go it is under way again
// at once, so a wait for rest that follows its release waits until it has
// landed.
TEST_F(AccountManagerTest, AHeldWriteLetGoIsWaitedForUntilItHasLanded) {
  auto& account = AccountManager::shareInstance();
  Outcome outcome;
  testing::HeldAccountWrites held;
  account.writeTable(phoneLogin(), outcome.report());
  ASSERT_TRUE(waitWithClockStanding([&] { return held.reached(); }));
  ASSERT_TRUE(ui::Rest::waitForRest(sys::Seconds(30))) << ::testing::PrintToString(ui::Rest::whatRuns());
  held.release();
  EXPECT_FALSE(ui::Rest::isAtRest()) << "the write is under way";
  ASSERT_TRUE(ui::Rest::waitForRest(sys::Seconds(30))) << ::testing::PrintToString(ui::Rest::whatRuns());
  EXPECT_TRUE(outcome.heard());
  EXPECT_EQ(RawTable().rows().size(), 1u);
}

// A record is the account only once the store holds it; the writer hears
// on the main thread that it stands, and the main thread goes on meanwhile.
TEST_F(AccountManagerTest, ARecordIsTheAccountOnlyOnceItIsStored) {
  auto& account = AccountManager::shareInstance();
  Outcome outcome;
  {
    testing::HeldAccountWrites held;
    account.writeTable(phoneLogin(), outcome.report());
    ASSERT_TRUE(waitWithClockStanding([&] { return held.reached(); }));
    EXPECT_FALSE(account.isLogin);
    EXPECT_EQ(account.pin(), "");
    EXPECT_EQ(account.userDataDic().count("userName"), 0u);
    EXPECT_FALSE(outcome.heard());
    held.release();
    ASSERT_TRUE(waitWithClockStanding([&] { return outcome.heard(); }));
  }
  EXPECT_TRUE(*outcome.stands);
  EXPECT_TRUE(outcome.onMainThread);
  EXPECT_TRUE(account.isLogin);
  EXPECT_EQ(account.pin(), "pin-0042");
  EXPECT_EQ(restart().pin(), "pin-0042");
}

// A record the store refuses is not taken, the writer hears so, and it is
// not written later behind the writer's back: the previous account stays,
// now and at the next start.
TEST_F(AccountManagerTest, ARecordTheStoreRefusesLeavesThePreviousAccount) {
  struct Case {
    const char* what;
    // Makes the store refuse; what it returns is kept until the write ends.
    std::function<std::shared_ptr<void>()> refuse;
  };
  const Case cases[] = {
      {"a table that became a view", [] {
         testing::refuseAccountWrites(phoneLogin());
         return std::shared_ptr<void>();
       }},
      {"another connection writing", [] {
         auto writer = std::make_shared<RawTable>();
         writer->exec("BEGIN IMMEDIATE");
         return std::shared_ptr<void>(writer);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(AccountManager::databasePath());
    auto& account = restart();
    account.writeTable(phoneLogin());
    ASSERT_TRUE(account.flush());
    auto refusal = c.refuse();
    Record other = phoneLogin();
    other["pin"] = "pin-0043";
    other["tel"] = other["userName"] = "13800002222";

    Outcome outcome;
    account.writeTable(other, outcome.report());
    ASSERT_TRUE(waitWithClockStanding([&] { return outcome.heard(); }));
    refusal.reset();
    EXPECT_FALSE(*outcome.stands);
    EXPECT_TRUE(account.isLogin);
    EXPECT_EQ(account.pin(), "pin-0042");
    EXPECT_EQ(account.tel(), "13800001111");
    account.flush();
    EXPECT_EQ(account.pin(), "pin-0042");
    EXPECT_EQ(restart().pin(), "pin-0042") << "the next start";
  }
}

// The logout signs out at once; a sign-in handed over before it and stored
// after it does not sign the user in again.
TEST_F(AccountManagerTest, ALogoutWhileASignInWaitsForTheStoreWins) {
  auto& account = AccountManager::shareInstance();
  Outcome outcome;
  {
    testing::HeldAccountWrites held;
    account.writeTable(phoneLogin(), outcome.report());
    ASSERT_TRUE(waitWithClockStanding([&] { return held.reached(); }));
    EXPECT_TRUE(account.exitAccount());
    held.release();
    ASSERT_TRUE(waitWithClockStanding([&] { return outcome.heard(); }));
  }
  EXPECT_FALSE(*outcome.stands);
  EXPECT_FALSE(account.isLogin);
  EXPECT_EQ(account.pin(), "");
  EXPECT_TRUE(account.flush());
  EXPECT_FALSE(restart().isLogin);
}

// A record still waiting when a newer one comes is never written; its
// writer hears that it did not stand, and every writer hears once.
TEST_F(AccountManagerTest, ARecordReplacedBeforeItIsWrittenDoesNotStand) {
  auto& account = AccountManager::shareInstance();
  std::vector<std::pair<std::string, bool>> heard;
  const auto report = [&](std::string which) { return [&heard, which](bool stood) { heard.emplace_back(which, stood); }; };
  const auto withPin = [](const std::string& pin) {
    Record record = phoneLogin();
    record["pin"] = pin;
    return record;
  };
  {
    testing::HeldAccountWrites held;
    account.writeTable(withPin("pin-1"), report("written"));
    ASSERT_TRUE(waitWithClockStanding([&] { return held.reached(); }));
    account.writeTable(withPin("pin-2"), report("replaced"));
    account.writeTable(withPin("pin-3"), report("newest"));
    held.release();
    ASSERT_TRUE(waitWithClockStanding([&] { return heard.size() == 3; }));
  }
  EXPECT_EQ(heard, (std::vector<std::pair<std::string, bool>>{{"written", true}, {"replaced", false}, {"newest", true}}));
  EXPECT_EQ(account.pin(), "pin-3");
  EXPECT_EQ(restart().pin(), "pin-3");
}

// A phone may end a background application without warning: the account
// handed over is on disk once the application is in the background.
TEST_F(AccountManagerTest, EnteringTheBackgroundPutsTheAccountOnDisk) {
  auto& account = AccountManager::shareInstance();
  testing::StalledDisk slowDisk(std::chrono::milliseconds(50));
  account.writeTable(phoneLogin());
  ui::Application::sharedApplication().simulateEnterBackground();
  const auto rows = RawTable().rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(AccountManager::decodeRecord(rows[0]).at("pin"), "pin-0042");
}

// A logout the store does not take: the running program is signed out, and
// the stored account is removed so the next start is too; only when even
// that fails is an error logged.
TEST_F(AccountManagerTest, ALogoutTheStoreRefusesStillSignsOutNowAndAtTheNextStart) {
  struct Case {
    const char* what;
    // Makes the store refuse; what it returns is kept until the logout ends.
    std::function<std::shared_ptr<void>()> refuse;
    bool removable;
  };
  const Case cases[] = {
      {"a table that became a view", [] {
         testing::refuseAccountWrites(phoneLogin());
         return std::shared_ptr<void>();
       }, true},
      {"another connection writing", [] {
         auto writer = std::make_shared<RawTable>();
         writer->exec("BEGIN IMMEDIATE");
         return std::shared_ptr<void>(writer);
       }, true},
      {"a file that cannot be removed", [] {
         const auto path = AccountManager::databasePath();
         std::filesystem::remove(path);
         std::filesystem::create_directory(path);
         std::ofstream(path / "kept") << "x";
         return std::shared_ptr<void>();
       }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(AccountManager::databasePath());
    int fallBacks = 0;
    AccountManager::setDeliveryContextLink({[&] { ++fallBacks; }, nullptr});
    auto& account = restart();
    testing::Heard exited("exitAccount");
    account.writeTable(phoneLogin());
    account.flush();
    ASSERT_TRUE(account.isLogin);
    auto refusal = c.refuse();
    std::vector<std::string> errors;
    sys::Log::setSinkForTesting([&](sys::Log::Level level, const std::string& line) {
      if (level == sys::Log::Level::Error) errors.push_back(line);
    });

    EXPECT_TRUE(account.exitAccount());
    account.flush();  // the store's answer is logged by its writer
    sys::Log::setSinkForTesting(nullptr);
    refusal.reset();
    EXPECT_FALSE(account.isLogin);
    EXPECT_FALSE(account.isQZLogin);
    EXPECT_EQ(account.pin(), "");
    EXPECT_EQ(account.tel(), "");
    EXPECT_EQ(account.userDataDic().at("login"), "");
    EXPECT_EQ(exited.count, 1);
    EXPECT_EQ(fallBacks, 1);
    EXPECT_EQ(errors.empty(), c.removable) << (errors.empty() ? "" : errors.front());
    EXPECT_FALSE(restart().isLogin) << "the next start";
  }
}

TEST_F(AccountManagerTest, PinAndPhoneNeverReachTheLog) {
  std::vector<std::string> lines;
  sys::Log::setDebugEnabledForTesting(true);
  sys::Log::setSinkForTesting([&](sys::Log::Level, const std::string& line) { lines.push_back(line); });
  auto& account = AccountManager::shareInstance();
  account.writeTable(phoneLogin());
  account.flush();
  RawTable().exec("drop table accountTable");  // makes the next read log a failure
  account.readTable();
  account.exitAccount();
  account.flush();
  for (const auto& line : lines) {
    EXPECT_EQ(line.find("pin-0042"), std::string::npos) << line;
    EXPECT_EQ(line.find("13800001111"), std::string::npos) << line;
  }
}

// The write runs in a child process that is killed between two of its
// steps; the next start must find the record from before the write.
class AccountCrashTest : public AccountManagerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AccountCrashTest, KilledWriteLeavesThePreviousRecord) {
  AccountManager::shareInstance().writeTable(phoneLogin());
  ASSERT_TRUE(AccountManager::shareInstance().flush());  // nothing left to write in the child

  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    const std::string stopAt = GetParam();
    AccountManager::setWriteStepHookForTesting([&](std::string_view step) {
      if (step != stopAt) return;
      const char byte = 1;
      (void)!::write(ready[1], &byte, 1);
      for (;;) ::pause();
    });
    AccountManager::shareInstance().writeTable({{"pin", "half-written"}, {"login", "1"}});
    AccountManager::shareInstance().flush();
    ::_exit(3);  // the hook never returns; reaching here means the step was skipped
  }
  ::close(ready[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the child never reached " << GetParam();
  ::close(ready[0]);
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));

  auto& account = restart();
  EXPECT_TRUE(account.isLogin);
  EXPECT_EQ(account.pin(), "pin-0042");
  EXPECT_EQ(RawTable().rows().size(), 1u);

  // The database is usable again after the crash.
  account.writeTable({{"pin", "after-crash"}, {"login", "1"}});
  EXPECT_EQ(restart().pin(), "after-crash");
}

INSTANTIATE_TEST_SUITE_P(BetweenSteps, AccountCrashTest, ::testing::Values("dropped", "created", "inserted"));

}  // namespace
}  // namespace mirevo
