/*
 * A full-frame overlay that shows either a lone spinner or a rounded translucent box holding a
 * custom view above a label and a details label. show and hide fade it. hideGeneration_ lets a
 * later show cancel the end of a running animated hide. Finishing a hide clears loading and tells
 * the delegate. While visible, the overlay takes touches on its frame and reports taps inside the
 * box.
 */
#include "platform/ui/ProgressOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/sys/RunLoop.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Announcements.h"
#include "platform/ui/Label.h"

namespace mirevo::ui {
namespace {

constexpr double kShowDuration = 0.3;
constexpr double kHideDuration = 0.9;
constexpr double kTextGap = 4;

class ProgressOverlayBox : public View {
 public:
  using View::View;
};

}  // namespace

ProgressOverlay::ProgressOverlay(const Rect& frame) : View(frame) {
  setBackgroundColor(Color::clearColor());
  box_ = std::make_shared<ProgressOverlayBox>();
  box_->setBackgroundColor(Color::white(0, 0.5));
  box_->layer().cornerRadius = 10;
  box_->userInteractionEnabled = false;
  addSubview(box_);
  label_ = std::make_shared<Label>();
  details_ = std::make_shared<Label>();
  // Both labels share one style; zero lines lets them wrap as far as needed.
  for (auto& l : {label_, details_}) {
    l->setFont(Font::boldSystemFont(14));
    l->setTextColor(Color::whiteColor());
    l->setTextAlignment(TextAlignment::Center);
    l->setNumberOfLines(0);
    l->setBackgroundColor(Color::clearColor());
    addSubview(l);
  }
}

void ProgressOverlay::setMode(ProgressOverlayMode mode) {
  mode_ = mode;
  setNeedsLayout();
  announceMessage();
}
void ProgressOverlay::setLabelText(std::string text) {
  labelText_ = std::move(text);
  setNeedsLayout();
}
void ProgressOverlay::setDetailsLabelText(std::string text) {
  detailsText_ = std::move(text);
  setNeedsLayout();
}

void ProgressOverlay::announceMessage() {
  // A message shows when the overlay shows in its look, or takes the look
  // while shown (texts are set before the look). Shown means from `show`
  // until it has hidden (`loading` spans both).
  if (mode_ != ProgressOverlayMode::CustomView || !loading || isHidden()) return;
  const std::string message = messageText();
  // The same message is not announced twice in a row; finishHiding clears announced_, so the next
  // showing announces it again.
  if (message.empty() || message == announced_) return;
  announced_ = message;
  Announcements::shared().announce("toast: " + message);
}

std::string ProgressOverlay::messageText() const {
  if (detailsText_.empty()) return labelText_;
  // Example: label "Saved" and details "3 files" give "Saved: 3 files"; either text alone is used
  // as it is.
  return labelText_.empty() ? detailsText_ : labelText_ + ": " + detailsText_;
}

void ProgressOverlay::setCustomView(std::shared_ptr<View> view) {
  if (customView_) customView_->removeFromSuperview();
  customView_ = std::move(view);
  setNeedsLayout();
}

Size ProgressOverlay::textSize(const std::string& text) const {
  if (text.empty()) return {};
  const double width = bounds().width();
  const Font font = Font::boldSystemFont(14);
  Size s = TextMetrics::size(text, font);
  // Text wider than the bounds less one margin is wrapped to the bounds less a margin on each
  // side.
  if (s.width > width - kBoxMarginX) s = TextMetrics::boundingSize(text, font, {width - 2 * kBoxMarginX, 0});
  // Subtracting 1e-9 before ceil keeps a width like 20.0000000001, from float error, at 20 instead
  // of 21.
  return {std::ceil(s.width - 1e-9), std::ceil(s.height - 1e-9)};
}

Rect ProgressOverlay::boxRect() const {
  const Rect b = bounds();
  if (mode_ != ProgressOverlayMode::CustomView) {
    const double w = kSpinnerSize + kBoxMarginX, h = kSpinnerSize + kBoxMarginY;
    return {b.midX() - w / 2, b.midY() - h / 2, w, h};
  }
  const Size indicator = customView_ ? customView_->frame().size : Size{};
  const Size t = textSize(labelText_);
  const Size d = textSize(detailsText_);
  // Box width is the widest of the custom view and both texts, plus the margin; each present text
  // adds its height and a gap.
  const double w = std::max({indicator.width, t.width, d.width}) + kBoxMarginX;
  double h = indicator.height + kBoxMarginY;
  if (!labelText_.empty()) h += t.height + kTextGap;
  if (!detailsText_.empty()) h += d.height + kTextGap;
  return {b.midX() - w / 2, b.midY() - h / 2, w, h};
}

void ProgressOverlay::layoutSubviews() {
  const Rect b = bounds();
  const Rect box = boxRect();
  if (mode_ != ProgressOverlayMode::CustomView) {
    // Spinner mode takes the custom view out; the custom branch adds it back when it is no longer
    // a subview.
    if (customView_) customView_->removeFromSuperview();
    if (!spinner_) {
      // makeSpinner, when set and returning a view, supplies the spinner; otherwise a white
      // ActivityIndicatorView is made and started. Either way, it is made once and reused.
      spinner_ = makeSpinner ? makeSpinner() : nullptr;
      if (!spinner_) {
        auto platform = std::make_shared<ActivityIndicatorView>(ActivityIndicatorViewStyle::White);
        platform->startAnimating();
        spinner_ = platform;
      }
      addSubview(spinner_);
    }
    spinner_->setFrame({b.midX() - kSpinnerSize / 2, b.midY() - kSpinnerSize / 2, kSpinnerSize, kSpinnerSize});
    spinner_->setHidden(false);
    box_->setHidden(true);
    label_->setHidden(true);
    details_->setHidden(true);
    return;
  }
  if (spinner_) spinner_->setHidden(true);
  box_->setHidden(false);
  box_->setFrame(box);
  // Content stacks down from the box top plus half the vertical margin: the custom view, then each
  // non-empty text after a gap, each centred horizontally.
  double y = box.minY() + kBoxMarginY / 2;
  if (customView_) {
    if (customView_->superviewPtr() != this) addSubview(customView_);
    const Size s = customView_->frame().size;
    customView_->setFrame({b.midX() - s.width / 2, y, s.width, s.height});
    y += s.height;
  }
  for (auto [label, text] : {std::pair{label_, &labelText_}, std::pair{details_, &detailsText_}}) {
    label->setHidden(text->empty());
    if (text->empty()) continue;
    const Size s = textSize(*text);
    y += kTextGap;
    label->setText(*text);
    label->setFrame({b.midX() - s.width / 2, y, s.width, s.height});
    y += s.height;
  }
}

void ProgressOverlay::show(bool animated) {
  // Bumping the generation makes a pending animated hide's completion skip, so a hide quickly
  // followed by show stays shown.
  ++hideGeneration_;
  loading = true;
  setHidden(false);
  if (animated) {
    setAlpha(0);
    View::animate(kShowDuration, [&] { setAlpha(1); });
  } else {
    setAlpha(1);
  }
  announceMessage();
}

void ProgressOverlay::hide(bool animated) {
  const uint64_t gen = ++hideGeneration_;
  if (!animated) {
    setAlpha(0);
    finishHiding();
    return;
  }
  std::weak_ptr<View> weak = weak_from_this();
  // Fades to 0.02 rather than 0, so hitTest, which ignores alpha below 0.01, still blocks touches
  // until the completion sets alpha to 0.
  View::animate(kHideDuration, [&] { setAlpha(0.02); },
                [weak, gen](bool) {
                  auto self = std::static_pointer_cast<ProgressOverlay>(weak.lock());
                  if (!self || self->hideGeneration_ != gen) return;  // shown again meanwhile
                  self->setAlpha(0);
                  self->finishHiding();
                });
}

void ProgressOverlay::finishHiding() {
  loading = false;
  announced_.clear();
  // Keeps the overlay alive while the delegate runs.
  auto keep = weak_from_this().lock();
  if (auto d = delegate.lock()) d->hudWasHidden(*this);
}

std::shared_ptr<View> ProgressOverlay::hitTest(Point p, const Event*) {
  // Covering its frame, the overlay keeps touches from the views beneath.
  if (isHidden() || alpha() < 0.01 || !userInteractionEnabled || !pointInside(p, nullptr)) return nullptr;
  return shared_from_this();
}

void ProgressOverlay::touchesBegan(const TouchSet& touches, const Event*) {
  if (touches.empty()) return;
  // Only the first touch counts, and only inside the box; touches elsewhere on the overlay are
  // swallowed without a callback.
  if (!boxRect().contains(touches.front()->locationInView(this))) return;
  auto keep = weak_from_this().lock();
  if (auto d = delegate.lock()) d->didTapBox(*this);
}

void ProgressOverlay::describeState(std::vector<std::string>& out) const {
  View::describeState(out);
  out.push_back(mode_ == ProgressOverlayMode::CustomView ? "custom-view" : "spinner");
  if (loading) out.push_back("loading");
}

}  // namespace mirevo::ui
