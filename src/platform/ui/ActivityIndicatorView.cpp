/*
 * A spinner whose visibility follows two flags: starting always shows it, and stopping hides it
 * only when hidesWhenStopped is set.
 */
#include "platform/ui/ActivityIndicatorView.h"

namespace mirevo::ui {

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorViewStyle style)
    : View(Rect{0, 0, style == ActivityIndicatorViewStyle::WhiteLarge ? 37.0 : 20.0,
                style == ActivityIndicatorViewStyle::WhiteLarge ? 37.0 : 20.0}),
      style_(style) {
  // Starts stopped and hidden, and never takes touches.
  userInteractionEnabled = false;
  setHidden(true);
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
  hidesWhenStopped_ = hides;
  // While it is animating, the new setting only takes effect at the next stop.
  if (!animating_) setHidden(hides);
}

void ActivityIndicatorView::startAnimating() {
  animating_ = true;
  setHidden(false);
}

void ActivityIndicatorView::stopAnimating() {
  animating_ = false;
  if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicatorView::describeState(std::vector<std::string>& out) const {
  View::describeState(out);
  if (animating_) out.push_back("spinning");
}

}  // namespace mirevo::ui
