#pragma once

#include <memory>

#include "Classes/App/BaseViewController.h"
#include "Classes/Store/AdScrollView.h"
#include "platform/ui/Button.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"

namespace mirevo {

// A simpler home beside the running one: three buttons that open the
// product page of a sample product, the store picker and the restaurant
// finder. Its banner fields are kept for the banner it was meant to show.
class HomeViewController : public BaseViewController {
 public:
  static constexpr const char* kTitle = "Mirevo";
  static constexpr const char* kWareInfoTitle = "详情页";
  static constexpr const char* kStoreListTitle = "门店列";
  static constexpr const char* kStoreHomeTitle = "卖Ovra";
  // A product of the public catalogue to show on the product page.
  static constexpr const char* kSampleWareId = "1236706964";
  static constexpr const char* kSampleVenderId = "70948";
  static constexpr const char* kSampleStoreId = "10002067";
  static constexpr int kSupermarketCategoryTag = 1;

  HomeViewController();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  // Gives the shared navigation bar back, so the screens it opens keep
  // their back button.
  void viewWillDisappear(bool animated) override;

  std::shared_ptr<AdScrollView> bannerScrollView;
  std::weak_ptr<ui::PageControl> pageControl;
  std::shared_ptr<ui::ScrollView> bgScrollView;
  bool isScrollToSecnodImage = false;

  void initBanberView();
  void toWareInfoVC();
  void toStoreList();
  void toStoreHome();
  // Tag 1 opens the supermarket store home, any other the address list.
  void categoryButtonEvents(ui::Button& button);
  void loginButtonEvents(ui::Button& button) { (void)button; }

 private:
  void push(const std::shared_ptr<ui::ViewController>& screen);
};

}  // namespace mirevo
