#pragma once

#include <memory>
#include <string>

#include "Common/RefreshViewDelegate.h"
#include "platform/ui/KeyValueObserving.h"
#include "platform/ui/ScrollView.h"

namespace mirevo {

class RefreshControl;

// Told when a refresh begins (direction 0 top, 1 bottom); optional.
class RefreshControlDelegate {
 public:
  virtual ~RefreshControlDelegate() = default;
  virtual void refreshControl(RefreshControl& control, int direction) {
    (void)control, (void)direction;
  }
};

// Pull-down-to-refresh (top) and pull-up-to-load-more (bottom) for a scroll
// view. It watches the scroll view's content offset and size, keeps a
// refresh view above the content and one below it, moves them through their
// states, pins the content while a refresh runs and tells its delegate when
// one begins; the screen ends it with `finishRefreshingDirection`. While a
// refresh runs the offset is not followed, so no second one can begin.
// Direction arguments: 0 top, 1 bottom (others are ignored);
// `refreshingDirection`: 0 none, 1 top, 2 bottom. Main thread only.
class RefreshControl {
 public:
  static constexpr const char* kDefaultTopClass = "RefreshTopView";
  static constexpr const char* kDefaultBottomClass = "RefreshBottomView";
  static constexpr double kDefaultInset = 65;
  // A refresh view is this much higher than its threshold, and the content
  // is never pinned by less.
  static constexpr double kViewExtra = 45;
  static constexpr double kMinimumPin = 45;
  static constexpr double kAnimationDuration = 0.25;

  RefreshControl(std::shared_ptr<ui::ScrollView> scrollView, std::weak_ptr<RefreshControlDelegate> delegate);
  ~RefreshControl();
  RefreshControl(const RefreshControl&) = delete;
  RefreshControl& operator=(const RefreshControl&) = delete;

  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  std::weak_ptr<RefreshControlDelegate> delegate;
  int refreshingDirection() const { return refreshingDirection_; }
  bool topEnabled() const { return topEnabled_; }
  void setTopEnabled(bool enabled);
  bool bottomEnabled() const { return bottomEnabled_; }
  void setBottomEnabled(bool enabled);
  double enableInsetTop = kDefaultInset;
  double enableInsetBottom = kDefaultInset;
  bool autoRefreshTop = false;
  bool autoRefreshBottom = false;
  std::shared_ptr<ui::View> topView;
  std::shared_ptr<ui::View> bottomView;
  const std::string& topClass() const { return topClass_; }
  const std::string& bottomClass() const { return bottomClass_; }

  // The class of the views made later: a registered class, else the default.
  void registerClassForTopView(const std::string& className);
  void registerClassForBottomView(const std::string& className);

  // Scrolls to the refreshing place and engages the direction 0.25 s later.
  void startRefreshingDirection(int direction);
  void finishRefreshingDirection(int direction);

 private:
  void contentSizeChanged();
  void contentOffsetChanged();
  void placeTopView();
  void placeBottomView();
  void engage(int direction);
  double pinInset(int direction) const;
  static RefreshViewDelegate* states(const std::shared_ptr<ui::View>& view);

  std::shared_ptr<ui::ScrollView> scrollView_;
  int refreshingDirection_ = 0;
  bool topEnabled_ = false;
  bool bottomEnabled_ = false;
  std::string topClass_ = kDefaultTopClass;
  std::string bottomClass_ = kDefaultBottomClass;
  ui::Observation sizeObservation_;
  ui::Observation offsetObservation_;
};

}  // namespace mirevo
