// The `mirevo` executable: the application on the platform stand-in, driven
// from a terminal. Lines typed on standard input are commands, carried out
// one after the other, each to its end; `quit` stops it, and so do Ctrl-C
// and SIGTERM at any moment, and the end of input once the lines before it
// have run (at once when it comes during the last one).
#include <csignal>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <unistd.h>
#include <string>
#include <thread>
#include <vector>

#include "ConsoleInput.h"

#include "Classes/App/AppDelegate.h"
#include "OpenableScreens.h"
#include "Classes/App/WebViewController.h"
#include "platform/sys/PeerAddresses.h"
#include "Classes/Login/LoginView/LoginView.h"
#include "Classes/Login/QzLoginView.h"
#include "platform/sys/Reachability.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Announcements.h"
#include "platform/ui/Application.h"
#include "platform/ui/DriverConsole.h"

namespace {

using mirevo::sys::RunLoop;
namespace ui = mirevo::ui;

ui::Driver& driver() {
  static ui::Driver d;
  return d;
}

// Main thread only: the prompt is the last thing printed.
bool atPrompt = false;

void showPrompt() {
  std::cout << "> " << std::flush;
  atPrompt = true;
}

// A line of what happens by itself (a touch taken, a passing message, an
// alert); one that comes while the prompt waits goes on a line of its own
// and the prompt follows it again.
void say(const std::string& line) {
  std::cout << (atPrompt ? "\n" : "") << line << '\n';
  if (atPrompt) std::cout << "> ";
  std::cout << std::flush;
}

// Every peer address the environment points somewhere, then the built-in
// addresses, hosts, application ids and delays this executable knows of.
void printPeers() {
  std::set<std::string, std::less<>> shown;
  std::cout << "mirevo: peers\n";
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view line(*entry);
    const auto equals = line.find('=');
    const auto name = line.substr(0, equals);
    if (equals == std::string_view::npos || !name.starts_with("MIREVO_") || !name.ends_with("_URL")) continue;
    shown.emplace(name.substr(7));
    std::cout << "  " << name.substr(7) << " = " << line.substr(equals + 1) << '\n';
  }
  for (const auto* setting : mirevo::sys::Setting::all()) {
    const auto name = setting->name();
    const bool listed = name.ends_with("_URL") || name.ends_with("_HOST") || name.ends_with("_APP_ID") ||
                        name.ends_with("_DELAY") || name.ends_with("_SERVICE");
    // An empty value is an unset one whose default is built from another
    // setting listed here (the main gateway's address from its host).
    if (const auto value = setting->value(); listed && !value.empty() && !shown.contains(name)) {
      std::cout << "  " << name << " = " << value << '\n';
    }
  }
  std::cout.flush();
}

// The navigation stack of the shown tab, once the tab bar is up.
std::shared_ptr<ui::NavigationController> shownStack() {
  const auto app = mirevo::AppDelegate::shared();
  const auto tabs = app ? app->tabbarController : nullptr;
  return tabs ? std::dynamic_pointer_cast<ui::NavigationController>(tabs->selectedViewController()) : nullptr;
}

// Opens the in-app web page on the shown tab, as its openers do: "cashier"
// (the web cashier), "agreement" (the user agreement) or a plain page.
std::string openWebPage(const std::string& arguments) {
  std::istringstream in(arguments);
  std::string url, use, more;
  in >> url >> use >> more;
  const auto stack = shownStack();
  if (url.empty() || !more.empty() || !(use.empty() || use == "cashier" || use == "agreement")) {
    return "error: web <url> [cashier|agreement]";
  }
  if (!stack) return "error: web: no tab is shown yet";
  auto page = std::make_shared<mirevo::WebViewController>();
  page->url = url;
  page->isJsTransfer = !use.empty();
  page->isCheckWeb = use == "cashier";
  page->hidesBottomBarWhenPushed = !use.empty();
  if (!use.empty()) page->setTitle(use == "cashier" ? "收银台" : "用户协议");
  stack->pushViewController(page, true);
  return "ok";
}

// A sign-in callback that says on the terminal which flow signed in.
std::function<void()> saying(const char* what) {
  return [what] { std::cout << what << '\n' << std::flush; };
}

// The login overlay over the screen on top of the shown tab, as a screen
// that needs a signed-in user shows it. Its third flow hands over the
// bind-phone overlay, as the home screen's login does; the login overlay
// never takes that flow.
std::string showLogin() {
  const auto stack = shownStack();
  if (!stack || !stack->topViewController()) return "error: login: no tab is shown yet";
  const auto screen = stack->topViewController();
  mirevo::LoginView::shareInstance().addSelfToVC(
      screen, saying("login: signed in by phone"), saying("login: signed in with the maker account"),
      [weak = std::weak_ptr(screen)] {
        if (const auto shown = weak.lock()) {
          mirevo::QzLoginView::shareInstance().addSelfToVC(shown, saying("bind: signed in by binding"));
        }
      });
  return "ok";
}

// The bind-phone overlay over the screen on top of the shown tab: nothing in
// the application opens it.
std::string showBind() {
  const auto stack = shownStack();
  if (!stack || !stack->topViewController()) return "error: bind: no tab is shown yet";
  mirevo::QzLoginView::shareInstance().addSelfToVC(stack->topViewController(), saying("bind: signed in by binding"));
  return "ok";
}

// The application's own commands, which `help` lists after the screen's.
std::vector<ui::ConsoleCommand> applicationCommands() {
  return {
      {"peers", "peers", "the addresses of the peers the application talks to"},
      {"web", "web <url> [cashier|agreement]", "opens the in-app web page"},
      {"login", "login", "shows the login overlay over the shown screen"},
      {"bind", "bind", "shows the bind-phone overlay over the shown screen"},
      {"about", "about", "opens the About screen"},
      {"mine", "mine", "opens the earlier Mine screen"},
      {"store", "store <storeId>", "opens the supermarket store home"},
      {"open", mirevo::console::openUsage(), "pushes a screen that nothing in the application opens"},
      {"quit", "quit", "stops the application; so do Ctrl-C and SIGTERM at any moment, and the end of input"},
  };
}

std::string trimmed(const std::string& line) {
  const auto first = line.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t\r\n") - first + 1);
}

// The answer of one of the application's own commands; none for a command
// of the screen's.
std::optional<std::string> runApplicationCommand(const std::string& line) {
  const std::string name = line.substr(0, line.find(' '));
  const std::string arguments = trimmed(line.substr(name.size()));
  // These move the navigation behind an alert, which a finger cannot reach.
  static const std::set<std::string, std::less<>> navigating{"web", "store", "open", "about", "mine"};
  if (navigating.contains(name)) {
    if (auto refused = ui::DriverConsole::refusedBehindAlert(driver())) return refused;
  }
  if (name == "web") return openWebPage(arguments);
  if (name == "store") return mirevo::console::openStore(arguments, shownStack());
  if (name == "open") return mirevo::console::openScreen(arguments, shownStack());
  // The rest take no argument.
  static const std::map<std::string, std::function<std::string()>, std::less<>> plain{
      {"help", [] { return ui::DriverConsole::help(applicationCommands()); }},
      {"login", showLogin},
      {"bind", showBind},
      {"about", [] { return mirevo::console::openAbout(shownStack()); }},
      {"mine", [] { return mirevo::console::openEarlierMine(shownStack()); }},
  };
  const auto found = plain.find(name);
  if (found == plain.end()) return std::nullopt;
  if (!arguments.empty()) return "error: " + name;
  return found->second();
}

// Carries out one line; false for `quit`, after which nothing more runs.
bool handleCommand(const std::string& input) {
  atPrompt = false;
  const std::string line = trimmed(input);
  if (line == "quit") return false;
  if (line == "peers") {
    printPeers();
  } else if (auto answer = runApplicationCommand(line)) {
    std::cout << *answer << '\n';
  } else if (!line.empty()) {
    std::cout << ui::DriverConsole(driver()).run(line) << '\n';
  }
  showPrompt();
  return true;
}

// Signals are taken by a thread of their own, which asks the loop to stop
// at every one (a wait in progress ends too).
[[noreturn]] void watchInterrupts(sigset_t signals) {
  while (true) {
    int received = 0;
    if (sigwait(&signals, &received) == 0) RunLoop::main().stop();
  }
}

}  // namespace

int main() {
  // Peers reached in the clear must be on this machine (release builds).
  if (mirevo::sys::PeerAddresses::kEnforced &&
      !mirevo::sys::PeerAddresses::refusedInEnvironment(environ).empty()) {
    std::cerr << "mirevo: not started: a peer address above is refused\n";
    return 2;
  }

  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread(watchInterrupts, signals).detach();

  auto& loop = RunLoop::main();
  loop.bindToCurrentThread();
  mirevo::sys::NetworkConditions::shared().startWatchingInterfaces();
  printPeers();

  driver().setTouchReporter(say);
  ui::Announcements::shared().setListener(say);
  // The application starts as the platform starts it: through its delegate.
  auto& application = ui::Application::sharedApplication();
  auto delegate = std::make_shared<mirevo::AppDelegate>();
  application.delegate = delegate;
  application.simulateLaunch();
  loop.runUntilIdle();
  std::cout << driver().dump();
  showPrompt();
  mirevo::console::ConsoleInput::start(STDIN_FILENO, handleCommand);

  loop.run();
  application.simulateTerminate();
  std::cout << "\nmirevo: bye\n";
  return 0;
}
