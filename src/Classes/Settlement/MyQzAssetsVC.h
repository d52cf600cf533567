#pragma once

#include <memory>
#include <vector>

#include "Common/QZContentItem.h"
#include "Common/QZContentView.h"
#include "platform/sys/Json.h"
#include "platform/ui/ViewController.h"

namespace mirevo {

// Told every time the assets page leaves the screen.
class MyQzAssetsDelegate {
 public:
  virtual ~MyQzAssetsDelegate() = default;
  virtual void assetsChanged() = 0;
};

// The page "使用Korvo资产": the coupon row, the gift-card row and the bean
// row. The rows show what the server has applied; the choosers they open
// do the choosing.
class MyQzAssetsVC : public ui::ViewController, public QZContentViewDataSource, public QZContentItemDelegate {
 public:
  static constexpr const char* kTitle = "使用Korvo资产";
  static constexpr double kRowHeight = 80;

  MyQzAssetsVC();
  ~MyQzAssetsVC() override;

  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;
  void setupUI();
  // Reloads the gift-card row (1) or the coupon row (anything else).
  void refreshPart(int part);

  int64_t numberOfSectionsInConentView(QZContentView& contentView) override;
  std::shared_ptr<ui::View> contentViewSectionAtIndex(QZContentView& contentView, int64_t index) override;
  std::shared_ptr<ui::View> separatorViewOfSection(int64_t index) override;

  std::weak_ptr<MyQzAssetsDelegate> delegate;
  // Kept for callers; the page does not fill them.
  std::vector<Json> coupons;
  std::vector<Json> gifts;

  const std::shared_ptr<QZContentView>& contentView() const { return contentView_; }

 private:
  std::shared_ptr<QZContentView> contentView_;
  std::vector<std::shared_ptr<ui::View>> subviews_;
};

}  // namespace mirevo
