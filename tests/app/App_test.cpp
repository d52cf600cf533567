#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Prompt.h"
#include "platform/sys/PeerAddresses.h"
#include "platform/ui/DriverConsole.h"
#include "tests/gateway/sample/SamplePeers.h"
#include "tests/support/TestEnvironment.h"

extern char** environ;

namespace mirevo::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Only a failure waits this long: a sanitizer build on a loaded machine takes
// several seconds to load and reach its first prompt, and every line waits
// for the application to come to rest.
constexpr auto kGenerousLimit = 60s;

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
  // Whether the application has read all that was sent to it.
  bool inputIsRead() const {
    int unread = 0;
    return ::ioctl(input_, FIONREAD, &unread) == 0 && unread == 0;
  }
  // Reads what the application writes until `condition` holds, within a
  // generous limit.
  bool waitUntil(const std::function<bool()>& condition) {
    const auto deadline = Clock::now() + kGenerousLimit;
    while (!condition()) {
      if (Clock::now() >= deadline) return false;
      readSome(1ms);
    }
    return true;
  }

  // Reads what the application writes until `text` shows (at `from` of the
  // output or after) or `timeout` passes.
  bool waitForOutput(const std::string& text, std::chrono::milliseconds timeout = kGenerousLimit,
                     size_t from = 0) {
    const auto deadline = Clock::now() + timeout;
    while (output.find(text, from) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left <= 0ms || !readSome(left)) return false;
    }
    return true;
  }

  // The exit status once the process has ended within `timeout`.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout = kGenerousLimit) {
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

bool exitedWith(const std::optional<int>& status, int code) {
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

bool exitedNormally(const std::optional<int>& status) { return exitedWith(status, 0); }

// How the process ended, for a failure's message.
std::string endOf(const std::optional<int>& status) {
  if (!status) return "still running";
  if (WIFSIGNALED(*status)) return "killed by signal " + std::to_string(WTERMSIG(*status));
  return "exit status " + std::to_string(WEXITSTATUS(*status));
}

// A stop by a signal ends with the status a shell reports for it, so that a
// script can tell it from a finished one.
int statusAfter(int signal) { return 128 + signal; }

struct StopCase {
  const char* name;
  std::function<void(AppProcess&)> stop;
  int status;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

// What the application runs with against the sample world's peers, as
// `make run` starts it.
std::vector<std::string> environmentOf(const SamplePeers& peers) {
  std::vector<std::string> entries;
  for (const auto& [name, value] : peers.applicationSettings()) entries.push_back("MIREVO_" + name + "=" + value);
  return entries;
}

void skipTheTutorial() {
  std::filesystem::create_directories(testDataDirectory() / "Documents");
  std::ofstream(testDataDirectory() / "Documents" / "vb.txt") << "";
}

// Well before a line's own limit of waiting for rest would end a wait.
constexpr auto kPromptly = std::chrono::duration_cast<std::chrono::milliseconds>(
    std::chrono::duration<double>(console::Prompt::kRestLimit / 2));

class StoppingTheApplication : public ::testing::TestWithParam<StopCase> {
 protected:
  size_t heldReplies() const {
    size_t held = 0;
    for (const auto& operation : peers.productGateway.operations()) {
      held += peers.productGateway.waitingReplies(operation);
    }
    return held;
  }

  SamplePeers peers;
};

// A line waits for the replies it asked for; the store's peer keeps them
// back, and the application is stopped meanwhile.
TEST_P(StoppingTheApplication, StopsPromptlyWhileALineWaitsForItsReplies) {
  skipTheTutorial();
  AppProcess app(environmentOf(peers));
  ASSERT_TRUE(app.waitForOutput("> ")) << app.output;
  for (const auto& operation : peers.productGateway.operations()) peers.productGateway.hold(operation);
  const size_t sent = app.output.size();
  app.send("store 2001");
  ASSERT_TRUE(app.waitForOutput("ok\n", kGenerousLimit, sent)) << app.output;
  ASSERT_TRUE(app.waitUntil([&] { return heldReplies() > 0; }))
      << "the store asked for nothing:\n" << app.output;
  GetParam().stop(app);
  const auto status = app.waitForExit(kPromptly);
  ASSERT_TRUE(status.has_value()) << "still running after " << GetParam().name << ":\n" << app.output;
  EXPECT_TRUE(exitedWith(status, GetParam().status)) << endOf(status) << ":\n" << app.output;
  EXPECT_NE(app.output.find("mirevo: bye"), std::string::npos) << app.output;
  EXPECT_EQ(app.output.find("still waiting"), std::string::npos) << app.output;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, StoppingTheApplication,
    ::testing::Values(StopCase{"Interrupt", [](AppProcess& app) { app.signal(SIGINT); }, 130},
                      StopCase{"Terminate", [](AppProcess& app) { app.signal(SIGTERM); }, 143},
                      StopCase{"Hangup", [](AppProcess& app) { app.signal(SIGHUP); }, 129},
                      StopCase{"EndOfInput", [](AppProcess& app) { app.closeInput(); }, 0},
                      // Ctrl-C under `make run` reaches the application twice:
                      // from the terminal and passed on by the wrapper.
                      StopCase{"SecondInterrupt",
                               [](AppProcess& app) {
                                 app.signal(SIGINT);
                                 app.signal(SIGINT);
                               },
                               130},
                      StopCase{"TerminateAfterInterrupt",
                               [](AppProcess& app) {
                                 app.signal(SIGINT);
                                 app.signal(SIGTERM);
                               },
                               130}),
    [](const auto& info) { return std::string(info.param.name); });

// An hour's wait ends at once at an interrupt.
TEST(Application, AnInterruptCutsAnAdvanceShort) {
  AppProcess app;
  ASSERT_TRUE(app.waitForOutput("> ")) << app.output;
  app.send("advance 3600");
  ASSERT_TRUE(app.waitUntil([&] { return app.inputIsRead(); })) << app.output;
  app.signal(SIGINT);
  const auto status = app.waitForExit(kPromptly);
  ASSERT_TRUE(status.has_value()) << "still running:\n" << app.output;
  EXPECT_TRUE(exitedWith(status, statusAfter(SIGINT))) << endOf(status) << ":\n" << app.output;
  EXPECT_NE(app.output.find("mirevo: bye"), std::string::npos) << app.output;
}

// A piped script interrupted while one of its lines runs: none of the lines
// after it is carried out (neither `help` nor the store it would open), and
// the application ends as at `quit`.
class InterruptingAScript : public ::testing::TestWithParam<int> {
 protected:
  SamplePeers peers;
};

TEST_P(InterruptingAScript, CarriesOutNoLineAfterTheSignal) {
  skipTheTutorial();
  AppProcess app(environmentOf(peers));
  ASSERT_TRUE(app.waitForOutput("> ")) << app.output;
  const size_t callsBefore = peers.productGateway.calls().size();
  const size_t sent = app.output.size();
  app.send("keyboard en-US\nadvance 30\nhelp\nstore 2001");
  // The first line has ended: the second one waits.
  ASSERT_TRUE(app.waitForOutput("ok\n", kGenerousLimit, sent)) << app.output;
  app.signal(GetParam());
  const auto status = app.waitForExit(kPromptly);
  ASSERT_TRUE(status.has_value()) << "still running:\n" << app.output;
  EXPECT_TRUE(exitedWith(status, statusAfter(GetParam()))) << endOf(status) << ":\n" << app.output;
  EXPECT_EQ(app.output.find("commands, one a line"), std::string::npos) << app.output;
  std::string sentAfter;
  const auto calls = peers.productGateway.calls();
  for (size_t i = callsBefore; i < calls.size(); ++i) sentAfter += calls[i].operation + "\n";
  EXPECT_EQ(sentAfter, "") << app.output;
  EXPECT_NE(app.output.find("mirevo: bye"), std::string::npos) << app.output;
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptingAScript, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) {
                           return std::string(info.param == SIGINT    ? "Interrupt"
                                              : info.param == SIGTERM ? "Terminate"
                                                                      : "Hangup");
                         });

std::string readme() {
  std::ifstream readmeFile(MIREVO_README_PATH);
  std::stringstream text;
  text << readmeFile.rdbuf();
  return text.str();
}

// A line waits for the one before it, `quit` too: it stops the application
// once the wait before it has ended, and nothing after it runs.
TEST(Application, QuitStopsOnceTheLinesBeforeItHaveRun) {
  AppProcess app;
  ASSERT_TRUE(app.waitForOutput("> ")) << app.output;
  const auto start = Clock::now();
  app.send("advance 1\nquit\nfly");
  const auto status = app.waitForExit();
  ASSERT_TRUE(status.has_value()) << app.output;
  EXPECT_TRUE(exitedNormally(status)) << app.output;
  EXPECT_GE(Clock::now() - start, 1s);
  EXPECT_NE(app.output.find("ok\n"), std::string::npos) << app.output;
  EXPECT_EQ(app.output.find("fly"), std::string::npos) << app.output;
}

TEST(Application, HelpListsEveryCommandOnceAsTheReadmeDoes) {
  AppProcess app;
  ASSERT_TRUE(app.waitForOutput("> "));
  app.send("  help ");
  app.closeInput();
  ASSERT_TRUE(exitedNormally(app.waitForExit()));

  const auto start = app.output.find("commands, one a line:\n");
  ASSERT_NE(start, std::string::npos) << app.output;
  // One command a line, indented: its usage, then what it does.
  std::vector<std::string> names;
  std::map<std::string, std::string> lines;
  std::istringstream list(app.output.substr(start));
  std::string line;
  std::getline(list, line);
  while (std::getline(list, line) && line.starts_with("  ")) {
    const auto first = line.find_first_not_of(' ');
    names.push_back(line.substr(first, line.find(' ', first) - first));
    lines[names.back()] = line;
  }
  ASSERT_GE(names.size(), ui::DriverConsole::usages().size() + 2);
  const std::string text = readme();
  for (const auto& name : names) {
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
    EXPECT_NE(text.find("`" + name), std::string::npos) << name << " is not in the README";
  }
  // What a newcomer must not guess: that waiting is real, and how a field
  // is corrected.
  EXPECT_NE(lines["advance"].find("real time, at most 3600"), std::string::npos) << lines["advance"];
  EXPECT_NE(lines["clear"].find("to correct a field"), std::string::npos) << lines["clear"];
  EXPECT_NE(text.find("`advance <seconds>` | waits that many seconds of real time"), std::string::npos);
  EXPECT_NE(text.find("`clear <#tag\\|@name>`"), std::string::npos);
}

TEST(Application, OpenPushesTheScreensNothingElseOpens) {
  skipTheTutorial();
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
  ASSERT_TRUE(exitedNormally(app.waitForExit()));
}

TEST(Application, OpenShowsTheTwoEarlierHomes) {
  skipTheTutorial();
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
  ASSERT_TRUE(exitedNormally(app.waitForExit()));
}

// The application against the sample world's peers, as `make run` starts
// it, fed one script on its standard input at once.
class ApplicationRoad : public ::testing::Test {
 protected:
  std::vector<std::string> environment() const { return environmentOf(peers); }
  // Runs the lines as one piped script and returns once the application has
  // ended by itself at the end of its input.
  void runScript(AppProcess& app, const std::vector<std::string>& lines,
                 std::chrono::milliseconds timeout = kGenerousLimit) {
    std::string script;
    for (const auto& line : lines) script += (script.empty() ? "" : "\n") + line;
    app.send(script);
    app.closeInput();
    const auto status = app.waitForExit(timeout);
    ASSERT_TRUE(status.has_value()) << "still running:\n" << app.output;
    EXPECT_TRUE(exitedNormally(status)) << app.output;
  }
  // The lines after the first prompt, in order, without the passing
  // messages and alerts the screens show meanwhile, and without the log's
  // lines ("[info] ..."), which share the terminal.
  static std::vector<std::string> answers(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output.substr(output.find("> ")));
    for (std::string line; std::getline(in, line);) {
      while (line.starts_with("> ")) line.erase(0, 2);
      const bool passing = line.starts_with("toast: ") || line.starts_with("alert: ") || line.starts_with("[");
      if (!line.empty() && !passing) lines.push_back(line);
    }
    return lines;
  }
  SamplePeers peers;
};

// A piped script is carried out as the same lines typed slowly: each line
// once the application has come to rest after the one before (a page turn,
// the tab bar and the home's first loading included), and the end of the
// input after the last line's wait.
TEST_F(ApplicationRoad, TheFirstStartWalkRunsFromAPipe) {
  AppProcess app(environment());
  ASSERT_TRUE(app.waitForOutput("> ")) << app.output;
  runScript(app, {"scroll 320 0", "scroll 320 0", "tap @learn_start", "dump"});
  const auto lines = answers(app.output);
  ASSERT_GE(lines.size(), 7u) << app.output;
  EXPECT_TRUE(lines[0].starts_with("scroll: ")) << app.output;
  EXPECT_EQ(lines[1], "ok") << app.output;
  EXPECT_TRUE(lines[2].starts_with("scroll: ")) << app.output;
  EXPECT_EQ(lines[3], "ok") << app.output;
  EXPECT_TRUE(lines[4].starts_with("tap: ")) << app.output;
  EXPECT_EQ(lines[5], "ok") << app.output;
  EXPECT_EQ(lines[6], "Window (0, 0, 320, 568) [key]") << app.output;
  EXPECT_NE(app.output.find("<HomePageViewController>", app.output.rfind("\nok\n")), std::string::npos)
      << app.output;
  EXPECT_NE(app.output.find("TabBar", app.output.rfind("\nok\n")), std::string::npos) << app.output;
  EXPECT_NE(app.output.find("mirevo: bye"), std::string::npos);
}

TEST_F(ApplicationRoad, ALineStartsOnlyOnceTheWaitBeforeItHasEnded) {
  skipTheTutorial();
  AppProcess app(environment());
  ASSERT_TRUE(app.waitForOutput("> ")) << app.output;
  const auto start = Clock::now();
  runScript(app, {"advance 1", "fly", "advance 1"});
  EXPECT_GE(Clock::now() - start, 2s);
  const auto lines = answers(app.output);
  ASSERT_GE(lines.size(), 4u) << app.output;
  EXPECT_EQ(lines[0], "ok");
  EXPECT_EQ(lines[1], "error: unknown command fly (try help)");
  EXPECT_EQ(lines[2], "ok");
  EXPECT_EQ(lines[3], "mirevo: bye");
}

// A message that lasts a second and an alert are printed as they show; a
// field is corrected by clearing it.
TEST_F(ApplicationRoad, PassingMessagesAndAlertsArePrintedAsTheyShow) {
  skipTheTutorial();
  AppProcess app(environment());
  ASSERT_TRUE(app.waitForOutput("> ")) << app.output;
  // The home's loading, then a failure message, cover the screen for a
  // moment: each line waits for them, as a person does.
  runScript(app, {"login", "tap 获取验证码", "type #5666 13912345677", "clear #5666", "type #5666 13912345678", "dump",
                  "tap 获取验证码", "type #5667 000000", "tap 确认", "push {\"aps\":{\"alert\":\"到货了\"}}",
                  "alert 确认"});
  EXPECT_NE(app.output.find("toast: 没有填手机号\n"), std::string::npos) << app.output;
  EXPECT_NE(app.output.find("\"13912345678\""), std::string::npos) << app.output;
  EXPECT_EQ(app.output.find("13912345677"), std::string::npos) << "the wrong number stayed:\n" << app.output;
  EXPECT_NE(app.output.find("toast: 验证码输入有误\n"), std::string::npos) << app.output;
  EXPECT_NE(app.output.find("alert: 消息推送: 到货了 [确认]\n"), std::string::npos) << app.output;
  // The log's lines (the notification's arrival among them) start lines of
  // their own, never after the prompt or inside a reply.
  EXPECT_NE(app.output.find("\n[info] AppDelegate: remote notification received\n"), std::string::npos)
      << app.output;
  std::istringstream shown(app.output);
  for (std::string line; std::getline(shown, line);) {
    const auto logged = std::min(line.find("[info] "), line.find("[error] "));
    EXPECT_TRUE(logged == 0 || logged == std::string::npos) << line;
  }
}

struct BadLine {
  const char* line;
  const char* answer;
};

// Nothing typed at the prompt ends the application; behind an alert, the
// commands that move the screens are refused as a finger would be.
TEST_F(ApplicationRoad, BadArgumentsAndCommandsBehindAnAlertAreRefused) {
  skipTheTutorial();
  AppProcess app(environment());
  ASSERT_TRUE(app.waitForOutput("> ")) << app.output;
  const BadLine bad[] = {
      {"tab 99999999999999999999999", "error: tab <index|title>"},
      {"web", "error: web <url> [cashier|agreement]"},
      {"keyboard fr", "error: keyboard <zh-Hans|en-US|emoji>"},
      {"store abc", "error: store <storeId>"},
      {"advance 3601", "error: advance <seconds>"},
      {"about now", "error: about"},
      {"push {\"aps\":{\"alert\":\"到货了\"}}", "ok"},
      {"open MainViewController", "error: an alert is in front"},
      {"store 2001", "error: an alert is in front"},
      {"web http://127.0.0.1:1/", "error: an alert is in front"},
      {"tab 1", "error: an alert is in front"},
      {"mine", "error: an alert is in front"},
      {"about", "error: an alert is in front"},
  };
  std::vector<std::string> script;
  for (const auto& b : bad) script.emplace_back(b.line);
  script.push_back(std::string(200, 'x'));
  script.emplace_back("alert 确认");
  script.emplace_back("tab 1");
  runScript(app, script);
  std::vector<std::string> lines = answers(app.output);
  std::erase_if(lines, [](const std::string& line) { return line.starts_with("tap: "); });
  ASSERT_GE(lines.size(), std::size(bad) + 3) << app.output;
  for (size_t i = 0; i < std::size(bad); ++i) EXPECT_EQ(lines[i], bad[i].answer) << bad[i].line;
  EXPECT_EQ(lines[std::size(bad)], "error: unknown command " + std::string(80, 'x') + "… (try help)");
  EXPECT_EQ(lines[std::size(bad) + 1], "ok") << "alert 确认";
  EXPECT_EQ(lines[std::size(bad) + 2], "ok") << "tab 1, the alert gone";
}

TEST(Application, PlainHttpPeerElsewhereIsRefusedAtStartUp) {
  if (!sys::PeerAddresses::kEnforced) GTEST_SKIP() << "debug builds may reach a development peer";
  AppProcess app({"MIREVO_PUSH_SERVICE_URL=http://push.example.com"});
  const auto status = app.waitForExit();
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 2);
  EXPECT_NE(app.output.find("PUSH_SERVICE_URL = http://push.example.com"), std::string::npos) << app.output;
  EXPECT_EQ(app.output.find("> "), std::string::npos) << "the application did not start";
}

}  // namespace
}  // namespace mirevo::testing
