#pragma once

#include <memory>

#include "Common/RefreshViewDelegate.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mirevo {

// The default top refresh view: an arrow (or, while refreshing, a spinner)
// just left of the centre line and the prompt just right of it, near the
// lower edge, which a pull uncovers first.
class RefreshTopView : public ui::View, public RefreshViewDelegate {
 public:
  static constexpr const char* kPull = "下拉刷新";
  static constexpr const char* kRelease = "松开刷新";
  static constexpr const char* kLoading = "正在加载...";
  static constexpr const char* kArrowImage = "pull_refresh.png";

  explicit RefreshTopView(const ui::Rect& frame);

  void resetLayoutSubViews() override;
  void canEngageRefresh() override;
  void didDisengageRefresh() override { resetViews(); }
  void startRefreshing() override;
  void finishRefreshing() override { resetViews(); }
  void resetViews();

  const std::shared_ptr<ui::ActivityIndicatorView>& activityView() const { return activityView_; }
  const std::shared_ptr<ui::ImageView>& arrowView() const { return arrowView_; }
  const std::shared_ptr<ui::Label>& promptLabel() const { return promptLabel_; }

 private:
  void initViews();
  std::shared_ptr<ui::ActivityIndicatorView> activityView_;
  std::shared_ptr<ui::ImageView> arrowView_;
  std::shared_ptr<ui::Label> promptLabel_;
};

}  // namespace mirevo
