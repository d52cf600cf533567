#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Classes/App/StatisticsHooks.h"
#include "platform/sys/Json.h"
#include "platform/sys/OperationQueue.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"

namespace mirevo {

// The base of the application's screens: the page background, the back
// button, the shared loading and failure dialogs, and the statistics hooks
// (a page view on every appearance and disappearance, clicks, orders).
// Records are built on the main thread when the hook is called and handed
// to the statistics library on the screen's own queue, made in viewDidLoad.
class BaseViewController : public ui::ViewController, public ui::GestureRecognizerDelegate {
 public:
  static constexpr const char* kDefaultFailMessage = "网络异常，请检查网络设置";
  static constexpr const char* kDefaultBackImage = "nav_back.png";

  BaseViewController();
  ~BaseViewController() override;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void didReceiveMemoryWarning() override;

  void startLoading(const std::optional<std::string>& message);
  // Ends the loading look this screen started last, and no other.
  void stopLoading();
  // The number of that look (`WaitDialog::currentLook`); 0 when none is up.
  uint64_t loadingLook() const { return loadingLook_; }
  // The failure dialog with the message, or the network text without one.
  void showFailMessage(const std::optional<std::string>& message);

  // YES unless the navigation stack holds exactly one screen.
  bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

  void initViewBackgroundColor();
  // The back button (the image named, "nav_back.png" without one) as the
  // left item; it sends backButtonTouchEvents.
  void initNavigationLeftButton(const std::optional<std::string>& imageName);
  // Pops the stack and records the click with the screen now on top.
  virtual void backButtonTouchEvents();

  void uploadPV(const std::optional<std::string>& pageParam);
  void uploadOrder(const Json& orderId, const Json& totalPrice);
  void uploadClick(const ClickArguments& arguments);

  std::string getNowTimeStamp() const { return nowTimeStamp(); }
  std::string getCurrentClassName() const { return className(); }

 protected:
  sys::OperationQueue* requestDataQueue() const { return requestDataQueue_.get(); }

 private:
  std::unique_ptr<sys::OperationQueue> requestDataQueue_;
  // The number of the loading look this screen started last; 0 for none.
  uint64_t loadingLook_ = 0;
};

}  // namespace mirevo
