/*
 * Adds a tap report and an optional touch highlight to a view. When a touch starts, an image
 * behind the other subviews fades in; a touch end, a cancel or a timer fades it out again. The
 * highlight image and the timer exist only while the effect is on. Every touch end reaches the
 * delegate, whether the effect is on or not.
 */
#include "Common/QZContentItem.h"

namespace mirevo {

QZContentItem::QZContentItem(const ui::Rect& frame) : ui::View(frame) {}

QZContentItem::~QZContentItem() {
  // A pending timer is stopped so that it cannot fire after the item is gone.
  if (touchTimer_) touchTimer_->invalidate();
}

void QZContentItem::setEnableTouchEffect(bool on) {
  enableTouchEffect_ = on;
  if (on) {
    if (!highlight_) {
      highlight_ = std::make_shared<ui::ImageView>(ui::Image::named(kHighlightImage));
      highlight_->setFrame(bounds());
      // Index 0 puts the highlight under every other subview, and alpha 0 below keeps it unseen
      // until a touch.
      insertSubview(highlight_, 0);
    }
    highlight_->setAlpha(0);
  } else if (highlight_) {
    highlight_->removeFromSuperview();
    highlight_.reset();
  }
}

void QZContentItem::highlighted(bool on) {
  auto highlight = highlight_;
  if (!highlight) return;
  ui::View::animate(kHighlightDuration, [highlight, on] { highlight->setAlpha(on ? 1 : 0); });
}

void QZContentItem::cancelTouch() {
  if (touchTimer_) {
    touchTimer_->invalidate();
    touchTimer_.reset();
  }
  highlighted(false);
}

void QZContentItem::layoutSubviews() {
  ui::View::layoutSubviews();
  if (highlight_) highlight_->setFrame(bounds());
}

void QZContentItem::touchesBegan(const ui::TouchSet& touches, const ui::Event* event) {
  if (enableTouchEffect_) {
    highlighted(true);
    if (!touchTimer_) {
      auto weak = weakSelf<QZContentItem>();
      // The timer captures only a weak reference, so it does not keep the item alive; after
      // kTouchTimeout the highlight goes even while the finger stays down.
      touchTimer_ = sys::RunLoop::main().scheduleTimer(sys::Seconds(kTouchTimeout), false, [weak](sys::Timer&) {
        if (auto item = weak.lock()) item->cancelTouch();
      });
    }
  }
  ui::View::touchesBegan(touches, event);
}

void QZContentItem::touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) {
  if (enableTouchEffect_) cancelTouch();
  ui::View::touchesCancelled(touches, event);
}

void QZContentItem::touchesEnded(const ui::TouchSet& touches, const ui::Event* event) {
  if (enableTouchEffect_) cancelTouch();
  // The highlight is cleared first, then the delegate hears of the tap.
  if (auto listener = delegate.lock()) listener->didTapAtItemView(*this);
  ui::View::touchesEnded(touches, event);
}

}  // namespace mirevo
