#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "platform/sys/Json.h"
#include "platform/sys/Reachability.h"
#include "tests/gateway/sample/SamplePeers.h"

namespace mirevo::testing {

// The facade's operations against the sample world's main gateway, run
// where their callers run them: off the main thread.
class FacadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sys::NetworkConditions::shared().set(sys::NetworkStatus::ReachableViaWiFi);
    peers.useAll();
  }

  template <class Call>
  static auto offMain(Call&& call) {
    decltype(call()) result{};
    std::thread worker([&] { result = call(); });
    worker.join();
    return result;
  }

  // The one request the gateway saw for `functionId`, checked for what it
  // found wrong.
  MainGatewayCall onlyCall(const std::string& functionId) const {
    const auto calls = peers.mainGateway.calls(functionId);
    EXPECT_EQ(calls.size(), 1u) << functionId;
    if (calls.empty()) return {};
    EXPECT_TRUE(calls.front().problems.empty())
        << functionId << ": " << calls.front().problems.front();
    return calls.front();
  }
  // The pairs the address carries after the function id and the body.
  static Fields extraQuery(const MainGatewayCall& call) {
    if (call.raw.query.size() < 2) return {};
    return Fields(call.raw.query.begin() + 2, call.raw.query.end());
  }

  SamplePeers peers;
};

}  // namespace mirevo::testing
