/*
 * Declares the default bottom refresh view, which follows its control's states through
 * RefreshViewDelegate. Disengaging and finishing both go back through resetViews, so the view has
 * a single idle look. The three texts are the idle prompt, the prompt shown when a release would
 * load, and the loading text.
 */
#pragma once

#include <memory>

#include "Common/RefreshViewDelegate.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"

namespace mirevo {

// The default bottom refresh view: a prompt across the top while idle; a
// spinner and "正在加载..." while loading.
class RefreshBottomView : public ui::View, public RefreshViewDelegate {
 public:
  static constexpr const char* kPull = "上拉加载更多";
  static constexpr const char* kRelease = "松开即可加载";
  static constexpr const char* kLoading = "正在加载...";

  explicit RefreshBottomView(const ui::Rect& frame);

  void resetLayoutSubViews() override;
  void canEngageRefresh() override;
  void didDisengageRefresh() override { resetViews(); }
  void startRefreshing() override;
  void finishRefreshing() override { resetViews(); }
  void resetViews();

  // The getters share the parts with the caller, and the view keeps its own references to them.
  const std::shared_ptr<ui::ActivityIndicatorView>& activityView() const { return activityView_; }
  const std::shared_ptr<ui::Label>& loadingLabel() const { return loadingLabel_; }
  const std::shared_ptr<ui::Label>& promptLabel() const { return promptLabel_; }

 private:
  void place();
  std::shared_ptr<ui::ActivityIndicatorView> activityView_;
  std::shared_ptr<ui::Label> loadingLabel_;
  std::shared_ptr<ui::Label> promptLabel_;
};

}  // namespace mirevo
