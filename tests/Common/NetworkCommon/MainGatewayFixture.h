#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Common/NetworkCommon/ExceptionNotification.h"
#include "Common/NetworkCommon/QZNetwork.h"
#include "Common/NetworkCommon/RequestSetupModel.h"
#include "platform/sys/HttpClient.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/sys/Reachability.h"
#include "platform/sys/RunLoop.h"
#include "tests/gateway/MainGatewayServer.h"
#include "tests/support/RecordingHttpClient.h"
#include "tests/support/Waits.h"

namespace mirevo::testing {

// One call of a finish callback as its caller saw it.
struct FinishCall {
  // A report's description is kept as its identity only: holding it would
  // tie the description, its callbacks and this record in a cycle.
  FinishCall(QZResultObject resultIn, std::optional<sys::Error> errorIn)
      : result(std::move(resultIn)), error(std::move(errorIn)), at(sys::RunLoop::main().now()),
        thread(std::this_thread::get_id()) {
    if (auto* report = std::get_if<QZNetworkResult>(&result.value)) {
      reportSetup = report->requestSetupModel.get();
      report->requestSetupModel.reset();
    }
  }

  QZResultObject result;
  std::optional<sys::Error> error;
  sys::Nanos at{0};  // the main loop's clock
  std::thread::id thread;
  const QZRequestSetup* reportSetup = nullptr;
};

// Every call of one request's callbacks. Guarded, for requests that report
// on a thread of their own.
struct RequestOutcome {
  mutable std::mutex mutex;
  std::vector<FinishCall> attempts;
  int cancels = 0;

  size_t count() const {
    std::lock_guard lock(mutex);
    return attempts.size();
  }
  FinishCall last() const {
    std::lock_guard lock(mutex);
    return attempts.back();
  }
};

// The main-gateway road against the loopback main gateway, which checks the
// signature and the client fields of every request on its own.
// Public throughout: table cases arrange the peer and the description.
class MainGatewayTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The client fields include the network type, which the host's own
    // interfaces would otherwise decide.
    sys::NetworkConditions::shared().set(sys::NetworkStatus::ReachableViaWiFi);
    gateway.useAsMainGateway();
    exceptionObserver = sys::ScopedObserver(
        sys::NotificationCenter::defaultCenter(),
        sys::NotificationCenter::defaultCenter().addObserver(
            kExceptionNotification, [this](const auto& note) {
              EXPECT_FALSE(note.object.has_value()) << "posted with no object";
              exceptions.push_back(
                  exceptionNotificationError(note).value_or(sys::Error{"none", 0, ""}));
            }));
  }

  static std::shared_ptr<RequestSetupModel> describe(const std::string& functionId,
                                                     Json params = Json::object(),
                                                     const std::string& method = "POST") {
    auto setup = RequestSetupModel::model();
    setup->functionId = functionId;
    setup->params = std::move(params);
    setup->reqeustMethod = method;
    return setup;
  }
  static std::shared_ptr<RequestSetupModel> userInfo(const std::string& method = "POST") {
    return describe("newUserInfo", Json{{"pin", "mrv_user01"}}, method);
  }

  // Starts the request and records every call of its callbacks.
  static std::shared_ptr<RequestOutcome> start(QZNetwork& client,
                                               const std::shared_ptr<QZRequestSetup>& setup) {
    auto outcome = std::make_shared<RequestOutcome>();
    client.startWithSetup(
        setup,
        [outcome](const QZResultObject& result, const std::optional<sys::Error>& error) {
          std::lock_guard lock(outcome->mutex);
          outcome->attempts.emplace_back(result, error);
        },
        [outcome] {
          std::lock_guard lock(outcome->mutex);
          ++outcome->cancels;
        });
    return outcome;
  }

  // Sends one request and waits for its first outcome.
  std::shared_ptr<RequestOutcome> roundTrip(
      const std::shared_ptr<QZRequestSetup>& setup,
      std::shared_ptr<QZNetwork> client = QZStoreNetwork::network()) {
    auto outcome = start(*client, setup);
    EXPECT_TRUE(waitWithClockStanding([&] { return outcome->count() > 0; }))
        << "no outcome for " << setup->functionId;
    return outcome;
  }

  // An address on which nothing listens: connections are refused.
  std::string refusingGatewayUrl() {
    if (!refusing) {
      refusing = std::make_unique<LoopbackServer>();
      refusing->stop();
    }
    return refusing->url("/client.action?functionId=");
  }

  MainGatewayServer gateway;
  std::unique_ptr<LoopbackServer> refusing;
  std::vector<sys::Error> exceptions;
  sys::ScopedObserver exceptionObserver;
};

}  // namespace mirevo::testing
