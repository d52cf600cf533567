#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/App/BaseViewController.h"
#include "Classes/Store/StoreInfoModel.h"
#include "Classes/WareInfoB/ProductDetailDAO.h"
#include "Classes/WareInfoB/ProductModel.h"
#include "Classes/WareInfoB/WareInfoCountView.h"
#include "Classes/WareInfoB/WareSectionOwner.h"
#include "Common/OutNetBgView.h"
#include "Common/QZContentView.h"
#include "platform/sys/NotificationCenter.h"

namespace mirevo {

class ShoppingCartBarView;
class WareBDetailView;
class WareBImageView;
class WareRecommendView;

// The product page "商品详情": one product of one store in three sections
// (pictures, the header with the add button, recommendations) above the
// cart bar. It gathers the detail, the store record, the cart totals and
// the product's quantity in the cart through their managers.
class WareInfoBVC : public BaseViewController,
                    public QZContentViewDataSource,
                    public ProductDetailDAODelegate,
                    public WareInfoCountDelegate,
                    public WareSectionOwner {
 public:
  static constexpr const char* kTitle = "商品详情";
  static constexpr const char* kLoginGoneNotification = "noneLogin";
  static constexpr double kFetchDelay = 0.2;
  static constexpr long long kFlowerStoreType = 6;

  WareInfoBVC();
  ~WareInfoBVC() override;

  // Set by the openers before the push. An id is there when its opener
  // gave one, the empty text included; the page asks for what its ids allow.
  std::optional<std::string> wareId;
  // Replaced by the store record's vender when that arrives.
  std::optional<std::string> venderId;
  std::optional<std::string> storeId;
  // Taken from the store record when still absent then.
  std::optional<std::string> shopId;
  int64_t storetype = 0;
  std::string flowerDes;
  // The quantity of the cart line the page was opened from; the page shows
  // what the cart count request reports instead.
  int32_t skuIdCount = 0;

  std::shared_ptr<ProductModel> wareModel;
  std::shared_ptr<StoreInfoModel> storeModel;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  int64_t numberOfSectionsInConentView(QZContentView& contentView) override;
  std::shared_ptr<ui::View> contentViewSectionAtIndex(QZContentView& contentView, int64_t index) override;
  void didFinishRequestWithFunctionId(const std::string& functionId, const Json& userInfo) override;
  void updateCartNumAndPrice(int64_t change) override;
  void resetSubViewsHeight() override;
  // Choosing another spec option changes nothing here.
  void refreshWithWareId(const std::string&) override {}
  void sectionDidLeave(const ui::View& section) override;

  void fetchWareData();
  void initStoreData();
  void getCartShopSumAndPrice();
  void getCartShopSkuCount();
  void updateRecommandView();
  void updateCountLabel(int32_t change);
  void netWorkChange(const sys::Notification& notification);

  const std::shared_ptr<QZContentView>& contentView() const { return contentView_; }
  const std::shared_ptr<ShoppingCartBarView>& cartBar() const { return cartBar_; }
  const std::shared_ptr<OutNetBgView>& outNetView() const { return outNetView_; }
  const std::shared_ptr<WareBImageView>& imagePager() const { return imageView_; }
  std::shared_ptr<WareBDetailView> header() const;
  const std::shared_ptr<WareRecommendView>& recommendView() const { return recommendView_; }
  const std::vector<std::shared_ptr<ui::View>>& sections() const { return sections_; }

 private:
  void initOutNetView();
  void storeArrived(bool success, const std::optional<std::string>& msg,
                    const std::shared_ptr<StoreInfoModel>& record);
  void showLogin();
  // The header's add takes no tap while an add of this product runs, from
  // the bar or from another screen (the goods list's).
  void showAddRuns();

  std::vector<std::shared_ptr<ui::View>> sections_;
  std::shared_ptr<QZContentView> contentView_;
  std::shared_ptr<ShoppingCartBarView> cartBar_;
  std::shared_ptr<WareBImageView> imageView_;
  std::shared_ptr<WareRecommendView> recommendView_;
  std::shared_ptr<OutNetBgView> outNetView_;
  std::shared_ptr<ProductDetailDAO> dao_;
  std::shared_ptr<ShopCarDataManager> cartManager_;
  sys::ScopedObserver netObserver_;
  sys::ScopedObserver addsObserver_;
};

}  // namespace mirevo
