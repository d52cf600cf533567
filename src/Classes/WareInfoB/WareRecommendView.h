#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/App/BaseUIView.h"
#include "Classes/WareInfoB/PopularGoodsModel.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace mirevo {

using PopularGoodsList = std::vector<std::shared_ptr<PopularGoodsModel>>;

// The "searchmrv/getRecommendSkus" body for a store's goods like the one on
// show.
Json recommendRequestBody(const std::string& shopId, const std::string& location, const std::string& skuId,
                          const std::optional<std::string>& storeId);
// The items a row may show: every one but the product on show, in reply order.
PopularGoodsList recommendableGoods(const PopularGoodsList& items, const std::optional<std::string>& skuId);

// The product page's last section "也许您还喜欢:": a horizontal row of at
// most ten other goods of the store, each opening its own product page.
// Without goods it takes itself off the page.
class WareRecommendView : public BaseUIView {
 public:
  static constexpr const char* kTitle = "也许您还喜欢:";
  static constexpr const char* kFunctionId = "searchmrv/getRecommendSkus";
  static constexpr const char* kOldFunctionId = "search/searchPopularGoodsInShop4O2O";
  static constexpr const char* kPlaceholder = "youlike";
  static constexpr int kCellTag = 1092323;
  static constexpr size_t kMaxShown = 10;

  static std::shared_ptr<WareRecommendView> initWithVenderId(const std::optional<std::string>& venderId,
                                                             const std::optional<std::string>& shopId,
                                                             const std::optional<std::string>& storeId);
  explicit WareRecommendView(const ui::Rect& frame);

  std::optional<std::string> skuId;
  bool isEmpty = false;

  void searchPopularGoodsGCD(const std::optional<std::string>& venderId, const std::optional<std::string>& shopId,
                             const std::optional<std::string>& storeId);
  void searchPopularGoodsGCD();
  void loadData();
  void productClicked(ui::GestureRecognizer& tap);
  // The older form of the request; nothing sends it.
  void oldRecommendFunctionId();

  const PopularGoodsList& goodsArray() const { return goodsArray_; }
  const std::shared_ptr<ui::ScrollView>& backgroundScroll() const { return backgroundScroll_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

 private:
  void start(const char* functionId, Json params, Json specialParams, bool takeOffWhenEmpty);
  void received(const sys::Result<Json>& outcome, bool takeOffWhenEmpty);

  std::optional<std::string> venderId_;
  std::optional<std::string> shopId_;
  std::optional<std::string> storeId_;
  PopularGoodsList goodsArray_;
  std::shared_ptr<ui::ScrollView> backgroundScroll_;
  std::shared_ptr<BrisaNetWork> net_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::ImageView> bgImageView_;
};

}  // namespace mirevo
