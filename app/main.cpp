// The `mirevo` executable: the application on the platform stand-in, driven
// from a terminal. Lines typed on standard input are commands; `quit`,
// Ctrl-C, SIGTERM or the end of input stops it, also in the middle of a
// command that lets time pass.
#include <csignal>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string_view>
#include <unistd.h>
#include <string>
#include <thread>

#include "Classes/App/AppDelegate.h"
#include "OpenableScreens.h"
#include "Classes/App/WebViewController.h"
#include "platform/sys/PeerAddresses.h"
#include "Classes/Login/LoginView/LoginView.h"
#include "Classes/Login/QzLoginView.h"
#include "platform/sys/Reachability.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Application.h"
#include "platform/ui/DriverConsole.h"

namespace {

using mirevo::sys::RunLoop;
namespace ui = mirevo::ui;

ui::Driver& driver() {
  static ui::Driver d;
  return d;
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
  std::string url, use;
  in >> url >> use;
  const auto stack = shownStack();
  if (url.empty() || !(use.empty() || use == "cashier" || use == "agreement")) {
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

// The screen's commands and the application's own, each once.
std::string commandList() {
  std::string list;
  for (const auto& usage : ui::DriverConsole::usages()) list += usage + ", ";
  return "commands: " + list + "peers, web <url> [cashier|agreement], login, bind, about, mine, store <storeId>, " +
         mirevo::console::openUsage() + ", quit";
}

std::string trimmed(const std::string& line) {
  const auto first = line.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t\r\n") - first + 1);
}

void handleCommand(const std::string& input) {
  const std::string line = trimmed(input);
  if (line == "help") {
    std::cout << commandList() << '\n';
  } else if (line.starts_with("web ")) {
    std::cout << openWebPage(line.substr(4)) << '\n';
  } else if (line == "login") {
    std::cout << showLogin() << '\n';
  } else if (line == "bind") {
    std::cout << showBind() << '\n';
  } else if (line == "store" || line.starts_with("store ")) {
    std::cout << mirevo::console::openStore(trimmed(line.substr(5)), shownStack()) << '\n';
  } else if (line == "about") {
    std::cout << mirevo::console::openAbout(shownStack()) << '\n';
  } else if (line == "mine") {
    std::cout << mirevo::console::openEarlierMine(shownStack()) << '\n';
  } else if (line == "open" || line.starts_with("open ")) {
    std::cout << mirevo::console::openScreen(trimmed(line.substr(4)), shownStack()) << '\n';
  } else if (line == "peers") {
    printPeers();
  } else if (line == "quit") {
    RunLoop::main().stop();
    return;
  } else if (!line.empty()) {
    std::cout << ui::DriverConsole(driver()).run(line) << '\n';
  }
  std::cout << "> " << std::flush;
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

  // The application starts as the platform starts it: through its delegate.
  auto& application = ui::Application::sharedApplication();
  auto delegate = std::make_shared<mirevo::AppDelegate>();
  application.delegate = delegate;
  application.simulateLaunch();
  loop.runUntilIdle();
  std::cout << driver().dump() << "> " << std::flush;

  std::thread([] {
    std::string line;
    while (std::getline(std::cin, line)) {
      mirevo::sys::MainQueue::async([line] { handleCommand(line); });
    }
    RunLoop::main().stop();
  }).detach();

  loop.run();
  std::cout << "\nmirevo: bye\n";
  return 0;
}
