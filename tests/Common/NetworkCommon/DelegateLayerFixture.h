#pragma once

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common/NetworkCommon/ExceptionNotification.h"
#include "Common/NetworkCommon/NetworkController.h"
#include "Common/NetworkCommon/RequestSetupModel.h"
#include "Common/WaitDialog.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/sys/Reachability.h"
#include "platform/sys/RunLoop.h"
#include "platform/ui/Driver.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/gateway/MainGatewayServer.h"
#include "tests/support/Waits.h"

namespace mirevo::testing {

// A delegate of the delegate layer that writes down what it hears, and what
// the controller showed while it heard it.
class RecordingDelegate : public NetworkControllerDelegate {
 public:
  struct Finish {
    std::shared_ptr<QZRequestSetup> setup;
    std::optional<Json> components;
    std::optional<NetworkControllerError> msg;
    std::optional<std::string> responseCode;
    bool requestSetupCleared = false;
    bool available = false;
  };

  // `answersFinish` off: a delegate that does not answer the finish call.
  explicit RecordingDelegate(bool answersFinish = true) {
    if (answersFinish) {
      didFinishResponse = [this](NetworkController& controller,
                                 const std::shared_ptr<QZRequestSetup>& setup,
                                 const std::optional<Json>& components,
                                 const std::optional<NetworkControllerError>& msg) {
        finishes.push_back({setup, components, msg, controller.responseCode(),
                            controller.requestSetup() == nullptr, controller.isAvailable()});
        if (onFinish) onFinish(controller);
      };
    }
    didCancelNetwork = [this](NetworkController& controller, NetworkAPI&) {
      cancelsWhileIdle.push_back(controller.isAvailable());
    };
  }

  std::vector<Finish> finishes;
  // One entry per cancel call: whether the controller was idle by then.
  std::vector<bool> cancelsWhileIdle;
  std::function<void(NetworkController&)> onFinish;
};

// One "ExceptionNotification" as an observer received it.
struct PostedException {
  sys::Error error;
  Json data;  // the whole "data" of the user info
  const NetworkController* object = nullptr;
};

// The delegate layer against the loopback main gateway, with a key window
// on a 320 x 568 screen and a driver that plays the user.
class DelegateLayerTest : public ::testing::Test {
 public:
  void SetUp() override {
    sys::NetworkConditions::shared().set(sys::NetworkStatus::ReachableViaWiFi);
    gateway.useAsMainGateway();
    ui::Screen::main().setForTesting({320, 568}, 2);
    window = std::make_shared<ui::Window>();
    window->setRootViewController(std::make_shared<ui::ViewController>());
    window->makeKeyAndVisible();
    driver.settle();
    auto& center = sys::NotificationCenter::defaultCenter();
    exceptionObserver = sys::ScopedObserver(
        center, center.addObserver(kExceptionNotification, [this](const sys::Notification& note) {
          PostedException posted;
          posted.error = exceptionNotificationError(note).value_or(sys::Error{"none", 0, ""});
          posted.data = note.userInfo.value("data", Json());
          if (const auto* sender = std::any_cast<std::shared_ptr<NetworkController>>(&note.object))
            posted.object = sender->get();
          exceptions.push_back(std::move(posted));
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

  static std::shared_ptr<NetworkController> controllerFor(
      const std::shared_ptr<RecordingDelegate>& listener) {
    return NetworkController::initWithDelegate(listener);
  }


  static WaitDialog& dialog() { return WaitDialog::sharedWaitDialog(); }
  bool dialogShown() {
    driver.settle();
    const auto overlay = dialog().HUDialog();
    return overlay && overlay->window() && ui::Driver::isVisible(*overlay);
  }
  // The spinner of the loading look sits in the middle below the navigation bar.
  bool tapSpinner() { return driver.tapAt({160, 64 + 252}); }

  // Replies of `operation` stay on the wire until the test releases them.
  void holdReply(const std::string& operation, const std::string& body) {
    gateway.answerRaw(operation, Reply::json(body));
    gateway.hold(operation);
  }

  MainGatewayServer gateway;
  // A controller and the delegate that hears it.
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
  std::shared_ptr<NetworkController> controller = controllerFor(delegate);
  std::shared_ptr<ui::Window> window;
  ui::Driver driver;
  std::vector<PostedException> exceptions;
  sys::ScopedObserver exceptionObserver;
};

}  // namespace mirevo::testing
