#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/sys/Reachability.h"
#include "platform/sys/RunLoop.h"
#include "tests/gateway/ProductGatewayServer.h"
#include "tests/support/Waits.h"

namespace mirevo::testing {

// One outcome of a request as its caller saw it.
struct Outcome {
  int calls = 0;
  bool onMainThread = true;
  std::optional<Json> reply;
  std::optional<sys::Error> error;
};

// The product-gateway road against the loopback gateway: the client's
// settings point at the server, the pin comes from `pin`.
class BrisaGatewayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The client fields include the network type, which the host's own
    // interfaces would otherwise decide.
    sys::NetworkConditions::shared().set(sys::NetworkStatus::ReachableViaWiFi);
    gateway.useAsProductGateway();
    BrisaNetWork::setPinSource([this] { return pin; });
    BrisaNetWork::setDeviceTokenSource(nullptr);
  }
  void TearDown() override {
    BrisaNetWork::setPinSource(nullptr);
    BrisaNetWork::setDeviceTokenSource(nullptr);
  }

  static std::shared_ptr<BrisaRequestSetupModel> describe(const std::string& functionId, Json params = Json::object(),
                                                          const std::string& method = "GET") {
    auto setup = BrisaRequestSetupModel::model();
    setup->functionId = functionId;
    setup->params = std::move(params);
    setup->reqeustMethod = method;
    return setup;
  }

  // Starts the request and records every call of its finish callback.
  static std::shared_ptr<Outcome> start(BrisaNetWork& client, const std::shared_ptr<BrisaRequestSetupModel>& setup) {
    auto outcome = std::make_shared<Outcome>();
    client.startWithSetup(
        setup,
        [outcome](const sys::Result<Json>& result) {
          ++outcome->calls;
          outcome->onMainThread = outcome->onMainThread && sys::RunLoop::main().isMainThread();
          if (result.ok()) {
            outcome->reply = result.value();
          } else {
            outcome->error = result.error();
          }
        },
        [outcome] { ADD_FAILURE() << "the cancel callback is never called"; });
    return outcome;
  }

  // Sends one request on a fresh client and waits for its outcome.
  std::shared_ptr<Outcome> roundTrip(const std::shared_ptr<BrisaRequestSetupModel>& setup) {
    auto client = std::make_shared<BrisaNetWork>();
    auto outcome = start(*client, setup);
    EXPECT_TRUE(waitWithClockStanding([&] { return outcome->calls > 0; })) << "no outcome for " << setup->functionId;
    return outcome;
  }

  ProductGatewayServer gateway;
  std::string pin;
};

}  // namespace mirevo::testing
