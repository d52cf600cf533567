/*
 * Builds the default bottom refresh view from a spinner, a loading label and a centred prompt
 * label. While idle or pulled only the prompt shows; while refreshing the spinner and the loading
 * label take its place. The control drives these changes through the RefreshViewDelegate calls.
 */
#include "Common/RefreshBottomView.h"

#include "Common/RefreshViewLooks.h"

namespace mirevo {

using namespace refresh_looks;

RefreshBottomView::RefreshBottomView(const ui::Rect& frame) : View(frame) {
  setBackgroundColor(background());
  activityView_ = makeSpinner();
  addSubview(activityView_);
  loadingLabel_ = makePromptLabel();
  addSubview(loadingLabel_);
  promptLabel_ = makePromptLabel();
  promptLabel_->setTextAlignment(ui::TextAlignment::Center);
  addSubview(promptLabel_);
  resetViews();
  place();
}

void RefreshBottomView::place() {
  const double centre = bounds().width() / 2;
  // The spinner ends 5 points left of the centre line and the loading label starts at it; a width
  // of 320 puts the spinner's right edge at 155.
  activityView_->setFrame({centre - 5 - kSpinnerSide, 13, kSpinnerSide, kSpinnerSide});
  loadingLabel_->setFrame({centre, 13, bounds().width() - centre, 32});
  promptLabel_->setFrame({0, 0, bounds().width(), 45});
}

void RefreshBottomView::resetLayoutSubViews() {
  View::animate(kTurnDuration, [this] { place(); });
}

void RefreshBottomView::resetViews() {
  promptLabel_->setHidden(false);
  setPrompt(*promptLabel_, kPull);
  loadingLabel_->setHidden(true);
  setPrompt(*loadingLabel_, kLoading);
  activityView_->stopAnimating();
}

// Only the text changes; the colour set by setPrompt stays.
void RefreshBottomView::canEngageRefresh() { promptLabel_->setText(kRelease); }

void RefreshBottomView::startRefreshing() {
  promptLabel_->setHidden(true);
  loadingLabel_->setHidden(false);
  activityView_->startAnimating();
}

}  // namespace mirevo
