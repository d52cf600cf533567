#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sys/PeerAddresses.h"
#include "platform/ui/DriverConsole.h"
#include "tests/support/TestEnvironment.h"

extern char** environ;

namespace mirevo::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The application in a child process, its standard input and output piped.
class AppProcess {
 public:
  explicit AppProcess(const std::vector<std::string>& extraEnvironment = {}) {
    int input[2];
    int output[2];
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    std::vector<std::string> environment = {"MIREVO_DATA_DIR=" + testDataDirectory().string()};
    for (char** entry = environ; *entry; ++entry) {
      if (!std::string_view(*entry).starts_with("MIREVO_")) environment.emplace_back(*entry);
    }
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(MIREVO_APP_PATH), nullptr};
    const int rc = posix_spawn(&pid_, MIREVO_APP_PATH, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    input_ = input[1];
    output_ = output[0];
    if (rc != 0) throw std::runtime_error("cannot start " MIREVO_APP_PATH);
  }
  ~AppProcess() {
    if (!exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    closeInput();
    ::close(output_);
  }

  void send(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(::write(input_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void closeInput() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
  }
  void signal(int number) { ::kill(pid_, number); }

  // Reads what the application writes until `text` shows or `timeout` passes.
  bool waitForOutput(const std::string& text, std::chrono::milliseconds timeout = 10s) {
    const auto deadline = Clock::now() + timeout;
    while (output.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left <= 0ms || !readSome(left)) return false;
    }
    return true;
  }

  // The exit status once the process has ended within `timeout`.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        while (readSome(100ms)) {
        }
        return status;
      }
      readSome(20ms);
    }
    return std::nullopt;
  }

  std::string output;

 private:
  bool readSome(std::chrono::milliseconds timeout) {
    pollfd p{output_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(output_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output.append(buffer, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  bool exited_ = false;
};

bool exitedNormally(const std::optional<int>& status) {
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

struct StopCase {
  const char* name;
  std::function<void(AppProcess&)> stop;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class StoppingTheApplication : public ::testing::TestWithParam<StopCase> {};

TEST_P(StoppingTheApplication, StopsPromptlyDuringALongWait) {
  AppProcess app;
  ASSERT_TRUE(app.waitForOutput("> ")) << app.output;
  app.send("advance 100000");
  // The wait has begun: nothing answers it for a while.
  EXPECT_FALSE(app.waitForOutput("ok", 300ms));
  GetParam().stop(app);
  const auto status = app.waitForExit(5s);
  ASSERT_TRUE(status.has_value()) << "still running after " << GetParam().name << ":\n" << app.output;
  EXPECT_TRUE(exitedNormally(status)) << app.output;
  EXPECT_NE(app.output.find("mirevo: bye"), std::string::npos) << app.output;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, StoppingTheApplication,
    ::testing::Values(StopCase{"Interrupt", [](AppProcess& app) { app.signal(SIGINT); }},
                      StopCase{"Terminate", [](AppProcess& app) { app.signal(SIGTERM); }},
                      StopCase{"EndOfInput", [](AppProcess& app) { app.closeInput(); }},
                      StopCase{"Quit", [](AppProcess& app) { app.send("quit"); }},
                      StopCase{"SecondInterrupt",
                               [](AppProcess& app) {
                                 app.signal(SIGINT);
                                 app.signal(SIGINT);
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Application, HelpListsEveryCommandOnceAsTheReadmeDoes) {
  AppProcess app;
  ASSERT_TRUE(app.waitForOutput("> "));
  app.send("  help ");
  ASSERT_TRUE(app.waitForOutput("quit\n")) << app.output;
  app.closeInput();
  ASSERT_TRUE(exitedNormally(app.waitForExit(5s)));

  std::ifstream readmeFile(MIREVO_README_PATH);
  std::stringstream readme;
  readme << readmeFile.rdbuf();
  const auto start = app.output.find("commands: ");
  ASSERT_NE(start, std::string::npos) << app.output;
  std::string list = app.output.substr(start + 10, app.output.find('\n', start) - start - 10);
  std::vector<std::string> names;
  for (std::istringstream items(list); std::getline(items, list, ',');) {
    const auto first = list.find_first_not_of(' ');
    names.push_back(list.substr(first, list.find(' ', first) - first));
  }
  ASSERT_GE(names.size(), ui::DriverConsole::usages().size() + 2);
  for (const auto& name : names) {
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
    EXPECT_NE(readme.str().find("`" + name), std::string::npos) << name << " is not in the README";
  }
}

TEST(Application, OpenPushesTheScreensNothingElseOpens) {
  std::filesystem::create_directories(testDataDirectory() / "Documents");
  std::ofstream(testDataDirectory() / "Documents" / "vb.txt") << "";
  AppProcess app;
  ASSERT_TRUE(app.waitForOutput("> "));
  app.send("open Nothing");
  ASSERT_TRUE(app.waitForOutput("error: open <")) << app.output;
  EXPECT_NE(app.output.find("OrderListViewController"), std::string::npos);
  EXPECT_NE(app.output.find("OrderManagementVC"), std::string::npos);
  app.send("open OrderManagementVC");
  app.send("dump");
  ASSERT_TRUE(app.waitForOutput("订单结算信息")) << app.output;
  app.send("back");
  app.send("open OrderListViewController");
  app.send("dump");
  ASSERT_TRUE(app.waitForOutput("<OrderListViewController>")) << app.output;
  app.closeInput();
  ASSERT_TRUE(exitedNormally(app.waitForExit(5s)));
}

TEST(Application, OpenShowsTheTwoEarlierHomes) {
  std::filesystem::create_directories(testDataDirectory() / "Documents");
  std::ofstream(testDataDirectory() / "Documents" / "vb.txt") << "";
  AppProcess app;
  ASSERT_TRUE(app.waitForOutput("> "));
  app.send("open MainViewController");
  app.send("dump");
  ASSERT_TRUE(app.waitForOutput("43个市场")) << app.output;
  // Its bar hidden, the screen leaves by a second tap on its tab.
  app.send("tab 0");
  app.send("open HomeViewController");
  app.send("dump");
  ASSERT_TRUE(app.waitForOutput("门店列")) << app.output;
  app.closeInput();
  ASSERT_TRUE(exitedNormally(app.waitForExit(5s)));
}

TEST(Application, PlainHttpPeerElsewhereIsRefusedAtStartUp) {
  if (!sys::PeerAddresses::kEnforced) GTEST_SKIP() << "debug builds may reach a development peer";
  AppProcess app({"MIREVO_PUSH_SERVICE_URL=http://push.example.com"});
  const auto status = app.waitForExit(5s);
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 2);
  EXPECT_NE(app.output.find("PUSH_SERVICE_URL = http://push.example.com"), std::string::npos) << app.output;
  EXPECT_EQ(app.output.find("> "), std::string::npos) << "the application did not start";
}

}  // namespace
}  // namespace mirevo::testing
