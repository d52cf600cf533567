#include "platform/sys/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <sstream>
#include <sys/stat.h>

#include "platform/sys/AppPaths.h"
#include "platform/sys/Log.h"

namespace mirevo::sys {
namespace {

const Setting kExampleUrl{"EXAMPLE_TEST_URL", "https://example.invalid/"};

TEST(Settings, EnvironmentOverridesTheDefaultAndATestOverrideWins) {
  EXPECT_EQ(kExampleUrl.value(), "https://example.invalid/");
  ::setenv("MIREVO_EXAMPLE_TEST_URL", "http://127.0.0.1:1/", 1);
  EXPECT_EQ(kExampleUrl.value(), "http://127.0.0.1:1/");
  Settings::overrideForTesting("EXAMPLE_TEST_URL", "http://127.0.0.1:2/");
  EXPECT_EQ(kExampleUrl.value(), "http://127.0.0.1:2/");
  ::unsetenv("MIREVO_EXAMPLE_TEST_URL");
}

TEST(Log, RedactsSecretsInFormJsonAndKeyValueText) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"body={}&mrvPin=jd_123&signKey=ABC", "body={}&mrvPin=***&signKey=***"},
      {R"({"pin":"jd_123","code":"0"})", R"({"pin":"***","code":"0"})"},
      {"password: hunter2 ok", "password: *** ok"},
      {"A2=deadbeef", "A2=***"},
      {"functionId=cart/addItem", "functionId=cart/addItem"},
      {R"({"ticket":"a\"b","n":1})", R"({"ticket":"***","n":1})"},
      {"token=", "token="},
      {"unterminated {\"pin\":\"abc", "unterminated {\"pin\":\"***\""},
      // Short words count where a part of the name starts, not inside ordinary names.
      {"uid=1&kUid=2&user_pin=3&USER_PIN=4&mobileTel=5", "uid=***&kUid=***&user_pin=***&USER_PIN=***&mobileTel=***"},
      {R"({"skuId":"1001","shippingFee":"5","hotel":"h"})", R"({"skuId":"1001","shippingFee":"5","hotel":"h"})"},
      // Device identifiers, and the names too short to look for inside others.
      {R"({"udid":"9C4","ct":"0aff","mac":"02:00","openudid":"x"})", R"({"udid":"***","ct":"***","mac":"***","openudid":"***"})"},
      {"product=7&machine=x", "product=7&machine=x"},
  };
  for (const auto& c : cases) EXPECT_EQ(Log::redact(c.in), c.out) << c.in;
}

TEST(Log, DebugLinesOnlyWhenEnabledAndAlwaysRedacted) {
  std::vector<std::string> lines;
  Log::setSinkForTesting([&](Log::Level, const std::string& line) { lines.push_back(line); });
  Log::debug("net", "pin=secret");
  EXPECT_TRUE(lines.empty());
  Log::setDebugEnabledForTesting(true);
  Log::debug("net", "pin=secret");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].find("secret"), std::string::npos);
}

TEST(Log, SinkRunsOutsideTheLogsLock) {
  // Another thread must be able to use the log while the sink runs: a sink
  // that logs, or takes a lock of its own, must not deadlock.
  std::future<void> other;
  bool otherLogged = false;
  Log::setSinkForTesting([&](Log::Level level, const std::string&) {
    if (level != Log::Level::Info) return;
    other = std::async(std::launch::async, [] { Log::error("other", "line"); });
    // A limit only a deadlock reaches: past it the sink returns and the
    // other thread goes on, so the test ends either way.
    otherLogged = other.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  });
  Log::info("test", "line");
  other.wait();
  EXPECT_TRUE(otherLogged);
}

// Before the prompt starts and after it ends, no sink is set: a line with a
// text from outside (a setting, a server's message) reaches the terminal as
// printable as the prompt prints it.
TEST(Log, WithoutASinkALineReachesStandardErrorPrintable) {
  Log::setSinkForTesting({});
  std::ostringstream captured;
  auto* const standardError = std::cerr.rdbuf(captured.rdbuf());
  Log::info("reachability", "network x\x1B[2J\xE2\x80\xAE ok\nnext");
  std::cerr.rdbuf(standardError);
  EXPECT_EQ(captured.str(), "[info] reachability: network x\\x1B[2J\\u202E ok\\nnext\n");
}

TEST(AppPaths, DataFolderIsNarrowedToItsOwnerAlsoWhenItExists) {
  const auto folder = std::filesystem::path(Settings::get("DATA_DIR", "")) / "existing";
  std::filesystem::create_directories(folder);
  ::chmod(folder.c_str(), 0755);
  Settings::overrideForTesting("DATA_DIR", folder.string());
  EXPECT_EQ(AppPaths::dataDirectory(), folder);
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(AppPaths, AtomicWriteReplacesWholeFileWithTheGivenMode) {
  const auto path = AppPaths::dataDirectory() / "state.json";
  ASSERT_TRUE(AppPaths::writeFileAtomically(path, "old"));
  ASSERT_TRUE(AppPaths::writeFileAtomically(path, "new"));
  EXPECT_EQ(AppPaths::readFile(path).value_or(""), "new");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // No temporary file is left beside it.
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(path.parent_path())) ++files;
  EXPECT_EQ(files, 1u);
}

}  // namespace
}  // namespace mirevo::sys
