#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Classes/App/BaseViewController.h"
#include "Classes/Store/CategoryVC.h"
#include "Classes/Store/GoodsListViewController.h"
#include "Classes/Store/SearchTextField.h"
#include "Classes/Store/SlidingPanel.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanGestureRecognizer.h"

namespace mirevo {

// The goods of one store, of a goods type or a keyword: the goods grid on a
// layer that slides left to uncover the store's category panel, with the
// category button and, for keyword lists, the in-store search box in the
// navigation bar.
class GoodsListMainViewController : public BaseViewController, public SearchTextFieldDelegate {
 public:
  static constexpr const char* kCategoryImage = "fenlei";

  int32_t searchType = 0;
  std::optional<std::string> searchTitle;
  std::optional<std::string> venderId;
  std::optional<std::string> shopId;
  std::optional<std::string> storeId;
  // The goods type's category as the store gave it (a number stays one);
  // null for none.
  Json catId;

  ~GoodsListMainViewController() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void rightItemClick();
  void closeRight(const sys::Notification* notification);
  void moveViewWithGesture(ui::PanGestureRecognizer& pan);
  void backButtonTouchEvents() override;

  void searchTextFieldBeginEdit() override;
  void searchTextFieldClickedReturn() override;

  bool isPanelOpen() const;
  const std::shared_ptr<GoodsListViewController>& grid() const { return grid_; }
  const std::shared_ptr<CategoryVC>& categoryPanel() const { return category_; }
  const std::shared_ptr<SearchTextField>& searchBox() const { return searchBox_; }
  std::shared_ptr<ui::View> slidingLayer() const { return slide_ ? slide_->layer() : nullptr; }
  bool beginSearch = false;

 private:
  std::shared_ptr<GoodsListMainViewController> self();
  void showCategoryImage();

  std::shared_ptr<ui::Button> barButton_;
  std::shared_ptr<SearchTextField> searchBox_;
  std::shared_ptr<GoodsListViewController> grid_;
  std::shared_ptr<CategoryVC> category_;
  std::unique_ptr<SlidingPanel> slide_;
  sys::ScopedObserver categoryObserver_;
};

}  // namespace mirevo
