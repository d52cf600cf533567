/*
 * Runs one shared progress overlay for loading spinners and short result messages. showLook
 * creates or reconfigures the overlay and attaches it to the key window; a loading look shows it
 * at once, while a message look runs a timed progress task that hides it afterwards. A network
 * owner, taken by takeOwner and given back by releaseOwner, blocks hide and decides what a tap
 * does. Each look gets a number so that endLoadingLook ends only the loading that is still
 * current, and hudWasHidden drops the overlay once it is gone and no owner remains.
 */
#include "Common/WaitDialog.h"

#include "Common/CustomActivityIndicatorView.h"
#include "platform/sys/Bundle.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Singleton.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace mirevo {
namespace {

// This key names the delayed hide so that a new look can cancel it.
constexpr const char* kHideKey = "hide";

using Mode = ui::ProgressOverlayMode;

std::shared_ptr<ui::View> makeTurningSpinner() {
  auto spinner = CustomActivityIndicatorView::initWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::WhiteLarge);
  spinner->startAnimating();
  return spinner;
}

ui::Rect loadingFrame() {
  const auto screen = ui::Screen::main().bounds();
  // The loading overlay starts kLoadingTop below the screen's top and fills the rest of the
  // screen.
  return {0, WaitDialog::kLoadingTop, screen.width(), screen.height() - WaitDialog::kLoadingTop};
}

ui::Rect messageFrame() {
  const auto screen = ui::Screen::main().bounds();
  return {0, 0, screen.width(), screen.height()};
}

}  // namespace

WaitDialog& WaitDialog::sharedWaitDialog() { return sys::Singleton<WaitDialog>::get(); }

WaitDialog::~WaitDialog() {
  // Any pending delayed hide is cancelled so it cannot run after the dialog is gone.
  sys::RunLoop::main().cancelPerforms(this);
  if (HUDialog_) HUDialog_->removeFromSuperview();
}

std::string WaitDialog::defaultLoadingText() {
  return sys::Bundle::mainBundle().localizedString("Loading") + "...";
}

// ---------------------------------------------------------------- showing

void WaitDialog::showLook(const Look& look) {
  // Numbering starts at 1, so 0 in loadingLook_ means no loading is current.
  ++currentLook_;
  if (look.loading) loadingLook_ = currentLook_;
  // A new look cancels a pending delayed hide, so the end of an earlier request does not close it.
  sys::RunLoop::main().cancelPerform(this, kHideKey);
  // An explicit frame wins; otherwise a loading look sits below kLoadingTop and a message covers
  // the whole screen.
  const ui::Rect frame = look.frame.value_or(look.loading ? loadingFrame() : messageFrame());
  if (!HUDialog_) {
    HUDialog_ = std::make_shared<ui::ProgressOverlay>(frame);
    HUDialog_->makeSpinner = makeTurningSpinner;
    // The overlay holds the dialog only weakly, so it does not keep the dialog alive.
    HUDialog_->delegate = weak_from_this();
  }
  HUDialog_->setFrame(frame);
  HUDialog_->setLabelText(look.label);
  if (look.loading) {
    HUDialog_->setMode(Mode::Indeterminate);
  } else {
    HUDialog_->setCustomView(std::make_shared<ui::ImageView>(look.image.value_or(ui::Image{})));
    if (look.details) HUDialog_->setDetailsLabelText(*look.details);
    HUDialog_->setMode(Mode::CustomView);
  }
  const auto window = ui::Application::sharedApplication().keyWindow();
  // The overlay is attached only when it is not in a window yet; with no key window it stays
  // detached.
  if (!HUDialog_->window() && window) window->addSubview(HUDialog_);
  // With the flag on the overlay is up already: only its look changes, and
  // a message waits for the loading (or the message before it) to end.
  if (HUDialog_->loading) return;
  if (look.loading) {
    HUDialog_->show(true);
  } else {
    startCountdown();
  }
}

void WaitDialog::startCountdown() { ui::ProgressTask::showWhileExecuting(HUDialog_, &WaitDialog::myProgressTask, true); }

void WaitDialog::myProgressTask(ui::ProgressTask& task) {
  float progress = 0.0f;
  // Steps of 0.01 every 10 ms make roughly one second in about 100 steps; a false from sleep ends
  // the task early.
  while (progress < 1.0f) {
    progress += 0.01f;
    task.setProgress(progress);
    if (!task.sleep(std::chrono::milliseconds(10))) return;
  }
}

void WaitDialog::startLoading(const std::optional<std::string>& text) {
  showLook(Look::loadingLook(text.value_or(defaultLoadingText())));
}

void WaitDialog::startLoading(const std::optional<std::string>& text, const ui::Rect& frame) {
  showLook(Look::loadingLook(text.value_or(defaultLoadingText()), frame));
}

void WaitDialog::startLoading(const std::optional<std::string>& text, const std::shared_ptr<WaitDialogHandle>& handle) {
  startLoading(text, handle, true);
}

void WaitDialog::startLoading(const std::optional<std::string>& text, const std::shared_ptr<WaitDialogHandle>& handle,
                              bool cancellable) {
  // While an owner holds the dialog, a second one is refused and nothing is shown for it.
  if (!takeOwner(handle, nullptr, cancellable)) return;
  startLoading(text);
}

void WaitDialog::startQZNetworkLoading(const std::optional<std::string>& text,
                                       const std::shared_ptr<WaitDialogHandle>& target, std::function<void()> selector,
                                       bool canCancel) {
  if (!takeOwner(target, std::move(selector), canCancel)) return;
  // Unlike startLoading, a missing text here gives an empty label rather than the default loading
  // text.
  showLook(Look::loadingLook(text.value_or("")));
}

bool WaitDialog::takeOwner(const std::shared_ptr<WaitDialogHandle>& owner, std::function<void()> selector,
                           bool canCancel) {
  // The first owner wins until it is released.
  if (networkHandle_) return false;
  networkHandle_ = owner;
  selector_ = std::move(selector);
  canCancel_ = canCancel;
  return true;
}

void WaitDialog::showFinishDialogWithMsg(const std::optional<std::string>& message) {
  showLook(Look::messageLook(message.value_or(""), ui::Image::named(kFinishImage)));
}

void WaitDialog::showFinishDialogWithMsg(const std::optional<std::string>& message, const ui::Rect& frame) {
  showLook(Look::messageLook(message.value_or(""), ui::Image::named(kFinishImage), frame));
}

void WaitDialog::showFailDialogWithMsg(const std::optional<std::string>& message) {
  showLook(Look::messageLook(message.value_or(""), ui::Image::named(kFailImage)));
}

void WaitDialog::showFailDialogWithMsg(const std::optional<std::string>& message, const ui::Rect& frame) {
  showLook(Look::messageLook(message.value_or(""), ui::Image::named(kFailImage), frame));
}

void WaitDialog::showFailDialogWithTitle(const std::optional<std::string>& title,
                                         const std::optional<std::string>& detail) {
  showFailDialogWithTitle(title, detail, ui::Image::named(kFailImage));
}

void WaitDialog::showFailDialogWithTitle(const std::optional<std::string>& title,
                                         const std::optional<std::string>& detail,
                                         const std::optional<ui::Image>& image) {
  Look look = Look::messageLook(title.value_or(""), image);
  // A missing detail still sets an empty details text, so the details from an earlier look do not
  // linger.
  look.details = detail.value_or("");
  showLook(look);
}

// ---------------------------------------------------------------- ending

void WaitDialog::endLoading() { hide(); }

void WaitDialog::endLoadingLook(uint64_t look) {
  // Zero never matches, and the number of a loading that a later one has replaced is ignored.
  if (look == 0 || look != loadingLook_) return;
  hide();
}

void WaitDialog::hide() {
  // Plain hides are refused while a network owner holds the dialog; releaseOwner must come first.
  if (!HUDialog_ || networkHandle_) return;
  // Clearing the number makes any later endLoadingLook for this loading do nothing.
  loadingLook_ = 0;
  if (HUDialog_->mode() == Mode::CustomView) {
    startCountdown();  // the message stays about a second, then fades
  } else {
    HUDialog_->hide(endAnimation_);
  }
}

void WaitDialog::endLoading(const std::shared_ptr<WaitDialogHandle>& handle, bool animation) {
  if (!releaseOwner(handle)) return;
  // The flag is stored for hide, which may run only after the delay.
  endAnimation_ = animation;
  requestEnded();
}

void WaitDialog::endQZNetworkLoadingWithTarget(const std::shared_ptr<WaitDialogHandle>& target) {
  if (releaseOwner(target)) requestEnded();
}

bool WaitDialog::releaseOwner(const std::shared_ptr<WaitDialogHandle>& owner) {
  // Only the current owner can release; a null handle matches when no owner is held, so the end
  // still goes ahead.
  if (owner != networkHandle_) return false;
  networkHandle_.reset();
  // A later owner's spinner must not run this owner's tap action.
  selector_ = nullptr;
  canCancel_ = false;
  // Clearing the flag lets the next showLook show the overlay or start a countdown again.
  if (HUDialog_) HUDialog_->loading = false;
  return true;
}

void WaitDialog::requestEnded() {
  if (!HUDialog_) return;
  if (HUDialog_->mode() == Mode::Indeterminate) {
    // In spinner mode the hide waits kEndOfRequestHideDelay under the keyed perform, which a new
    // look cancels; the weak capture skips the hide if the dialog no longer exists.
    sys::RunLoop::main().performAfter(this, kHideKey, sys::Seconds(kEndOfRequestHideDelay),
                                      [weak = weak_from_this()] {
                                        if (auto self = weak.lock()) self->hide();
                                      });
  } else {
    startCountdown();  // a message set during the loading stays about a second
  }
}

// ---------------------------------------------------------------- overlay

bool WaitDialog::isLoading() const { return HUDialog_ && HUDialog_->loading; }

void WaitDialog::setLoading(bool loading) {
  if (HUDialog_) HUDialog_->loading = loading;
}

void WaitDialog::didTapWaitDialog() {
  if (selector_) {
    // A tap does nothing unless an owner holds the dialog and allowed cancelling.
    if (!networkHandle_ || !canCancel_) return;
    auto action = selector_;  // the action may end the loading and forget it
    // The overlay hides without animation before the action runs.
    if (HUDialog_) HUDialog_->hide(false);
    action();
    return;
  }
  if (!networkHandle_ || !canCancel_) return;
  const auto handle = networkHandle_;
  // Each of putup and cancel is called only if the handle answers to it, putup first, and the
  // overlay hides only for putup.
  if (handle->answersPutup()) {
    if (HUDialog_) HUDialog_->hide(false);
    handle->putup();
  }
  if (handle->answersCancel()) handle->cancel();
}

void WaitDialog::hudWasHidden(ui::ProgressOverlay& overlay) {
  // A countdown of an overlay already dropped must not take the new one.
  if (&overlay != HUDialog_.get()) return;
  // Nothing is torn down while an owner holds the dialog or when the overlay is no longer in a
  // window.
  if (networkHandle_ || !HUDialog_->window()) return;
  HUDialog_->removeFromSuperview();
  // Dropping the overlay lets the next showLook build a new one.
  HUDialog_.reset();
  loadingLook_ = 0;
}

}  // namespace mirevo
