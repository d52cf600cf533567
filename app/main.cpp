// The `mirevo` executable: the application on the platform stand-in, driven
// from a terminal. Lines typed on standard input are commands; Ctrl-C or the
// end of input quits.
#include <csignal>
#include <iostream>
#include <string>
#include <thread>

#include "platform/sys/RunLoop.h"
#include "platform/sys/Settings.h"

namespace {

using mirevo::sys::RunLoop;

void printPeers() {
  std::cout << "mirevo: peers\n";
  for (const auto* setting : mirevo::sys::Setting::all()) {
    const auto name = setting->name();
    if (name.ends_with("_URL") || name.ends_with("_HOST")) {
      std::cout << "  " << name << " = " << setting->value() << '\n';
    }
  }
  std::cout.flush();
}

void handleCommand(const std::string& line) {
  if (line == "help") {
    std::cout << "commands: help, peers, quit\n";
  } else if (line == "peers") {
    printPeers();
  } else if (line == "quit") {
    RunLoop::main().stop();
    return;
  } else if (!line.empty()) {
    std::cout << "unknown command: " << line << " (try help)\n";
  }
  std::cout << "> " << std::flush;
}

// Signals are taken by a thread of their own, which asks the loop to stop.
void watchInterrupts(sigset_t signals) {
  int received = 0;
  sigwait(&signals, &received);
  RunLoop::main().stop();
}

}  // namespace

int main() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread(watchInterrupts, signals).detach();

  auto& loop = RunLoop::main();
  loop.bindToCurrentThread();
  printPeers();
  std::cout << "> " << std::flush;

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
