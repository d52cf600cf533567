// The loopback peers for `make run`: starts them, prints one
// "MIREVO_<NAME>=<url>" line per peer and then "ready" on standard output,
// and serves until SIGINT or SIGTERM.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <iostream>

#include "tests/gateway/LoopbackServer.h"

using mirevo::testing::LoopbackServer;
using mirevo::testing::RecordedRequest;
using mirevo::testing::Reply;

int main() {
  // Blocked before any server thread starts, so only sigwait below sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    LoopbackServer productGateway;
    // Every operation succeeds with an empty result until the gateway learns its operations.
    productGateway.handle("/client.action", [](const RecordedRequest&) {
      return Reply::json(R"({"code":"0","msg":"","result":{}})");
    });

    std::cout << "MIREVO_PRODUCT_GATEWAY_URL=" << productGateway.url("/client.action?functionId=")
              << "\n"
              << "ready" << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
  } catch (const std::exception& e) {
    std::cerr << "mirevo-gateway: " << e.what() << std::endl;
    return 1;
  }
  return 0;
}
