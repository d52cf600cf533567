#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Classes/App/BaseViewController.h"
#include "Classes/Store/SlidingPanel.h"
#include "Classes/Store/StoreInfoModel.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/PanGestureRecognizer.h"

namespace mirevo {

class CategoryVC;
class SearchResultVC;

// A store page: the store's search results over its category panel, which
// the results uncover by sliding left. The opener sets the store and the
// search before the view loads.
class StoreSlideVC : public BaseViewController {
 public:
  static constexpr const char* kToggleClick = "ClickShopRightBtn";

  std::optional<std::string> venderId;
  std::optional<std::string> catId;
  std::optional<std::string> storeId;
  std::optional<std::string> shopId;
  std::optional<std::string> searchTitle;
  int32_t searchType = 0;

  // Keeps the nearby store it was opened for; nothing is read from it.
  static std::shared_ptr<StoreSlideVC> initWithStore(std::shared_ptr<NearStoreModel> store);
  ~StoreSlideVC() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Opens the panel when it is closed, closes it when it is open.
  void rightItemClick();
  // Slides the results back over the panel.
  void closeRight();
  void moveViewWithGesture(ui::PanGestureRecognizer& pan);

  bool isPanelOpen() const;
  const std::shared_ptr<SearchResultVC>& content() const { return content_; }
  const std::shared_ptr<CategoryVC>& categoryPanel() const { return category_; }
  std::shared_ptr<ui::View> mainContentView() const { return slide_ ? slide_->layer() : nullptr; }
  const std::shared_ptr<NearStoreModel>& store() const { return store_; }

 private:
  void hideNavigationBar();

  std::shared_ptr<NearStoreModel> store_;
  std::shared_ptr<SearchResultVC> content_;
  std::shared_ptr<CategoryVC> category_;
  std::unique_ptr<SlidingPanel> slide_;
  sys::ScopedObserver categoryObserver_;
};

}  // namespace mirevo
