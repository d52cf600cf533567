#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/App/BaseViewController.h"
#include "Classes/Store/SearchTextField.h"
#include "Classes/Store/StoreHomeOpeners.h"
#include "Classes/Store/StoreInfoModel.h"
#include "Common/ScrLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"

namespace mirevo {

// The fresh-food home of the current store: its name as the title, a
// banner carousel over a two-column grid of its goods types, and an
// in-store search in the navigation bar. A tile or a search opens the goods
// list; a banner opens its promotion page.
class FreshViewController : public BaseViewController,
                            public SearchTextFieldDelegate,
                            public ScrLoopDelegate,
                            public ui::CollectionViewDataSource,
                            public ui::CollectionViewDelegate {
 public:
  static constexpr double kTileHeight = 130;

  // Taken from the current store when the view loads.
  std::optional<std::string> storeId;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // Opens the search box in place of the title, or closes it.
  void showOrHiddenSearchaView();

  void searchTextFieldClickedReturn() override;
  void btnDown(int32_t index, ui::Button& button) override;

  int numberOfItemsInSection(ui::CollectionView&, int) override;
  std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& grid,
                                                                 ui::IndexPath indexPath) override;
  std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElementOfKind(ui::CollectionView& grid,
                                                                               const std::string& kind,
                                                                               ui::IndexPath indexPath) override;
  void didSelectItemAtIndexPath(ui::CollectionView& grid, ui::IndexPath indexPath) override;
  void scrollViewWillBeginDragging(ui::ScrollView&) override;

  const std::shared_ptr<StoreInfoModel>& storeInfo() const { return storeInfoModel_; }
  // Unset until the banner request starts.
  const std::optional<std::vector<Json>>& bannerList() const { return bannerList_; }
  const std::vector<std::shared_ptr<StoreGoodsModel>>& goodsTypes() const { return goodsTypeList_; }
  const std::shared_ptr<ui::CollectionView>& goodsTypeCollectionView() const { return grid_; }
  const std::shared_ptr<SearchTextField>& searchBox() const { return searchTextField_; }
  bool beginSearch() const { return beginSearch_; }

 private:
  std::shared_ptr<FreshViewController> self();
  void loadStoreInfo();
  void loadBanner();
  void loadGoodsTypes();
  void buildGrid();
  void closeSearch(bool animated);
  void showSearchButton();
  std::string storeName() const;
  StoreHomeIds storeIds() const;

  std::shared_ptr<StoreInfoModel> storeInfoModel_;
  std::optional<std::vector<Json>> bannerList_;
  std::vector<std::shared_ptr<StoreGoodsModel>> goodsTypeList_;
  std::shared_ptr<ui::Button> barButton_;
  std::shared_ptr<SearchTextField> searchTextField_;
  std::shared_ptr<ui::CollectionView> grid_;
  bool beginSearch_ = false;
};

}  // namespace mirevo
