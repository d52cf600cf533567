// The loopback peers for `make run`: starts them, prints one
// "MIREVO_<NAME>=<value>" line per setting the application needs to reach
// them, a "sample:" line with the sample sign-ins and then "ready" on
// standard output, and serves until SIGINT or SIGTERM.
#include <pthread.h>
#include <signal.h>

#include <iostream>

#include "tests/gateway/sample/OrderService.h"
#include "tests/gateway/sample/SamplePeers.h"

using namespace mirevo::testing;

int main() {
  // Blocked before any server thread starts, so only sigwait below sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    SamplePeers peers;
    peers.productGateway.setCrashReportListener([](const std::string& report) {
      std::cout << "crash report received:\n" << report << "\n" << std::flush;
    });
    for (const auto& [name, value] : peers.applicationSettings()) {
      std::cout << "MIREVO_" << name << "=" << value << "\n";
    }
    std::cout << "sample: phone " << sample::kPhone << ", SMS code " << sample::kSmsCode << "; maker account "
              << sample::kMakerAccount << ", password " << sample::kMakerPassword << "\n";
    std::cout << "sample: the orders tab (tab 1) lists " << sample::sampleOrders().size()
              << " orders of the sample phone account; the web cashier is at " << peers.cashier.baseUrl() << "\n";
    std::cout << "ready" << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
  } catch (const std::exception& e) {
    std::cerr << "mirevo-gateway: " << e.what() << std::endl;
    return 1;
  }
  return 0;
}
