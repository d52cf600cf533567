// The child of the crash test: stores numbered page views until it is
// killed, at most as many as its one argument says, so that a slow reader's
// rounds together stay below the store's cap and lose no row to it. Its
// private data folder and network come from the settings in its environment
// (MIREVO_DATA_DIR, MIREVO_NETWORK=none).
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/sys/Json.h"
#include "statistics/QZQTA/QTA/QZQTA.h"

int main(int argc, char** argv) {
  using namespace std::chrono_literals;
  if (argc != 2) return 2;
  const int limit = std::atoi(argv[1]);
  auto& qta = mirevo::QZQTA::sharedQTA();
  const auto deadline = std::chrono::steady_clock::now() + 60s;  // never outlive a failed test
  for (int seq = 0; seq < limit && std::chrono::steady_clock::now() < deadline; ++seq) {
    mirevo::QZQTA::recordWithType(1, mirevo::Json{{"page_name", "crash"}, {"seq", seq}});
    // Records waiting to be stored are taken together by one operation, so
    // the pace is kept by time: a short backlog, and the kill lands among
    // store steps.
    if (seq % 50 == 49) std::this_thread::sleep_for(1ms);
    while (qta.operateQueue().operationCount() > 50) std::this_thread::sleep_for(1ms);
  }
  while (std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
  return 0;
}
