// The order of start-up, read from what happened first rather than from
// timing: each event is written down as it happens, with the state the
// application was in at that moment.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Classes/App/QZUncaughtExceptionHandler.h"
#include "Classes/Home/FirstStartApp.h"
#include "platform/sys/AppPaths.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/sys/RunLoop.h"
#include "tests/Classes/App/ShellTestSupport.h"
#include "tests/support/RecordingHttpClient.h"

namespace mirevo::testing {
namespace {

class StartUpOrder : public ShellTest {};

TEST_F(StartUpOrder, TheLocationDecisionHearsTheFirstNetworkChangeBeforeAnyScreenAsksForIt) {
  // A first run: the tutorial shows, so no home screen has asked for the
  // decision yet.
  sys::NetworkConditions::shared().set(sys::NetworkStatus::NotReachable);
  launch();
  ASSERT_FALSE(app->tabbarController) << "the tutorial is showing";

  // Each network change as it is posted, with what the decision made of it.
  std::vector<std::string> heard;
  auto& center = sys::NotificationCenter::defaultCenter();
  sys::ScopedObserver observer(
      center, center.addObserver(kNetStatusChangeNotification, [&](const sys::Notification& n) {
        heard.push_back(
            std::any_cast<std::string>(n.object) +
            (FirstStartApp::shareInstance().isNetWorkOk ? " heard as working" : " heard as down"));
      }));
  sys::NetworkConditions::shared().set(sys::NetworkStatus::ReachableViaWiFi);
  driver.settle();
  sys::NetworkConditions::shared().set(sys::NetworkStatus::NotReachable);
  driver.settle();
  ASSERT_GE(heard.size(), 2u);
  EXPECT_EQ(heard.front(), "work heard as working")
      << "the first change already reached the decision";
  EXPECT_EQ(heard.back(), "fail heard as down");
}

TEST_F(StartUpOrder, AStoredCrashReportGoesOutBeforeAnyWindowShows) {
  ASSERT_TRUE(sys::AppPaths::writeFileAtomically(crashRecordPath(), "mirevo-crash signal 6\nframe\n"));
  markTutorialSeen();
  // Each request of the product gateway as it leaves, with the windows
  // there were by then. Start-up runs on the main loop: a request handed
  // over from another thread cannot be ordered against its windows, and the
  // listener may still hear such requests after this test has ended.
  struct Departures {
    std::mutex mutex;
    std::vector<std::string> list;
  };
  auto departures = std::make_shared<Departures>();
  auto http = std::make_shared<RecordingHttpClient>();
  http->onSend = [departures, gatewayUrl = gateway.gatewayUrl()](const sys::HttpRequest& request) {
    if (request.url.rfind(gatewayUrl, 0) != 0) return;
    std::string when = " off the main loop";
    if (sys::RunLoop::main().isMainThread()) {
      const auto app = AppDelegate::shared();
      const bool windowShown =
          (app && app->window) || ui::Application::sharedApplication().keyWindow();
      when = windowShown ? " after a window" : " before any window";
    }
    std::lock_guard lock(departures->mutex);
    departures->list.push_back(request.url.substr(gatewayUrl.size()) + when);
  };
  sys::HttpClient::setSharedForTesting(http);
  launch();
  ASSERT_TRUE(app->tabbarController) << "the launch screen went on to the tab bar";
  {
    std::lock_guard lock(departures->mutex);
    ASSERT_FALSE(departures->list.empty());
    EXPECT_EQ(departures->list.front(), "gw/crashContent before any window");
  }
}

}  // namespace
}  // namespace mirevo::testing
