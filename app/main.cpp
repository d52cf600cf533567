// The `mirevo` executable: the application on the platform stand-in, driven
// from a terminal. Lines typed on standard input are commands; `quit`,
// Ctrl-C, SIGTERM or the end of input stops it, also in the middle of a
// command that lets time pass.
#include <csignal>
#include <iostream>
#include <set>
#include <string_view>
#include <unistd.h>
#include <string>
#include <thread>

#include "platform/sys/PeerAddresses.h"
#include "platform/sys/Reachability.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Settings.h"
#include "platform/ui/DriverConsole.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace {

using mirevo::sys::RunLoop;
namespace ui = mirevo::ui;

// The first screen until the application shell takes over start-up.
class WelcomeViewController : public ui::ViewController {
 public:
  void viewDidLoad() override {
    setTitle("Mirevo");
    auto welcome = std::make_shared<ui::Label>(ui::Rect{0, 200, view()->bounds().size.width, 30});
    welcome->setText("Mirevo 为你而来");
    welcome->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(welcome);
  }
};

ui::Driver& driver() {
  static ui::Driver d;
  return d;
}

// Every peer address the environment points somewhere, then the built-in
// ones this executable knows of.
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
    if ((name.ends_with("_URL") || name.ends_with("_HOST")) && !shown.contains(name)) {
      std::cout << "  " << name << " = " << setting->value() << '\n';
    }
  }
  std::cout.flush();
}

// The screen's commands and the application's own, each once.
std::string commandList() {
  std::string list;
  for (const auto& usage : ui::DriverConsole::usages()) list += usage + ", ";
  return "commands: " + list + "peers, quit";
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

  auto window = std::make_shared<ui::Window>();
  window->setRootViewController(
      ui::NavigationController::withRootViewController(std::make_shared<WelcomeViewController>()));
  window->makeKeyAndVisible();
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
