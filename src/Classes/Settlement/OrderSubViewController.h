#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Common/QZContentItem.h"
#include "Common/QZContentView.h"
#include "platform/ui/ViewController.h"

namespace mirevo {

class OrderSubViewController;

// Declared for the pages; none of them reports through it.
class OrderSubViewControllerDelegate {
 public:
  virtual ~OrderSubViewControllerDelegate() = default;
};

// The base of the pages that open over the order confirmation to choose
// assets: a back button and a content view that stacks the page's
// sections with a 10-point gap under each, the first included.
class OrderSubViewController : public ui::ViewController,
                               public QZContentItemDelegate,
                               public QZContentViewDataSource {
 public:
  static constexpr double kHeadMargin = 20;
  static constexpr double kSectionGap = 10;
  static constexpr const char* kBackImage = "back_bt_7.png";

  ~OrderSubViewController() override;

  void viewDidLoad() override;
  // For the pages to fill.
  virtual void setupUI() {}

  int64_t numberOfSectionsInConentView(QZContentView& contentView) override;
  std::shared_ptr<ui::View> contentViewSectionAtIndex(QZContentView& contentView, int64_t index) override;
  std::shared_ptr<ui::View> separatorViewOfSection(int64_t index) override;

  const std::shared_ptr<QZContentView>& contentView() const { return contentView_; }
  std::weak_ptr<OrderSubViewControllerDelegate> delegate;

 protected:
  std::shared_ptr<QZContentView> contentView_;
  std::vector<std::shared_ptr<ui::View>> subviews_;

 private:
  void addBackButton();
};

}  // namespace mirevo
