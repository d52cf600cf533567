#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Address/AddressErrorView.h"
#include "Classes/App/BaseViewController.h"
#include "Classes/Store/GoodsByKeywordModel.h"
#include "Classes/Store/GoodsListRules.h"
#include "Classes/Store/SortBarView.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "Common/OutNetBgView.h"
#include "platform/sys/DispatchQueue.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mirevo {

// The goods of one store, of a category or matching a keyword, two to a
// row under a sort bar and above a cart bar, paged by scrolling. It lives
// inside the goods list container, which hands it the store and search.
// Searches are built and started on the grid's own serial queue; each is
// numbered, and only the newest one's reply (or failure) is shown.
class GoodsListViewController : public BaseViewController,
                                public ui::CollectionViewDataSource,
                                public ui::CollectionViewDelegate {
 public:
  static constexpr int kSortButtonTag = SortBarView::kSortButtonTag;
  static constexpr int kCartBarTag = 1111;
  static constexpr double kSortBarHeight = SortBarView::kHeight;
  static constexpr double kCartBarHeight = 50;
  static constexpr const char* kEmptyText = "抱歉，没有搜索到相关商品";
  static constexpr const char* kGoHomeTitle = "去首页逛逛";
  static constexpr const char* kGoCartTitle = "去购物车";

  GoodsListViewController();
  ~GoodsListViewController() override;

  // Inputs: set by the container.
  int32_t searchType = 0;
  std::optional<std::string> searchTitle;
  // A text, or the number the store's goods type gave; null for none.
  Json catId;
  // Sent as "key" of a category search and "filtType" of a keyword search;
  // the product page's shop.
  std::optional<std::string> venderId;
  // The store: "storeId" of the searches and the cart calls.
  std::optional<std::string> shopId;

  int64_t currentPage = 1;
  int64_t currentTotal = 0;
  std::string currentOrderType = kSortByDistance;
  bool isBlock = false;
  std::vector<std::shared_ptr<GoodsByKeywordModel>> resultArray;
  int64_t oldSelectIndex = 0;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void receiveSearchResult();
  void setViewInfo(const GoodsReply& reply, int64_t page);
  void showErrorView(bool show);
  void goBackHome();
  void clickedSortButton(ui::Button& sender);
  void shopCategory(const sys::Notification& notification);
  void netWorkChange(const sys::Notification& notification);
  void addGoods2ShopCat(ui::Button& sender);
  void getShopCutInfo();
  void goCartAction();

  int numberOfItemsInSection(ui::CollectionView&, int) override;
  std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view,
                                                                 ui::IndexPath indexPath) override;
  void didSelectItemAtIndexPath(ui::CollectionView& view, ui::IndexPath indexPath) override;
  void scrollViewDidScroll(ui::ScrollView& view) override;

  const std::shared_ptr<ui::CollectionView>& collectionView() const { return collection_; }
  const std::shared_ptr<SortBarView>& sortBar() const { return sortBar_; }
  const std::shared_ptr<ui::View>& cartBar() const { return cartBar_; }
  const std::shared_ptr<ui::Label>& totalPriceLabel() const { return totalPriceLabel_; }
  const std::shared_ptr<ui::Label>& itemCountLabel() const { return itemCountLabel_; }
  const std::shared_ptr<AddressErrorView>& errorView() const { return errorView_; }
  const std::shared_ptr<OutNetBgView>& outNetView() const { return outNetView_; }
  const SortBarState& sortState() const { return sort_; }

 private:
  void buildSortBar(double top);
  void buildCollection(double top);
  void buildCartBar();
  void searchEnded(int64_t generation, int64_t page, bool category, const std::optional<Json>& reply);
  // On appearance and network return: asks for the page of the last search
  // again when it failed, or searches when nothing is shown; false when the
  // list stands.
  bool searchAgainIfNeeded();
  void showAdd2ShopCutView();
  void setShopCutInfo();
  // Whether an add of the product runs, from this grid or another screen;
  // its button is disabled meanwhile.
  static bool addRuns(const GoodsByKeywordModel& record);
  void showAddsRunning();
  std::shared_ptr<GoodsListViewController> self();

  std::shared_ptr<BrisaNetWork> network_;
  std::shared_ptr<sys::DispatchQueue> searchQueue_ = sys::DispatchQueue::serial("GoodsListViewController.search");
  SortBarState sort_;
  std::shared_ptr<SortBarView> sortBar_;
  std::shared_ptr<ui::CollectionView> collection_;
  std::shared_ptr<ui::View> cartBar_;
  std::shared_ptr<ui::Label> totalPriceLabel_;
  std::shared_ptr<ui::Label> itemCountLabel_;
  std::shared_ptr<AddressErrorView> errorView_;
  std::shared_ptr<ui::Button> goHomeButton_;
  std::shared_ptr<OutNetBgView> outNetView_;
  sys::ScopedObserver categoryObserver_;
  sys::ScopedObserver netObserver_;
  sys::ScopedObserver addsObserver_;
  int64_t searchGeneration_ = 0;
  // The newest search has not ended yet.
  bool searching_ = false;
  // The newest search's reply was a failure or a refusal: the list shown
  // may belong to another sort or category than the bar's, or lack the
  // page that failed.
  bool lastSearchFailed_ = false;
  int64_t cartGeneration_ = 0;
};

}  // namespace mirevo
