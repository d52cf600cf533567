/*
 * Checks crash capture from the crash itself to the upload. A child process is spawned with named
 * faults and its end is classified. The next start-up of ExceptionManager in this process is then
 * expected to turn the child's raw record into a report and send it to the loopback gateway's
 * gw/crashContent call. State is shared only on disk, through the raw record and the waiting
 * report at crashLogPath(), both in the test data folder the child is pointed at. Other tests
 * write the waiting report directly and drive updateCrashLogInfo to check which replies delete it,
 * how its text is cut and what fields go with it, while the last tests call the record parser and
 * the acceptance rule with no gateway.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Classes/App/CrashRecord.h"
#include "Classes/App/ExceptionManager.h"
#include "Classes/App/QZUncaughtExceptionHandler.h"
#include "platform/sys/AppPaths.h"
#include "platform/sys/Reachability.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Singleton.h"
#include "tests/gateway/ProductGatewayServer.h"
#include "tests/support/RestWaits.h"
#include "tests/support/TestEnvironment.h"

// The current process environment, copied into the child's with the data-folder variable replaced.
extern char** environ;

namespace mirevo::testing {
namespace {

using namespace std::chrono_literals;

// Exception name that every signal-produced report carries, as the parser test near the end shows.
constexpr const char* kSignalName = "QZUncaughtExceptionHandlerSignalExceptionName";

// How a child process ended.
struct Ending {
  // A default Ending (not signalled, signal 0, exit code -1) is also what runCrashChild returns
  // after its own failure, so the callers' expectations fail as well.
  bool signalled = false;
  int signal = 0;
  // Stays -1 whenever the child did not exit normally, for instance when a signal ended it.
  int exitCode = -1;
};

// Runs the crash child on this test's data folder with `faults` and waits
// for its end (killing it after ten seconds).
Ending runCrashChild(const std::vector<std::string>& faults) {
  std::vector<std::string> env;
  // Every inherited variable except the data-folder one is kept; rfind with position 0 is a prefix
  // test, so the variable ends up exactly once, pointing at this test's folder.
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("MIREVO_DATA_DIR=", 0) != 0) env.push_back(entry);
  }
  env.push_back("MIREVO_DATA_DIR=" + testDataDirectory().string());
  std::vector<char*> envp;
  // envp points into the strings of env, so env must outlive the spawn; data() gives the mutable
  // char* that posix_spawn takes.
  for (auto& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  // The child's argv is its program path followed by the fault names, in the order the child will
  // make them.
  std::string program = MIREVO_CRASH_CHILD;
  std::vector<std::string> args{program};
  args.insert(args.end(), faults.begin(), faults.end());
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's stdout goes to /dev/null, which hides the line it prints on a normal end; stderr
  // is left as it is.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  // The file actions are needed only by posix_spawn itself, so they are destroyed before its
  // result is checked.
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << program;
    return {};
  }
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  // Polls with WNOHANG every 5 ms instead of blocking, so a hung child can be killed at the
  // deadline; the blocking waitpid after SIGKILL reaps it.
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      ADD_FAILURE() << "the child hung";
      return {};
    }
    std::this_thread::sleep_for(5ms);
  }
  Ending ending;
  ending.signalled = WIFSIGNALED(status);
  // WTERMSIG and WEXITSTATUS are meaningful only when WIFSIGNALED or WIFEXITED holds, hence the
  // guards.
  ending.signal = ending.signalled ? WTERMSIG(status) : 0;
  ending.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ending;
}

// Expected opening of every report, with full-width colons after each label; for reason "Signal 11
// was raised." it ends with the stack label and nothing yet after it.
std::string reportHead(const std::string& reason, const std::string& name) {
  return "Exception reason：" + reason + "\nException name：" + name + "\nException stack：";
}

// The next start against the loopback gateway.
class CrashCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts reachable over Wi-Fi with the loopback gateway serving product calls, so
    // uploads are actually attempted.
    sys::NetworkConditions::shared().set(sys::NetworkStatus::ReachableViaWiFi);
    gateway.useAsProductGateway();
  }

  // Start-up's step: the previous run's report is written, the handlers go
  // in, the report goes out. Returns what the gateway received, if anything.
  std::optional<std::string> nextStart() {
    // Counting calls first lets nextStart tell a new upload from earlier ones in the same test.
    const size_t before = gateway.calls("gw/crashContent").size();
    ExceptionManager::sharedExceptionManager().QZUncaughtExceptionHandler();
    // Lets the asynchronous upload and its reply finish before the recorded calls are read.
    EXPECT_TRUE(waitForRest());
    const auto calls = gateway.calls("gw/crashContent");
    if (calls.size() == before) return std::nullopt;
    EXPECT_TRUE(calls.back().problems.empty());
    // A missing body or field gives an empty string, so nullopt means only that no new call was
    // made.
    return calls.back().body.value_or(Json::object()).value("crashContent", std::string());
  }

  // Uploads `report` as the waiting report and lets the reply arrive.
  void uploadWaitingReport(const std::string& report) {
    // Unlike nextStart, this skips the raw record and runs only the upload step; a failed ASSERT
    // returns from this helper only, not from the calling test.
    ASSERT_TRUE(sys::AppPaths::writeFileAtomically(crashLogPath(), report));
    const size_t before = gateway.calls("gw/crashContent").size();
    ExceptionManager::sharedExceptionManager().updateCrashLogInfo();
    ASSERT_TRUE(waitForRest());
    ASSERT_GT(gateway.calls("gw/crashContent").size(), before);
  }

  // A later run of the application: its singletons and handlers start anew.
  static void restart() {
    // The network conditions are set again after the reset, and the manager's next use behaves
    // like a fresh start.
    sys::resetSingletonsForTesting();
    sys::NetworkConditions::shared().set(sys::NetworkStatus::ReachableViaWiFi);
  }
  static std::optional<std::string> waitingReport() {
    return sys::AppPaths::readFile(crashLogPath());
  }

  ProductGatewayServer gateway;
};

TEST_F(CrashCaptureTest, EachFaultEndsTheChildAndItsReportIsUploadedAtTheNextStart) {
  struct Case {
    const char* fault;
    int signal;
    std::string reason;
    std::string name;
  };
  // Signal numbers differ between platforms, so the expected reasons are built from the constants
  // with std::to_string.
  const Case cases[] = {
      {"segv", SIGSEGV, "Signal " + std::to_string(SIGSEGV) + " was raised.", kSignalName},
      {"abrt", SIGABRT, "Signal " + std::to_string(SIGABRT) + " was raised.", kSignalName},
      {"fpe", SIGFPE, "Signal " + std::to_string(SIGFPE) + " was raised.", kSignalName},
      {"bus", SIGBUS, "Signal " + std::to_string(SIGBUS) + " was raised.", kSignalName},
      {"ill", SIGILL, "Signal " + std::to_string(SIGILL) + " was raised.", kSignalName},
      // The abort that follows an uncaught exception leaves its report alone.
      {"exception", SIGABRT, "an exception nothing catches", "std::runtime_error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    const Ending ending = runCrashChild({c.fault});
    EXPECT_TRUE(ending.signalled);
    EXPECT_EQ(ending.signal, c.signal);
    // Checked right after the child ends: the report file appears only once the next start
    // converts the raw record.
    EXPECT_FALSE(std::filesystem::exists(crashLogPath()))
        << "the dying process writes only its raw record";

    const auto sent = nextStart();
    ASSERT_TRUE(sent) << "no report was uploaded";
    // Only the head is compared exactly, because the stack frames that follow vary from build to
    // build.
    EXPECT_EQ(sent->substr(0, reportHead(c.reason, c.name).size()), reportHead(c.reason, c.name));
    EXPECT_GT(sent->size(), reportHead(c.reason, c.name).size()) << "the stack is missing";
    ASSERT_TRUE(waitForRest());
    EXPECT_FALSE(std::filesystem::exists(crashLogPath())) << "an accepted report is deleted";
    // value_or("?") makes a missing record fail, so the record must still exist but be empty.
    EXPECT_EQ(sys::AppPaths::readFile(crashRecordPath()).value_or("?"), "")
        << "the raw record is cleared";
    // Without restart, the next case would reuse the manager that has already started.
    restart();
  }
}

TEST_F(CrashCaptureTest, ABrokenPipeLeavesTheProcessRunningAndIsReportedAtTheNextStart) {
  const Ending ending = runCrashChild({"pipe"});
  // SIGPIPE is recorded but does not end the child, which goes on to exit 0.
  EXPECT_FALSE(ending.signalled);
  EXPECT_EQ(ending.exitCode, 0);
  EXPECT_FALSE(std::filesystem::exists(crashLogPath()));

  const auto sent = nextStart();
  ASSERT_TRUE(sent);
  const std::string reason = "Signal " + std::to_string(SIGPIPE) + " was raised.";
  EXPECT_EQ(sent->substr(0, reportHead(reason, kSignalName).size()),
            reportHead(reason, kSignalName));
}

TEST_F(CrashCaptureTest, TheLaterOfTwoEventsInOneRunIsReported) {
  // The raw record keeps only the later event, so the earlier SIGPIPE must not appear in the
  // report.
  const Ending ending = runCrashChild({"pipe", "segv"});
  EXPECT_EQ(ending.signal, SIGSEGV);
  const auto sent = nextStart();
  ASSERT_TRUE(sent);
  EXPECT_NE(sent->find("Signal " + std::to_string(SIGSEGV) + " was raised."), std::string::npos);
  EXPECT_EQ(sent->find("Signal " + std::to_string(SIGPIPE)), std::string::npos);
}

TEST_F(CrashCaptureTest, ACleanRunLeavesAnEarlierReportWaiting) {
  // The earlier report's upload failed; the run after it did not crash.
  gateway.answerRaw("gw/crashContent", Reply::text("busy", 503));
  ASSERT_TRUE(sys::AppPaths::writeFileAtomically(crashLogPath(), "earlier report"));
  EXPECT_EQ(runCrashChild({}).exitCode, 0);
  EXPECT_EQ(nextStart(), "earlier report");
  ASSERT_TRUE(waitForRest());
  EXPECT_EQ(waitingReport(), "earlier report");
}

TEST_F(CrashCaptureTest, NothingIsSentWithoutAReadableReport) {
  struct Case {
    const char* name;
    std::optional<std::string> file;
  };
  // Three unreadable states: no file, an empty file and bytes that are not valid UTF-8.
  for (const Case& c : {Case{"no file", std::nullopt}, Case{"empty file", ""},
                        Case{"not UTF-8", "crash \xC0\xAF"}}) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(crashLogPath());
    if (c.file) {
      ASSERT_TRUE(sys::AppPaths::writeFileAtomically(crashLogPath(), *c.file));
    }
    EXPECT_EQ(nextStart(), std::nullopt);
    // Comparing two optionals checks both that the file is still absent and, when present, that
    // its content is unchanged.
    EXPECT_EQ(waitingReport(), c.file) << "the file stays as it was";
    restart();
  }
}

TEST_F(CrashCaptureTest, OnlyATextCodeOfValueZeroDeletesTheReport) {
  struct Case {
    const char* name;
    Reply reply;
    bool deleted;
  };
  // Only a JSON string code whose value is zero deletes the report, so "00" counts but a numeric
  // 0, an empty code, a missing code, an HTTP failure or a non-JSON body keep it.
  const Case cases[] = {
      {"text 0", ProductGatewayServer::envelope("0", "", nullptr), true},
      {"text 00", ProductGatewayServer::envelope("00", "", nullptr), true},
      {"number 0", ProductGatewayServer::envelope(0, "", nullptr), false},
      {"text 1", ProductGatewayServer::envelope("1", "busy", nullptr), false},
      {"empty text", ProductGatewayServer::envelope("", "", nullptr), false},
      {"no code", Reply::json(R"({"msg":"ok"})"), false},
      {"server failure", Reply::text("down", 500), false},
      {"not JSON", Reply::text("<html>"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gateway.answerRaw("gw/crashContent", c.reply);
    uploadWaitingReport("report of " + std::string(c.name));
    // Deleted means the report file is now absent.
    EXPECT_EQ(!waitingReport().has_value(), c.deleted);
  }
}

TEST_F(CrashCaptureTest, AReportWrittenWhileTheUploadWaitsIsKept) {
  ASSERT_TRUE(sys::AppPaths::writeFileAtomically(crashLogPath(), "first report"));
  Reply slow = ProductGatewayServer::envelope("0", "", nullptr);
  // The held-back reply accepts the first report only after a newer one has replaced it on disk,
  // and the newer one must survive.
  slow.delay = 300ms;
  gateway.answerRaw("gw/crashContent", slow);
  ExceptionManager::sharedExceptionManager().updateCrashLogInfo();
  // Waits until the request has reached the gateway, so the newer report is written while the
  // reply is still delayed.
  ASSERT_TRUE(gateway.waitForCalls(1));
  ASSERT_TRUE(sys::AppPaths::writeFileAtomically(crashLogPath(), "newer report"));
  ASSERT_TRUE(waitForRest());
  EXPECT_EQ(waitingReport(), "newer report");
}

TEST_F(CrashCaptureTest, TheUploadTakesTheFirst1024Utf16UnitsWithoutSplittingAPair) {
  const std::string emoji = "\xF0\x9F\x98\x80";
  std::string cjk;
  for (int i = 0; i < 1030; ++i) cjk += "崩";
  std::string cjk1024;
  for (int i = 0; i < 1024; ++i) cjk1024 += "崩";
  struct Case {
    const char* name;
    std::string report;
    std::string sent;
  };
  // Limit of 1024 UTF-16 units: 1030 CJK characters of one unit each are cut to 1024; the
  // four-byte character is two units, so 1023 + 2 = 1025 drops it whole, while 1022 + 2 = 1024
  // keeps it.
  const Case cases[] = {
      {"exactly 1024 units", std::string(1024, 'a'), std::string(1024, 'a')},
      {"CJK beyond the limit", cjk, cjk1024},
      {"pair across the limit", std::string(1023, 'a') + emoji + "tail", std::string(1023, 'a')},
      {"pair ending at the limit", std::string(1022, 'a') + emoji + "tail",
       std::string(1022, 'a') + emoji},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    uploadWaitingReport(c.report);
    EXPECT_EQ(gateway.calls("gw/crashContent")
                  .back()
                  .body.value_or(Json::object())
                  .value("crashContent", ""),
              c.sent);
  }
}

TEST_F(CrashCaptureTest, TheUploadCarriesTheDeviceFacts) {
  uploadWaitingReport("report");
  const auto calls = gateway.calls("gw/crashContent");
  // Each test has its own gateway, so this upload is its first and only call.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].raw.method, "POST");
  const Json body = calls[0].body.value_or(Json());
  for (const char* key : {"osVersion", "appVersion", "deviceModel"}) {
    EXPECT_TRUE(body.contains(key) && !body[key].get<std::string>().empty()) << key;
  }
}

TEST(CrashRecord, ParsesWhatTheHandlersWrite) {
  struct Case {
    const char* name;
    std::string raw;
    std::optional<std::string> report;  // nothing: no crash
  };
  // Record formats: "signal N" followed by frame lines, with N from 1 to 64; "exception A B"
  // followed by A bytes of name, B bytes of reason, a newline, then frames. For example 18 and 8
  // split "std::runtime_errorbad\nline" into "std::runtime_error" and "bad\nline".
  const Case cases[] = {
      {"signal with frames", "mirevo-crash signal 11\n./app(f+0x1)[0x1]\n./app(g+0x2)[0x2]\n",
       reportHead("Signal 11 was raised.", kSignalName) + "./app(f+0x1)[0x1]\n./app(g+0x2)[0x2]"},
      {"signal cut short in its stack", "mirevo-crash signal 6\n./app(f",
       reportHead("Signal 6 was raised.", kSignalName) + "./app(f"},
      {"exception whose reason has lines",
       "mirevo-crash exception 18 8\nstd::runtime_errorbad\nline\nframe\n",
       reportHead("bad\nline", "std::runtime_error") + "frame"},
      {"exception without frames", "mirevo-crash exception 1 0\nE\n", reportHead("", "E")},
      {"empty", "", std::nullopt},
      {"other file", "hello", std::nullopt},
      {"signal 0", "mirevo-crash signal 0\n", std::nullopt},
      {"signal beyond the last", "mirevo-crash signal 65\n", std::nullopt},
      {"signal without its line end", "mirevo-crash signal 11", std::nullopt},
      {"lengths past the end", "mirevo-crash exception 99 1\nab\n", std::nullopt},
      {"huge length", "mirevo-crash exception 99999999999999999999 1\n", std::nullopt},
      {"exception cut short", "mirevo-crash exception 3 3\nabcde", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto record = crash_record::parse(c.raw);
    // Records that do not parse must give no report, and every record that parses must give
    // exactly the expected text.
    ASSERT_EQ(record.has_value(), c.report.has_value());
    if (record) {
      EXPECT_EQ(QZUncaughtExceptionHandler::reportText(*record), *c.report);
    }
  }
}

TEST(CrashRecord, KeepsTheSignalAndTheFramesUnderTheirKeys) {
  // The empty line between a and b is not kept as a frame.
  const auto record = crash_record::parse("mirevo-crash signal 8\na\n\nb\n");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->userInfo[kUncaughtExceptionHandlerSignalKey], 8);
  EXPECT_EQ(record->userInfo[kUncaughtExceptionHandlerAddressesKey], Json::array({"a", "b"}));
}

TEST(ExceptionManager, ForwardsServerCodesToTheSharedRule) {
  auto& manager = ExceptionManager::sharedExceptionManager();
  // Both "0" and a null code mean no error.
  EXPECT_EQ(manager.handleErrorWithCode("0"), std::nullopt);
  EXPECT_EQ(manager.handleErrorWithCode(nullptr), std::nullopt);
  const auto error = manager.handleErrorWithCode("3");
  ASSERT_TRUE(error);
  // Any other code becomes an Error in the server domain with the code as its number.
  EXPECT_EQ(*error, (sys::Error{"ServerReturnErrorDomain", 3, "服务器处理问题"}));
}

TEST(ExceptionManager, AcceptsOnlyATextCodeOfValueZero) {
  struct Case {
    const char* name;
    sys::Result<Json> outcome;
    bool accepted;
  };
  const Case cases[] = {
      {"text 0", Json{{"code", "0"}}, true},
      {"text 00", Json{{"code", "00"}}, true},
      {"number 0", Json{{"code", 0}}, false},
      {"text 1", Json{{"code", "1"}}, false},
      {"empty text", Json{{"code", ""}}, false},
      {"missing", Json::object(), false},
      {"list", Json::array(), false},
      {"failure", sys::Error{"HTTPClientErrorDomain", 1, "refused"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same cases as the upload-deletion test, checked directly on the acceptance rule.
    EXPECT_EQ(crashReportAccepted(c.outcome), c.accepted);
  }
}

}  // namespace
}  // namespace mirevo::testing
