/*
 * Runs the pull-to-refresh control and a process-wide registry of refresh view makers keyed by
 * class name. Two observers on the scroll view drive it. A size change re-places the enabled
 * views. An offset change moves a view between idle and "can engage", or engages a refresh, which
 * pins the content with an inset and tells the delegate.
 */
#include "Common/RefreshControl.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "Common/RefreshBottomView.h"
#include "Common/RefreshTopView.h"
#include "Common/RefreshView.h"
#include "platform/sys/RunLoop.h"

namespace mirevo {
namespace {

template <class V>
RefreshViewClasses::Maker makerOf() {
  return [](const ui::Rect& frame) { return std::make_shared<V>(frame); };
}

// The registry is built on first use through the function-local static below, so the three
// built-in classes exist before any lookup; the mutex guards every access.
struct Registry {
  Registry() {
    makers["RefreshTopView"] = makerOf<RefreshTopView>();
    makers["RefreshBottomView"] = makerOf<RefreshBottomView>();
    makers["RefreshView"] = makerOf<RefreshView>();
  }
  std::mutex mutex;
  std::map<std::string, RefreshViewClasses::Maker> makers;
};

Registry& controlRegistry() {
  static Registry r;
  return r;
}

constexpr const char* kEngageKey = "engage";

}  // namespace

// A second registration under the same name replaces the first, even a built-in's.
void RefreshViewClasses::registerClass(const std::string& name, Maker maker) {
  auto& r = controlRegistry();
  std::lock_guard lock(r.mutex);
  r.makers[name] = std::move(maker);
}

bool RefreshViewClasses::isRegistered(const std::string& name) {
  auto& r = controlRegistry();
  std::lock_guard lock(r.mutex);
  return r.makers.contains(name);
}

std::shared_ptr<ui::View> RefreshViewClasses::make(const std::string& name, const ui::Rect& frame) {
  Maker maker;
  {
    auto& r = controlRegistry();
    std::lock_guard lock(r.mutex);
    const auto it = r.makers.find(name);
    if (it == r.makers.end()) return nullptr;
    maker = it->second;
  }
  // The maker is copied out and run after the lock is released, so a maker may itself use the
  // registry without deadlock.
  auto view = maker(frame);
  // A made view without RefreshViewDelegate is dropped, so callers get either a view that takes
  // state calls or null.
  return dynamic_cast<RefreshViewDelegate*>(view.get()) ? view : nullptr;
}

RefreshControl::RefreshControl(std::shared_ptr<ui::ScrollView> scrollView,
                               std::weak_ptr<RefreshControlDelegate> delegate)
    : delegate(std::move(delegate)), scrollView_(std::move(scrollView)) {
  // The observations end with the control, so the handlers never outlive it.
  sizeObservation_ = scrollView_->observe("contentSize", ui::kObserveNew | ui::kObserveOld,
                                          [this](const ui::KeyValueChange&) { contentSizeChanged(); });
  offsetObservation_ =
      scrollView_->observe("contentOffset", ui::kObserveNew | ui::kObserveOld | ui::kObservePrior,
                           [this](const ui::KeyValueChange&) { contentOffsetChanged(); });
}

// Cancels an engage still pending from startRefreshingDirection, whose callback holds this.
RefreshControl::~RefreshControl() { sys::RunLoop::main().cancelPerforms(this); }

RefreshViewDelegate* RefreshControl::states(const std::shared_ptr<ui::View>& view) {
  return dynamic_cast<RefreshViewDelegate*>(view.get());
}

void RefreshControl::registerClassForTopView(const std::string& className) {
  // An unregistered name resets the class to the default instead of keeping the previous one;
  // views already made are not rebuilt.
  topClass_ = RefreshViewClasses::isRegistered(className) ? className : kDefaultTopClass;
}

void RefreshControl::registerClassForBottomView(const std::string& className) {
  bottomClass_ = RefreshViewClasses::isRegistered(className) ? className : kDefaultBottomClass;
}

// Disabling removes and drops the view, so enabling again makes a new one of the current class.
void RefreshControl::setTopEnabled(bool enabled) {
  topEnabled_ = enabled;
  if (enabled) {
    if (!topView) placeTopView();
  } else if (topView) {
    topView->removeFromSuperview();
    topView.reset();
  }
}

void RefreshControl::setBottomEnabled(bool enabled) {
  bottomEnabled_ = enabled;
  if (enabled) {
    if (!bottomView) placeBottomView();
  } else if (bottomView) {
    bottomView->removeFromSuperview();
    bottomView.reset();
  }
}

void RefreshControl::placeTopView() {
  const ui::Rect frame = scrollView_->frame();
  // With an empty frame nothing is placed; the next content size change tries again.
  if (frame.isEmpty()) return;
  // The view ends at the content's top edge: the default inset 65 gives y -110 and height 110.
  const double h = enableInsetTop + kViewExtra;
  const ui::Rect place{0, -h, frame.width(), h};
  if (topView) {
    topView->setFrame(place);
    states(topView)->resetLayoutSubViews();
    return;
  }
  topView = RefreshViewClasses::make(topClass_, place);
  if (!topView) topView = RefreshViewClasses::make(kDefaultTopClass, place);
  topView->setBackgroundColor(ui::Color::clearColor());
  scrollView_->addSubview(topView);
}

void RefreshControl::placeBottomView() {
  if (scrollView_->frame().isNull()) return;
  const ui::Rect bounds = scrollView_->bounds();
  // The view starts below whichever is taller, the visible area or the content: bounds 600 high
  // over content 400 high put it at y 600.
  const double y = std::max(bounds.height(), scrollView_->contentSize().height);
  const ui::Rect place{0, y, bounds.width(), enableInsetBottom + kViewExtra};
  if (bottomView) {
    bottomView->setFrame(place);
    states(bottomView)->resetLayoutSubViews();
    return;
  }
  bottomView = RefreshViewClasses::make(bottomClass_, place);
  if (!bottomView) bottomView = RefreshViewClasses::make(kDefaultBottomClass, place);
  bottomView->setBackgroundColor(ui::Color::clearColor());
  scrollView_->addSubview(bottomView);
}

void RefreshControl::contentSizeChanged() {
  if (topEnabled_) placeTopView();
  if (bottomEnabled_) placeBottomView();
}

void RefreshControl::contentOffsetChanged() {
  if (refreshingDirection_ != 0) return;
  const double y = scrollView_->contentOffset().y;
  // The finger has just let go: the content moves on by itself.
  const bool released = scrollView_->isDecelerating() && !scrollView_->isDragging();
  if (topEnabled_ && topView && y < 0) {
    // With inset 65, an offset of -70 engages on release or with autoRefreshTop, else shows "can
    // engage"; an offset of -40 shows idle.
    if (y < -enableInsetTop) {
      if (autoRefreshTop || released) {
        engage(0);
        return;
      }
      states(topView)->canEngageRefresh();
    } else {
      states(topView)->didDisengageRefresh();
    }
  }
  if (bottomEnabled_ && bottomView && y > 0) {
    // This is the offset at which the content's end sits enableInsetBottom above the view's
    // bottom: content 1000, bounds 600 and inset 65 give 465. A short content makes it negative,
    // and then any pull past 0 counts.
    const double limit =
        scrollView_->contentSize().height + enableInsetBottom - scrollView_->bounds().height();
    if (y > limit) {
      if (autoRefreshBottom || released) {
        engage(1);
        return;
      }
      states(bottomView)->canEngageRefresh();
    } else {
      states(bottomView)->didDisengageRefresh();
    }
  }
}

double RefreshControl::pinInset(int direction) const {
  const double inset = direction == 0 ? enableInsetTop : enableInsetBottom;
  return inset < kMinimumPin ? kMinimumPin : inset;
}

void RefreshControl::engage(int direction) {
  const double inset = pinInset(direction);
  if (direction == 0) {
    // The direction is stored plus one, leaving 0 to mean no refresh.
    refreshingDirection_ = 1;
    scrollView_->setContentInset({inset, 0, 0, 0});
    if (auto* view = states(topView)) view->startRefreshing();
  } else {
    refreshingDirection_ = 2;
    scrollView_->setContentInset({0, 0, inset, 0});
    if (auto* view = states(bottomView)) view->startRefreshing();
  }
  if (auto listener = delegate.lock()) listener->refreshControl(*this, direction);
}

void RefreshControl::startRefreshingDirection(int direction) {
  if (direction != 0 && direction != 1) return;
  const double inset = pinInset(direction);
  ui::Point target{0, -inset};
  if (direction == 1) {
    const double h = std::max(scrollView_->contentSize().height, scrollView_->frame().height());
    // Scrolls an inset past the content's end: content 1000, frame and bounds 600 and inset 65
    // give y 465.
    target = {0, inset + (h - scrollView_->bounds().height())};
  }
  scrollView_->setContentOffset(target, true);
  // Engages once the animation's time has passed, whatever the offset is then, rather than through
  // the observer.
  sys::RunLoop::main().performAfter(this, kEngageKey, sys::Seconds(kAnimationDuration),
                                    [this, direction] { engage(direction); });
}

void RefreshControl::finishRefreshingDirection(int direction) {
  // The inset clears with animation while the state resets at once. The argument, not the stored
  // state, picks which view is told, and any other value tells none.
  ui::View::animate(kAnimationDuration, [this] { scrollView_->setContentInset({}); });
  refreshingDirection_ = 0;
  if (direction == 0) {
    if (auto* view = states(topView)) view->finishRefreshing();
  } else if (direction == 1) {
    if (auto* view = states(bottomView)) view->finishRefreshing();
  }
}

}  // namespace mirevo
