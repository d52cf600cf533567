#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/Home/HomeItemView.h"
#include "Classes/Store/AdScrollView.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

namespace mirevo {

// Where the early first screen's three banner pictures live ("1.png" to
// "3.png" below it).
inline const sys::Setting kMainBannerPicturesUrl{"MAIN_BANNER_PICTURES_URL", "https://img.mirevo.com/banner/main/"};

// An early first screen: a banner, three channel tiles and a row of shop
// logos. A plain controller (no statistics records, no back button).
class MainViewController : public ui::ViewController {
 public:
  static constexpr const char* kTitle = "Mirevo";
  static constexpr int kFirstItemTag = 1100;
  static constexpr int kFirstShopTag = 2100;
  static constexpr int kShopCount = 4;
  static constexpr const char* kShopImage = "index_pic_logo_1st.png";

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  // Gives the shared navigation bar back, so the screens it opens keep
  // their back button.
  void viewWillDisappear(bool animated) override;

  std::shared_ptr<ui::ScrollView> bgScrollView;
  std::shared_ptr<AdScrollView> scrollView;
  std::vector<std::shared_ptr<HomeItemView>> itemArray;
  std::vector<std::shared_ptr<ui::Button>> shopArray;
  std::vector<std::shared_ptr<ui::Button>> productArray;

  void initBanberView();
  void initItemsView();
  void setItemsData();
  void initRecommendShop();
  void reloadRecommendShop();
  void itemBtnClick(ui::Button& button);
  void shopBtnClick(ui::Button& button);
  void productBtnClick(ui::Button& button) { (void)button; }

  // The banner's three picture addresses.
  static std::vector<std::string> bannerPictures();
};

}  // namespace mirevo
