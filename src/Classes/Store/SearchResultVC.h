#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Cart/ShopCarView.h"
#include "Classes/Store/GoodsByKeywordModel.h"
#include "Classes/Store/SearchResultRules.h"
#include "Classes/Store/SortBarView.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace mirevo {

// Where the in-store searches go: a full gateway address ending in
// "?functionId=", to which the function id is appended.
extern const sys::Setting kSearchGatewayUrl;

// The goods one search finds: a keyword over all stores, a keyword or a
// category inside one store, or all goods of a store. The opener sets the
// search before the view loads. Searches are numbered: only the newest
// one's reply (or failure) is shown and ends the busy state.
class SearchResultVC : public ui::ViewController,
                       public ui::TableViewDataSource,
                       public ui::TableViewDelegate,
                       public ShopCarViewDelegate {
 public:
  static constexpr double kTitleBarHeight = 64;
  // The floating cart's accessibility name.
  static constexpr const char* kShopCarName = "购物车";

  SearchResultVC();
  ~SearchResultVC() override;

  int32_t searchType = 0;
  std::optional<std::string> searchTitle;
  std::optional<std::string> venderId;
  std::optional<std::string> catId;
  // The store the product page and the cart count receive.
  std::optional<std::string> shopId;

  std::string currentOrderType = kSortByDistance;
  int64_t currentPage = 1;
  int64_t currentTotal = 0;
  // While a search is outstanding: no further page is asked for.
  bool isBlock = false;
  std::vector<std::shared_ptr<GoodsByKeywordModel>> resultArray;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void receiveSearchResult();
  void clickedSortButton(ui::Button& sender);
  void shopCategory(const sys::Notification& notification);
  void getShopCarNumber();
  void storeSiftVC(ui::Button& sender);
  void backAction();
  // The same back and category actions on the platform's navigation bar;
  // the screen draws its own title bar and calls this nowhere.
  void setNavgationBar();
  void clickedShopCar() override;

  int numberOfRowsInSection(ui::TableView&, int) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& view, ui::IndexPath indexPath) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& view, ui::IndexPath indexPath) override;
  void scrollViewWillBeginDragging(ui::ScrollView& view) override;
  void scrollViewDidScroll(ui::ScrollView& view) override;

  const std::shared_ptr<ui::TableView>& tableView() const { return table_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<SortBarView>& sortBar() const { return sortBar_; }
  const std::shared_ptr<ShopCarView>& shopCarView() const { return shopCarView_; }
  const std::shared_ptr<ui::Button>& categoryButton() const { return categoryButton_; }

 private:
  void addNavBarView();
  std::shared_ptr<ui::Button> makeBackButton(const ui::Rect& frame);
  std::shared_ptr<ui::Button> makeCategoryButton(const ui::Rect& frame);
  void addSortView(double top);
  void addTable(double top);
  void addShopCarView();
  GoodsSearch currentSearch() const;
  void sendInStore(const GoodsSearch& search, int64_t generation);
  void sendThroughFacade(const GoodsSearch& search, int64_t generation);
  void searchEnded(int64_t generation, int64_t page, const std::optional<ResultPage>& result);

  std::shared_ptr<BrisaNetWork> network_;
  SortBarState sort_;
  std::shared_ptr<SortBarView> sortBar_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Button> categoryButton_;
  std::shared_ptr<ui::TableView> table_;
  std::shared_ptr<ShopCarView> shopCarView_;
  sys::ScopedObserver categoryObserver_;
  int64_t searchGeneration_ = 0;
  // A further page failed: the next drag may ask for it again.
  bool pagingWaitsForDrag_ = false;
  int64_t cartGeneration_ = 0;
};

}  // namespace mirevo
