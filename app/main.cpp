// The `mirevo` executable: the application on the platform stand-in, driven
// from a terminal. Lines typed on standard input are commands, carried out
// one after the other, each to its end and then to rest (`Prompt`); `quit`
// stops it, and so do Ctrl-C, SIGTERM and SIGHUP at any moment, and the end
// of input once the lines before it have run (at once when it comes during
// the last one). A stop by a signal ends with the status a shell reports for
// it (130, 143, 129), so that a script can tell it from a finished one.
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "ApplicationCommands.h"
#include "Classes/App/AppDelegate.h"
#include "ConsoleInput.h"
#include "ConsolePrinter.h"
#include "Prompt.h"
#include "platform/sys/PeerAddresses.h"
#include "platform/sys/Reachability.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Driver.h"

namespace {

using mirevo::sys::RunLoop;

// The first stop signal taken; 0 while none has come.
std::atomic<int> stoppedBy{0};

// Signals are taken by a thread of their own, which asks the loop to stop
// at every one (a wait in progress ends too). Ctrl-C under `make run` comes
// twice, from the terminal and passed on by the script; the first decides.
[[noreturn]] void watchInterrupts(sigset_t signals) {
  while (true) {
    int received = 0;
    if (sigwait(&signals, &received) != 0) continue;
    int none = 0;
    stoppedBy.compare_exchange_strong(none, received);
    RunLoop::main().stop();
  }
}

// Tells whoever started the application (scripts/run.sh) that its stop
// signals are its own from now on, with a line on the descriptor the
// STARTED_FD setting names, left open: a signal sent earlier could reach a
// process that is not yet the application, and be lost.
void announceStart() {
  const std::string descriptor = mirevo::sys::Settings::get("STARTED_FD", "");
  int fd = -1;
  const auto* end = descriptor.data() + descriptor.size();
  if (descriptor.empty() || std::from_chars(descriptor.data(), end, fd).ptr != end || fd < 0) return;
  constexpr std::string_view kLine = "started\n";
  while (::write(fd, kLine.data(), kLine.size()) < 0 && errno == EINTR) {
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
  sigaddset(&signals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread(watchInterrupts, signals).detach();
  announceStart();

  auto& loop = RunLoop::main();
  loop.bindToCurrentThread();
  mirevo::sys::NetworkConditions::shared().startWatchingInterfaces();

  // A terminal echoes what is typed at it, ending the prompt's line.
  const bool echoes = ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
  const auto printer =
      std::make_shared<mirevo::console::ConsolePrinter>(std::cout, std::cerr, echoes);
  printer->reply(mirevo::console::ApplicationCommands::peers());
  mirevo::ui::Driver driver;
  {
    mirevo::console::Prompt prompt(driver, printer);
    // The application starts as the platform starts it: through its delegate.
    auto& application = mirevo::ui::Application::sharedApplication();
    auto delegate = std::make_shared<mirevo::AppDelegate>();
    application.delegate = delegate;
    application.simulateLaunch();
    prompt.start();
    mirevo::console::ConsoleInput::start(
        STDIN_FILENO, [&prompt](const std::string& line) { return prompt.run(line); });

    loop.run();
    application.simulateTerminate();
  }
  std::cout << "\nmirevo: bye\n";
  const int signal = stoppedBy.load();
  return signal == 0 ? 0 : 128 + signal;
}
