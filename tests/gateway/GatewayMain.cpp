// The loopback peers for `make run`: starts them over the sample world kept
// in the run's data folder, prints one "MIREVO_<NAME>=<value>" line per
// setting the application needs to reach them (and the world's own), a few
// "sample:" lines for the user and then "ready" on standard output, and
// serves until SIGINT or SIGTERM, writing an access-log line for each
// request answered to standard output (which `make run` keeps in
// gateway.log).
#include <pthread.h>
#include <signal.h>

#include <iostream>

#include "tests/gateway/AccessLog.h"
#include "tests/gateway/sample/OrderService.h"
#include "tests/gateway/sample/SamplePeers.h"
#include "tests/gateway/sample/WorldKeeper.h"

using namespace mirevo::testing;

namespace {

void tellWhereTheWorldStarts(const WorldKeeper& keeper) {
  switch (keeper.start()) {
    case WorldKeeper::Start::Continued:
      std::cout << "sample: the world continues from " << keeper.file().string() << "\n";
      break;
    case WorldKeeper::Start::Damaged:
      std::cout << "sample: " << keeper.file().string() << " could not be read; it is kept as "
                << keeper.movedAside().string() << " and the world starts as shipped\n";
      break;
    case WorldKeeper::Start::Shipped:
      std::cout << "sample: the world starts as shipped and is kept in " << keeper.file().string() << "\n";
      break;
  }
}

}  // namespace

int main() {
  // Blocked before any server thread starts, so only sigwait below sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    // Made first, so that it notes every request until the peers have gone.
    const AccessLog accessLog(std::cout);
    // It serves for as long as the user likes: each peer keeps only its
    // latest requests.
    SamplePeers peers(SamplePeers::Records::Recent);
    peers.productGateway.setCrashReportListener([](const std::string& report) {
      std::cout << "crash report received:\n" << report << "\n" << std::flush;
    });
    const bool fresh = mirevo::sys::Settings::flag(kSampleWorldFresh.name(), false);
    WorldKeeper keeper(peers, WorldKeeper::configuredFile(), fresh);
    for (const auto& [name, value] : peers.applicationSettings()) {
      std::cout << "MIREVO_" << name << "=" << value << "\n";
    }
    std::cout << "MIREVO_" << kSampleWorldFile.name() << "=" << keeper.file().string() << "\n";
    std::cout << "MIREVO_" << kSampleWorldFresh.name() << "=" << (fresh ? "1" : "0") << "\n";
    std::cout << "sample: phone " << sample::kPhone << ", SMS code " << sample::kSmsCode << "; maker account "
              << sample::kMakerAccount << ", password " << sample::kMakerPassword << "\n";
    tellWhereTheWorldStarts(keeper);
    std::cout << "sample: the orders tab (tab 1) lists the orders of the sample phone account ("
              << sample::sampleOrders().size() << " in the world as shipped); the web cashier is at "
              << peers.cashier.baseUrl() << "\n";
    std::cout << "ready" << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
  } catch (const std::exception& e) {
    std::cerr << "mirevo-gateway: " << e.what() << std::endl;
    return 1;
  }
  return 0;
}
