/*
 * Builds the default top refresh view and moves it through its looks. Idle shows the unturned
 * arrow and the pull prompt. "Can engage" turns the arrow half a turn and changes the prompt.
 * Refreshing hides the arrow and runs the spinner. Layout is measured from the bottom edge, so a
 * taller frame only adds space above.
 */
#include "Common/RefreshTopView.h"

#include <numbers>

#include "Common/RefreshViewLooks.h"

namespace mirevo {

using namespace refresh_looks;

RefreshTopView::RefreshTopView(const ui::Rect& frame) : View(frame) {
  setBackgroundColor(background());
  initViews();
}

void RefreshTopView::initViews() {
  activityView_ = makeSpinner();
  addSubview(activityView_);
  arrowView_ = std::make_shared<ui::ImageView>(ui::Image::named(kArrowImage));
  addSubview(arrowView_);
  promptLabel_ = makePromptLabel();
  addSubview(promptLabel_);
  resetLayoutSubViews();
  resetViews();
}

void RefreshTopView::resetLayoutSubViews() {
  const double centre = bounds().width() / 2;
  const double h = bounds().height();
  activityView_->setFrame({centre - 5 - kSpinnerSide, h - 10 - kSpinnerSide, kSpinnerSide, kSpinnerSide});
  // The transform goes back to identity before the frame is set, so these coordinates apply to an
  // unrotated arrow.
  arrowView_->setTransform(ui::AffineTransform::identity());
  arrowView_->setFrame({centre - 8 - 32, h - 13 - 32, 32, 32});
  promptLabel_->setFrame({centre, h - 13 - 32, bounds().width() - centre, 32});
}

void RefreshTopView::resetViews() {
  arrowView_->setHidden(false);
  turn(arrowView_, 0);
  activityView_->stopAnimating();
  setPrompt(*promptLabel_, kPull);
}

void RefreshTopView::canEngageRefresh() {
  setPrompt(*promptLabel_, kRelease);
  turn(arrowView_, std::numbers::pi);
}

void RefreshTopView::startRefreshing() {
  arrowView_->setHidden(true);
  turn(arrowView_, 0);
  activityView_->startAnimating();
  setPrompt(*promptLabel_, kLoading);
}

}  // namespace mirevo
