#pragma once

#include <memory>

#include "Common/RefreshViewDelegate.h"
#include "platform/ui/ImageView.h"

namespace mirevo {

// An image-only refresh view: an arrow that turns when a release would
// refresh, and a spinning picture while refreshing.
class RefreshView : public ui::View, public RefreshViewDelegate {
 public:
  static constexpr const char* kArrowImage = "pull_refresh.png";
  static constexpr const char* kLoadingImage = "pull_loading@2x.png";
  static constexpr const char* kSpinKey = "rotationAnimation";

  explicit RefreshView(const ui::Rect& frame);

  void resetLayoutSubViews() override;
  void canEngageRefresh() override;
  void didDisengageRefresh() override { resetViews(); }
  void startRefreshing() override;
  void finishRefreshing() override;
  void resetViews();

  const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }

 private:
  std::shared_ptr<ui::ImageView> imageView_;
};

}  // namespace mirevo
