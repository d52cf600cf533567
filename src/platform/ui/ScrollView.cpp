#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/PanGestureRecognizer.h"

namespace mirevo::ui {
namespace {

// Only one scroll at a time runs in the tracking mode, as the finger does.
int& trackingScrolls() {
  static int n = 0;
  return n;
}

}  // namespace

ScrollView::ScrollView() { setupPan(); }

ScrollView::ScrollView(const Rect& frame) : View(frame) { setupPan(); }

ScrollView::~ScrollView() {
  stopTimers();
  setTrackingMode(false);
}

void ScrollView::setupPan() {
  clipsToBounds = true;
  pan_ = std::make_shared<PanGestureRecognizer>();
  // The recogniser forgets its view when the view goes, so this never
  // reaches a scroll view that is gone.
  pan_->addAction([](GestureRecognizer& gr) {
    if (auto* self = dynamic_cast<ScrollView*>(gr.view())) self->handlePan(static_cast<PanGestureRecognizer&>(gr));
  });
  addGestureRecognizer(pan_);
}

Observation ScrollView::observe(std::string keyPath, unsigned options, KeyValueHandler handler) {
  const auto id = observers_->add(keyPath, options, handler);
  if (options & kObserveInitial) {
    KeyValueChange c{keyPath, false, std::nullopt, std::nullopt};
    if (keyPath == "contentOffset") c.newValue = contentOffset();
    if (keyPath == "contentSize") c.newValue = contentSize_;
    if (keyPath == "contentInset") c.newValue = contentInset_;
    handler(c);
  }
  return Observation(observers_, id);
}

void ScrollView::setBounds(const Rect& b) {
  const Point oldOffset = bounds().origin;
  const bool moved = b.origin != oldOffset;
  auto keep = weak_from_this().lock();
  if (moved) observers_->willChange("contentOffset", oldOffset);
  View::setBounds(b);
  if (!moved) return;
  observers_->didChange("contentOffset", oldOffset, b.origin);
  if (auto d = scrollDelegate()) d->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(Point offset, bool animated) {
  if (animated) {
    if (offset == contentOffset()) return;
    scrollTo(offset, kScrollAnimationDuration, false);
    return;
  }
  if (animating_ && !dragging_) stopScrolling();
  Rect b = bounds();
  b.origin = offset;
  setBounds(b);
}

void ScrollView::setContentSize(Size size) {
  if (size == contentSize_) return;
  const Size old = contentSize_;
  observers_->willChange("contentSize", old);
  contentSize_ = size;
  observers_->didChange("contentSize", old, size);
  // Content at rest beyond a range that shrank (a list refilled with fewer
  // rows) comes back into it, so no blank space is left in view.
  if (size.width < old.width || size.height < old.height) settleIntoRangeAtRest();
  setNeedsLayout();
}

void ScrollView::setContentInset(EdgeInsets insets) {
  if (insets == contentInset_) return;
  const EdgeInsets old = contentInset_;
  observers_->willChange("contentInset", old);
  contentInset_ = insets;
  // A scroll coming to rest rests within the new insets (a refresh view
  // that pins itself while the content bounces back keeps it there).
  if (decelerating_) to_ = clamp(projected_);
  observers_->didChange("contentInset", old, insets);
  // Content at rest beyond a range that shrank settles into it, moving along
  // with the inset when the change is animated (a finished refresh lets the
  // list spring back). A finger or a running scroll decides for itself.
  const bool shrank = insets.top < old.top || insets.left < old.left || insets.bottom < old.bottom ||
                      insets.right < old.right;
  if (shrank) settleIntoRangeAtRest();
  setNeedsLayout();
}

void ScrollView::boundsSizeChanged(Size oldSize) {
  View::boundsSizeChanged(oldSize);
  const Size size = bounds().size;
  if (size.width <= oldSize.width && size.height <= oldSize.height) return;
  // A larger view leaves less to scroll: a scroll coming to rest rests within
  // the new range, and content at rest past its end settles back, along
  // with the resize when that is animated (the keyboard leaving).
  if (decelerating_) to_ = clamp(projected_);
  settleIntoRangeAtRest();
}

void ScrollView::settleIntoRangeAtRest() {
  // A finger or a running scroll decides for itself.
  if (dragging_ || decelerating_ || animating_) return;
  const Point settled = clamp(contentOffset());
  if (settled == contentOffset()) return;
  Rect b = bounds();
  b.origin = settled;
  setBounds(b);
}

Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

Point ScrollView::maximumContentOffset() const {
  const Point min = minimumContentOffset();
  const Rect b = bounds();
  return {std::max(min.x, contentSize_.width + contentInset_.right - b.width()),
          std::max(min.y, contentSize_.height + contentInset_.bottom - b.height())};
}

Point ScrollView::clamp(Point p) const {
  const Point min = minimumContentOffset();
  const Point max = maximumContentOffset();
  return {std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y)};
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
  const Rect visible = bounds();
  Point target = visible.origin;
  if (rect.width() > visible.width() || rect.minX() < visible.minX()) {
    target.x = rect.minX();
  } else if (rect.maxX() > visible.maxX()) {
    target.x = rect.maxX() - visible.width();
  }
  if (rect.height() > visible.height() || rect.minY() < visible.minY()) {
    target.y = rect.minY();
  } else if (rect.maxY() > visible.maxY()) {
    target.y = rect.maxY() - visible.height();
  }
  target = clamp(target);
  if (target != visible.origin) setContentOffset(target, animated);
}

void ScrollView::scrollToTop() {
  if (!scrollsToTop) return;
  if (auto d = scrollDelegate(); d && !d->scrollViewShouldScrollToTop(*this)) return;
  setContentOffset({contentOffset().x, minimumContentOffset().y}, true);
  if (auto d = scrollDelegate()) d->scrollViewDidScrollToTop(*this);
}

// ---------------------------------------------------------------- dragging

bool ScrollView::gestureRecognizerShouldBegin(GestureRecognizer& gr) {
  if (&gr != pan_.get()) return View::gestureRecognizerShouldBegin(gr);
  if (!scrollEnabled) return false;
  const Point m = pan_->initialMovement();
  // A drag along an axis the content cannot move on is left to others.
  return std::fabs(m.x) > std::fabs(m.y) ? canScrollHorizontally() : canScrollVertically();
}

bool ScrollView::canScrollHorizontally() const {
  return contentSize_.width + contentInset_.left + contentInset_.right > bounds().width() || alwaysBounceHorizontal;
}

bool ScrollView::canScrollVertically() const {
  return contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().height() || alwaysBounceVertical;
}

void ScrollView::setTrackingMode(bool on) {
  if (on == tracking_) return;
  tracking_ = on;
  auto& n = trackingScrolls();
  n += on ? 1 : -1;
  sys::RunLoop::main().setCurrentMode(n > 0 ? sys::RunLoopMode::Tracking : sys::RunLoopMode::Default);
}

void ScrollView::handlePan(PanGestureRecognizer& pan) {
  auto keep = weak_from_this().lock();
  switch (pan.state()) {
    case GestureState::Began: {
      stopScrolling();
      dragging_ = true;
      setTrackingMode(true);
      dragStart_ = contentOffset();
      const Point m = pan.initialMovement();
      lockHorizontal_ = directionalLockEnabled && std::fabs(m.x) > std::fabs(m.y);
      lockVertical_ = directionalLockEnabled && !lockHorizontal_;
      if (auto d = scrollDelegate()) d->scrollViewWillBeginDragging(*this);
      [[fallthrough]];
    }
    case GestureState::Changed: {
      const Point t = pan.translationInView(this);
      Point p = dragStart_;
      if (canScrollHorizontally() && !lockVertical_) p.x = dragStart_.x - t.x;
      if (canScrollVertically() && !lockHorizontal_) p.y = dragStart_.y - t.y;
      if (!bounces) p = clamp(p);
      if (p != contentOffset()) {
        Rect nb = bounds();
        nb.origin = p;
        setBounds(nb);
      }
      break;
    }
    case GestureState::Ended:
      endDrag(pan.velocityInView(this));
      break;
    case GestureState::Cancelled:
    case GestureState::Failed:
      if (dragging_) endDrag({});
      break;
    default:
      break;
  }
}

void ScrollView::endDrag(Point fingerVelocity) {
  auto keep = weak_from_this().lock();
  const Point offset = contentOffset();
  // The content moves against the finger.
  Point velocity{-fingerVelocity.x, -fingerVelocity.y};
  if (lockHorizontal_) velocity.y = 0;
  if (lockVertical_) velocity.x = 0;
  Point target;
  if (pagingEnabled) {
    const Rect b = bounds();
    auto page = [&](double start, double now, double v, double size, double content) {
      if (size <= 0) return now;
      const double startPage = std::round(start / size);
      double p = std::round(now / size);
      if (v > 1) p = std::max(p, startPage + 1);
      if (v < -1) p = std::min(p, startPage - 1);
      p = std::clamp(p, startPage - 1, startPage + 1);
      const double last = std::max(0.0, std::ceil(content / size - 1e-9) - 1);
      return std::clamp(p, 0.0, last) * size;
    };
    target = {page(dragStart_.x, offset.x, velocity.x, b.width(), contentSize_.width),
              page(dragStart_.y, offset.y, velocity.y, b.height(), contentSize_.height)};
    target = clamp(target);
  } else {
    const double factor = decelerationRate / (1 - decelerationRate) / 1000;
    projected_ = {offset.x + velocity.x * factor, offset.y + velocity.y * factor};
    target = clamp(projected_);
  }
  const Point proposed = target;
  if (auto d = scrollDelegate()) d->scrollViewWillEndDragging(*this, {velocity.x / 1000, velocity.y / 1000}, &target);
  if (pagingEnabled || target != proposed) projected_ = target;
  const bool decelerate = target != offset;
  dragging_ = false;
  if (auto d = scrollDelegate()) d->scrollViewDidEndDragging(*this, decelerate);
  if (decelerate) {
    decelerating_ = true;
    easeInOut_ = clamp(offset) != offset;
    if (auto d = scrollDelegate()) d->scrollViewWillBeginDecelerating(*this);
    scrollTo(target, kDecelerationDuration, true);
  } else {
    setTrackingMode(false);
  }
}

// ---------------------------------------------------------------- scrolling on the clock

void ScrollView::stopTimers() {
  for (auto* timer : {&ticker_, &lastFrame_}) {
    if (*timer) (*timer)->invalidate();
    timer->reset();
  }
}

void ScrollView::scrollTo(Point target, double duration, bool deceleration) {
  stopTimers();
  if (!deceleration) easeInOut_ = false;
  animating_ = !deceleration;
  from_ = contentOffset();
  to_ = target;
  startTime_ = sys::RunLoop::main().now();
  duration_ = duration;
  std::weak_ptr<View> weak = weak_from_this();
  auto frame = [weak](sys::Timer&) {
    if (auto self = std::static_pointer_cast<ScrollView>(weak.lock())) self->tick();
  };
  auto& loop = sys::RunLoop::main();
  ticker_ = loop.scheduleTimer(sys::Seconds(1.0 / 60), true, frame, sys::RunLoopMode::Common);
  lastFrame_ = loop.scheduleTimer(sys::Seconds(std::max(duration, 0.0)), false, frame, sys::RunLoopMode::Common);
}

void ScrollView::tick() {
  auto keep = weak_from_this().lock();
  // Compared in whole nanoseconds, so the last frame, due exactly at the end, ends it.
  const sys::Nanos elapsed = sys::RunLoop::main().now() - startTime_;
  const sys::Nanos total = sys::toNanos(sys::Seconds(duration_));
  const double t = elapsed >= total ? 1.0 : std::chrono::duration<double>(elapsed) / std::chrono::duration<double>(total);
  // A flick slows down (ease out); content pulled past an edge starts back
  // slowly, as a spring does (ease in and out).
  const double eased = easeInOut_ ? (t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2)
                                  : 1 - std::pow(1 - t, 3);
  Point p{from_.x + (to_.x - from_.x) * eased, from_.y + (to_.y - from_.y) * eased};
  if (t >= 1) p = to_;
  Rect b = bounds();
  b.origin = p;
  setBounds(b);
  if (t >= 1) finishScrolling();
}

void ScrollView::finishScrolling() {
  stopTimers();
  const bool wasDecelerating = decelerating_;
  const bool wasAnimating = animating_;
  decelerating_ = false;
  animating_ = false;
  if (wasDecelerating) setTrackingMode(false);
  if (auto d = scrollDelegate()) {
    if (wasDecelerating) d->scrollViewDidEndDecelerating(*this);
    else if (wasAnimating) d->scrollViewDidEndScrollingAnimation(*this);
  }
}

void ScrollView::stopScrolling() {
  stopTimers();
  if (decelerating_) setTrackingMode(false);
  decelerating_ = false;
  animating_ = false;
}

void ScrollView::describeState(std::vector<std::string>& out) const {
  View::describeState(out);
  if (contentOffset() != Point{}) out.push_back("offset=" + toString(contentOffset()));
  out.push_back("content=" + toString(contentSize_));
  if (contentInset_ != EdgeInsets{}) out.push_back("inset=" + toString(contentInset_));
  if (pagingEnabled) out.push_back("paging");
  if (!scrollEnabled) out.push_back("scroll-disabled");
  if (dragging_) out.push_back("dragging");
  if (decelerating_) out.push_back("decelerating");
}

}  // namespace mirevo::ui
