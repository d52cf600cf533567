/*
 * Holds the login panel's two forms, the phone form and the maker-account form, stacked over its
 * bounds with one in view at a time. make() builds the panel and then wires it, because wiring
 * hands the panel's own shared pointer to both forms and their buttons. Taps in either form reach
 * the panel as TwoTypeLoginViewDelegate calls, which it passes on to its weak delegate. changeDown
 * flips between the forms and keeps displayingPrimary in step. leaveScreen flies the panel away
 * and then removes the overlay.
 */
#include "Classes/Login/LoginView/BackView.h"

#include <numbers>

#include "Classes/Login/LoginView/LoginFormParts.h"
#include "Classes/Login/ShopDataFloorLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace mirevo {
namespace {

// Seconds for each flip between the forms in changeDown.
constexpr double kFlipDuration = 0.4;
constexpr double kBackFlyDuration = 0.4;

}  // namespace

std::shared_ptr<BackView> BackView::make(const ui::Rect& frame) {
  auto panel = std::make_shared<BackView>(frame);
  panel->wire();
  return panel;
}

ui::Size BackView::panelSize() {
  const double width = ui::Screen::main().bounds().width();
  // Both sides scale with the screen width; e.g. a width of 375 gives 316.4 by 246.1.
  return {width * 270 / 320, width * 210 / 320};
}

BackView::BackView(const ui::Rect& frame) : BaseUIView(frame) {
  // The maker form is added first and the phone form last, so the phone form starts on top,
  // matching displayingPrimary's initial true.
  QZLoginView = TwoTypeLoginView::make(bounds(), true);
  QZLoginView->setBackgroundColor(ui::Color::whiteColor());
  addSubview(QZLoginView);
  phoneLoginView = TwoTypeLoginView::make(bounds(), false);
  phoneLoginView->setBackgroundColor(ui::Color::whiteColor());
  addSubview(phoneLoginView);
}

void BackView::wire() {
  const auto me = self<BackView>();
  // Both forms report to this panel, and each form's cancel button closes the overlay.
  for (const auto& form : {QZLoginView, phoneLoginView}) {
    form->delegate = me;
    form->cancelBtn->addTarget(me, &BackView::cancelDown, ui::kControlEventTouchUpInside);
  }
  // The maker form's back button and the phone form's qzConfirmBtn both lead to the same flip.
  QZLoginView->backBtn->addTarget(me, &BackView::changeDown, ui::kControlEventTouchUpInside);
  phoneLoginView->qzConfirmBtn->addTarget(me, &BackView::changeDown, ui::kControlEventTouchUpInside);
}

std::shared_ptr<ui::TextField> BackView::field(int tag) {
  // The phone form is searched first, so a tag found in both forms yields the phone form's field.
  if (auto found = phoneLoginView->field(tag)) return found;
  return QZLoginView->field(tag);
}

void BackView::changeDown() {
  // Read before the flip starts. true means the phone form is showing, so the flip goes from the
  // phone form to the maker form.
  const bool toMaker = displayingPrimary;
  auto completion = [weak = weakSelf<BackView>()](bool finished) {
    const auto self = weak.lock();
    // An unfinished flip leaves the flag as it was.
    if (self && finished) self->displayingPrimary = !self->displayingPrimary;
  };
  if (toMaker) {
    ui::View::transition(phoneLoginView, QZLoginView, kFlipDuration, ui::kTransitionFlipFromLeft, completion);
  } else {
    ui::View::transition(QZLoginView, phoneLoginView, kFlipDuration, ui::kTransitionFlipFromRight, completion);
  }
}

void BackView::showPhoneForm(bool markDisplayed) {
  ui::AnimationCompletion completion;
  if (markDisplayed) {
    completion = [weak = weakSelf<BackView>()](bool) {
      if (const auto self = weak.lock()) self->displayingPrimary = true;
    };
  }
  // A zero duration swaps the forms at once. Without markDisplayed the completion is empty and the
  // flag is left unchanged.
  ui::View::transition(QZLoginView, phoneLoginView, 0, ui::kTransitionFlipFromLeft, completion);
}

void BackView::placeTurned(const ui::Rect& frame, double angle) { login_form::placeTurned(*this, frame, angle); }

void BackView::leaveScreen(double restingX) {
  const double screenHeight = ui::Screen::main().bounds().height();
  const ui::Size size = panelSize();
  ui::View::animate(
      kBackFlyDuration,
      [&] {
        // The fly-out target is off the screen's bottom-left corner, a quarter turn round.
        placeTurned({-size.width, screenHeight, size.width, size.height}, std::numbers::pi / 2);
      },
      [weak = weakSelf<BackView>(), restingX, size](bool) {
        const auto self = weak.lock();
        if (!self) return;
        if (const auto screenBelow = self->tempVc.lock()) {
          // Over a ShopDataFloorLoader screen the bar stays hidden. Over any other screen it is
          // shown again.
          const bool keepsBarHidden = dynamic_cast<ShopDataFloorLoader*>(screenBelow.get()) != nullptr;
          if (const auto stack = screenBelow->navigationController())
            stack->setNavigationBarHidden(keepsBarHidden);
        }
        // Parks the panel above the screen at restingX, three quarters turned: the pose
        // LoginView::addSelfToVC sets before the next fly-in.
        self->placeTurned({restingX, -size.width, size.width, size.height}, 3 * std::numbers::pi / 2);
        self->showPhoneForm(true);
        // Removes the overlay, the panel's superview, from its parent.
        if (const auto overlay = self->superview()) overlay->removeFromSuperview();
      });
}

// The resting x here is the panel's own width.
void BackView::cancelDown() { leaveScreen(width()); }

void BackView::loginDownWithType(int type) {
  // The keyboard goes first, even when no delegate is left to receive the tap.
  hiddenKeyBoard();
  const auto d = delegate.lock();
  if (!d) return;
  // Any non-zero type is treated as the maker sign-in, and 0 as the phone sign-in.
  if (type != 0) {
    d->QZLoginDown();
  } else {
    d->telLoginDown();
  }
}

void BackView::getCodeDown() {
  if (const auto d = delegate.lock()) d->getCodeDown();
}

void BackView::checkBtnClick() {
  if (const auto d = delegate.lock()) d->checkBtnClick();
}

void BackView::agreeBtnClick() {
  if (const auto d = delegate.lock()) d->agreeBtnClick();
}

void BackView::hiddenKeyBoard() {
  // Covers the fields of both forms, because field() searches each form.
  for (int tag : {kPhoneFieldTag, kCodeFieldTag, kMakerNameFieldTag, kMakerPasswordFieldTag}) {
    if (const auto input = field(tag)) input->resignFirstResponder();
  }
}

}  // namespace mirevo
