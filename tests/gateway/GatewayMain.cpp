// The loopback peers for `make run`: starts them, prints one
// "MIREVO_<NAME>=<value>" line per setting the application needs to reach
// them and then "ready" on standard output, and serves until SIGINT or SIGTERM.
#include <pthread.h>
#include <signal.h>

#include <iostream>

#include "tests/gateway/LoginServer.h"
#include "tests/gateway/MainGatewayServer.h"
#include "tests/gateway/ProductGatewayServer.h"
#include "tests/gateway/PushServer.h"
#include "tests/gateway/StatsCollectorServer.h"

using namespace mirevo::testing;

int main() {
  // Blocked before any server thread starts, so only sigwait below sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    ProductGatewayServer productGateway;
    LoginServer login;
    StatsCollectorServer collector;
    PushServer push;
    productGateway.setCrashReportListener([](const std::string& report) {
      std::cout << "crash report received:\n" << report << "\n" << std::flush;
    });

    for (const Fields& settings : {productGateway.settings(), login.settings(), collector.settings(), push.settings()}) {
      for (const auto& [name, value] : settings) std::cout << "MIREVO_" << name << "=" << value << "\n";
    }

    // The main gateway: the user's profile after each sign-in.
    MainGatewayServer mainGateway;
    for (const auto& [name, value] : mainGateway.settings()) std::cout << "MIREVO_" << name << "=" << value << "\n";
    std::cout << "ready" << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
  } catch (const std::exception& e) {
    std::cerr << "mirevo-gateway: " << e.what() << std::endl;
    return 1;
  }
  return 0;
}
