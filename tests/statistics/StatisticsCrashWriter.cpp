// The child of the crash test: stores numbered page views without end until
// it is killed. Its private data folder and network come from the settings
// in its environment (MIREVO_DATA_DIR, MIREVO_NETWORK=none).
#include <chrono>
#include <thread>

#include "platform/sys/Json.h"
#include "statistics/QZQTA/QTA/QZQTA.h"

int main() {
  using namespace std::chrono_literals;
  auto& qta = mirevo::QZQTA::sharedQTA();
  const auto deadline = std::chrono::steady_clock::now() + 60s;  // never outlive a failed test
  for (int seq = 0; std::chrono::steady_clock::now() < deadline; ++seq) {
    mirevo::QZQTA::recordWithType(1, mirevo::Json{{"page_name", "crash"}, {"seq", seq}});
    // Records waiting to be stored are taken together by one operation, so
    // the pace is kept by time: a short backlog, and the kill lands among
    // store steps.
    if (seq % 50 == 49) std::this_thread::sleep_for(1ms);
    while (qta.operateQueue().operationCount() > 50) std::this_thread::sleep_for(1ms);
  }
  return 0;
}
