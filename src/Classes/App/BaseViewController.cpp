/*
 * Gives every screen its shared page behaviour. viewDidLoad sets the background and back button
 * and creates the record queue, so that queue exists only once viewDidLoad has run. A page view is
 * recorded each time the screen appears or disappears. Loading looks are tracked by number, so a
 * screen ends only its own. Records are built when a hook is called and handed to the statistics
 * hooks on the screen's queue.
 */
#include "Classes/App/BaseViewController.h"

#include "Classes/App/AppDelegate.h"
#include "Common/WaitDialog.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Singleton.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"

namespace mirevo {

BaseViewController::BaseViewController() = default;
// A screen freed while its loading look is up (its request cancelled with
// it, so no reply will end the look) takes the look along. Screens may be
// let go on any thread: the dialog is reached on the main one.
BaseViewController::~BaseViewController() {
  if (loadingLook_ == 0) return;
  sys::RunLoop::main().post([look = loadingLook_] {
    if (auto dialog = sys::Singleton<WaitDialog>::existing()) dialog->endLoadingLook(look);
  });
}

void BaseViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  initViewBackgroundColor();
  initNavigationLeftButton(std::nullopt);
  // Named after the concrete class ("com.mirevo.screen." plus the subclass's name), so each
  // screen's records travel on a queue of its own.
  requestDataQueue_ = std::make_unique<sys::OperationQueue>("com.mirevo.screen." + className());
}

void BaseViewController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  uploadPV(std::nullopt);
}

void BaseViewController::viewWillDisappear(bool animated) {
  // The look is ended before the screen leaves, so a request still pending cannot keep the dialog
  // over the next screen; the disappearance is then recorded as a second page view.
  stopLoading();
  ui::ViewController::viewWillDisappear(animated);
  uploadPV(std::nullopt);
}

void BaseViewController::didReceiveMemoryWarning() {
  stopLoading();
  ui::ViewController::didReceiveMemoryWarning();
}

void BaseViewController::startLoading(const std::optional<std::string>& message) {
  auto& dialog = WaitDialog::sharedWaitDialog();
  dialog.startLoading(message);
  // Only the newest look's number is kept; stopLoading and the destructor end that one.
  loadingLook_ = dialog.currentLook();
}

// Only the screen's own look: a reply or a disappearance that comes after
// the user has gone on must leave the look of the screen now shown.
void BaseViewController::stopLoading() {
  WaitDialog::sharedWaitDialog().endLoadingLook(loadingLook_);
  loadingLook_ = 0;  // nothing left for the destructor to end
}

void BaseViewController::showFailMessage(const std::optional<std::string>& message) {
  // An absent message and an empty one both fall back to the network text.
  WaitDialog::sharedWaitDialog().showFailDialogWithMsg(
      message && !message->empty() ? *message : kDefaultFailMessage);
}

bool BaseViewController::gestureRecognizerShouldBegin(ui::GestureRecognizer&) {
  const auto navigation = navigationController();
  // Without a navigation controller the gesture may begin; at the root (one screen) it may not,
  // since there is nothing to go back to.
  return !navigation || navigation->viewControllers().size() != 1;
}

void BaseViewController::initViewBackgroundColor() {
  view()->setBackgroundColor(ui::Color::rgb255(249, 247, 241));
}

void BaseViewController::initNavigationLeftButton(const std::optional<std::string>& imageName) {
  auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
  button->setImage(ui::Image::named(imageName.value_or(kDefaultBackImage)));
  // 22 wide and 44 high, the bar's usual height.
  button->setFrame({0, 0, 22, 44});
  button->addTarget(self<BaseViewController>(), &BaseViewController::backButtonTouchEvents,
                    ui::kControlEventTouchUpInside);
  navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withCustomView(button));
}

void BaseViewController::backButtonTouchEvents() {
  // Holds the screen alive: popping can drop the stack's reference, and the click is recorded
  // through this screen afterwards.
  const auto keep = self<BaseViewController>();
  const auto navigation = navigationController();
  std::optional<std::string> nextPage;
  if (navigation) {
    navigation->popViewControllerAnimated(true);
    // Read after the pop, so the back of the stack is the screen the user returns to; an emptied
    // stack leaves no next page.
    if (!navigation->viewControllers().empty())
      nextPage = navigation->viewControllers().back()->className();
  }
  ClickArguments click;
  click.eventId = "backButtonTouchEvents";
  click.eventFunc = "backButtonTouchEvents";
  click.nextPageName = nextPage;
  uploadClick(click);
}

void BaseViewController::uploadPV(const std::optional<std::string>& pageParam) {
  const std::string pageName = className();
  // Set before the record, so uploadOrder later names the page viewed last, which may be a
  // different screen from the one recording the order.
  if (auto app = AppDelegate::shared()) app->lastViewController = pageName;
  Json record = pageViewRecord(nowTimeStamp(), RecordPositions::current(), pageName);
  // Only a given parameter adds "page_param"; both calls in this class pass none.
  if (pageParam) record["page_param"] = *pageParam;
  handOverRecord(requestDataQueue(), kPageViewRecord, std::move(record));
}

void BaseViewController::uploadOrder(const Json& orderId, const Json& totalPrice) {
  const auto app = AppDelegate::shared();
  handOverRecord(requestDataQueue(), kOrderRecord,
                 orderRecord(nowTimeStamp(), currentRecordUid(), RecordPositions::current(),
                             app ? app->lastViewController : std::string(), orderId, totalPrice));
}

void BaseViewController::uploadClick(const ClickArguments& arguments) {
  handOverRecord(requestDataQueue(), kClickRecord,
                 clickRecord(nowTimeStamp(), currentRecordUid(), RecordPositions::current(),
                             className(), arguments));
}

}  // namespace mirevo
