#pragma once

#include <memory>

#include "platform/sys/RunLoop.h"
#include "platform/ui/KeyValueObserving.h"
#include "platform/ui/View.h"

namespace mirevo::ui {

class PanGestureRecognizer;
class ScrollView;

// Delegate of a scroll view (and of tables and collection views); every
// operation does nothing by default.
class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView&) {}
  virtual void scrollViewWillBeginDragging(ScrollView&) {}
  // `velocity` in points per millisecond of the content offset; the delegate
  // may change where the scroll comes to rest.
  virtual void scrollViewWillEndDragging(ScrollView&, Point velocity, Point* targetContentOffset) {
    (void)velocity, (void)targetContentOffset;
  }
  virtual void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) { (void)willDecelerate; }
  virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
  virtual void scrollViewDidEndDecelerating(ScrollView&) {}
  virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
  virtual bool scrollViewShouldScrollToTop(ScrollView&) { return true; }
  virtual void scrollViewDidScrollToTop(ScrollView&) {}
};

// A view whose content is larger than itself and moves under the finger.
// The content offset is the bounds origin. A drag (the scroll view's own pan
// recogniser) moves the content one to one, also beyond its edges when the
// view bounces; the release decides where it comes to rest (the next page
// when paging, else where the release speed carries it: speed x rate /
// (1 - rate) / 1000 seconds of travel, 0.499 s at the normal rate and
// 0.099 s at the fast one, kept within the edges). The deceleration takes
// 0.5 s on the run loop's clock, slowing down after a flick and starting
// back gently when pulled past an edge; insets changed meanwhile move the
// resting place with them. Content or insets that shrink, or the view
// itself growing (a keyboard leaving), while it rests bring an offset left
// outside the range back into it. While the finger is
// down and until the scroll has come to rest the run loop is in its
// tracking mode.
// Observable key paths: "contentOffset", "contentSize", "contentInset".
class ScrollView : public View {
 public:
  static constexpr double kDecelerationDuration = 0.5;
  static constexpr double kScrollAnimationDuration = 0.3;
  static constexpr double kDecelerationRateNormal = 0.998;
  static constexpr double kDecelerationRateFast = 0.99;

  ScrollView();
  explicit ScrollView(const Rect& frame);
  ~ScrollView() override;

  // Tables, collection views and text views take delegates of their own
  // kinds, which are scroll view delegates as well.
  void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { scrollDelegate_ = std::move(delegate); }
  std::shared_ptr<ScrollViewDelegate> delegate() const { return scrollDelegate_.lock(); }

  Point contentOffset() const { return bounds().origin; }
  void setContentOffset(Point offset, bool animated = false);
  Size contentSize() const { return contentSize_; }
  void setContentSize(Size size);
  EdgeInsets contentInset() const { return contentInset_; }
  void setContentInset(EdgeInsets insets);
  EdgeInsets scrollIndicatorInsets;
  bool pagingEnabled = false;
  bool scrollEnabled = true;
  bool bounces = true;
  bool alwaysBounceVertical = false;
  bool alwaysBounceHorizontal = false;
  bool showsHorizontalScrollIndicator = true;
  bool showsVerticalScrollIndicator = true;
  bool directionalLockEnabled = false;
  bool scrollsToTop = true;
  bool delaysContentTouches = true;
  bool canCancelContentTouches = true;
  double decelerationRate = kDecelerationRateNormal;

  bool isDragging() const { return dragging_; }
  bool isDecelerating() const { return decelerating_; }
  bool isTracking() const { return tracking_; }
  bool isScrollAnimating() const { return animating_; }

  // The offsets the content rests between, insets included.
  Point minimumContentOffset() const;
  Point maximumContentOffset() const;
  void scrollRectToVisible(const Rect& rect, bool animated);
  // A tap on the status bar: to the top, if the delegate agrees.
  void scrollToTop();

  const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

  Observation observe(std::string keyPath, unsigned options, KeyValueHandler handler);

  void setBounds(const Rect& bounds) override;
  bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;
  void describeState(std::vector<std::string>& out) const override;

 protected:
  void boundsSizeChanged(Size oldSize) override;
  void setScrollDelegate(std::weak_ptr<ScrollViewDelegate> d) { scrollDelegate_ = std::move(d); }
  std::shared_ptr<ScrollViewDelegate> scrollDelegate() const { return scrollDelegate_.lock(); }

 private:
  void handlePan(PanGestureRecognizer& pan);
  void endDrag(Point velocity);
  Point clamp(Point p) const;
  // Brings an offset left outside the range back into it, unless a finger
  // holds the content or a scroll runs.
  void settleIntoRangeAtRest();
  // Whether the content (with its insets) is larger than the view along the
  // axis, or bounces there anyway.
  bool canScrollHorizontally() const;
  bool canScrollVertically() const;
  void scrollTo(Point target, double duration, bool deceleration);
  void stopScrolling();
  void tick();
  void stopTimers();
  void finishScrolling();
  void setTrackingMode(bool on);
  void setupPan();

  std::weak_ptr<ScrollViewDelegate> scrollDelegate_;
  Size contentSize_;
  EdgeInsets contentInset_;
  std::shared_ptr<PanGestureRecognizer> pan_;
  std::shared_ptr<PropertyObservers> observers_ = std::make_shared<PropertyObservers>();
  bool dragging_ = false;
  bool decelerating_ = false;
  bool tracking_ = false;
  bool animating_ = false;
  bool easeInOut_ = false;
  bool lockHorizontal_ = false;
  bool lockVertical_ = false;
  Point dragStart_;
  // The running scroll: from, to, start time, duration.
  Point from_;
  Point to_;
  Point projected_;  // where the release aimed, before the edges
  sys::Nanos startTime_{0};
  double duration_ = 0;
  std::shared_ptr<sys::Timer> ticker_;     // frames on a 1/60 s grid
  std::shared_ptr<sys::Timer> lastFrame_;  // the end, exactly on time
};

}  // namespace mirevo::ui
