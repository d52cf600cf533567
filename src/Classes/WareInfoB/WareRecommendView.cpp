/*
 * Builds the product page's recommendation row. It asks the network for a store's goods that are
 * like the product on show, drops that product from the reply, and lays out up to ten tappable
 * cards in a horizontal scroll. searchPopularGoodsGCD builds the request and start sends it
 * through a fresh client. received either hands the list to loadData or handles an empty reply,
 * and productClicked opens a new product page for the tapped card. skuId must be set before a
 * search, and the stored ids serve both the request and the page a tap opens.
 */
#include "Classes/WareInfoB/WareRecommendView.h"

#include <algorithm>
#include <cstdio>

#include "Classes/Address/AddressManager.h"
#include "Classes/WareInfoB/WareBLooks.h"
#include "Classes/WareInfoB/WareInfoBVC.h"
#include "Classes/WareInfoB/WareSectionOwner.h"
#include "Common/JsonWriter.h"
#include "Common/NetworkCommon/QZNetService.h"
#include "Common/ScreenMetrics.h"
#include "Common/UIColorQZCategory.h"
#include "Common/UIViewViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace mirevo {
namespace {

std::string priceText(double price) {
  char text[400];  // room for the largest double in fixed notation
  // snprintf truncates instead of overflowing; for example, 12.5 becomes "¥ 12.50".
  std::snprintf(text, sizeof text, "¥ %0.2f", price);
  return text;
}

}  // namespace

Json recommendRequestBody(const std::string& shopId, const std::string& location, const std::string& skuId,
                          const std::optional<std::string>& storeId) {
  // Every value is sent as text. The page size of twenty leaves room beyond the ten cards shown
  // once the product on show is filtered out.
  Json body{{"key", shopId},          {"userLocation", location},   {"localType", "qq"},
            {"sortType", "sort_redissale_desc"}, {"pagesize", "20"}, {"skuId", skuId}};
  // The key is added only when a store id is known, so an absent store leaves it out rather than
  // sending it empty.
  if (storeId) body["storeId"] = *storeId;
  return body;
}

PopularGoodsList recommendableGoods(const PopularGoodsList& items, const std::optional<std::string>& skuId) {
  PopularGoodsList kept;
  for (const auto& item : items) {
    // Null entries are dropped. An item without a skuId is kept while the shown skuId is present,
    // but it is dropped when both are absent, because two empty optionals compare equal.
    if (item && item->skuId != skuId) kept.push_back(item);
  }
  return kept;
}

std::shared_ptr<WareRecommendView> WareRecommendView::initWithVenderId(const std::optional<std::string>& venderId,
                                                                       const std::optional<std::string>& shopId,
                                                                       const std::optional<std::string>& storeId) {
  const double width = screenWidth();
  // The height keeps the 230:320 design ratio; on a 375-wide screen that is about 269.5.
  auto section = std::make_shared<WareRecommendView>(ui::Rect{0, 0, width, width * 230 / 320});
  section->venderId_ = venderId;
  section->shopId_ = shopId;
  section->storeId_ = storeId;
  return section;
}

WareRecommendView::WareRecommendView(const ui::Rect& frame) : BaseUIView(frame) {
  // The flexible height lets the backdrop follow the section's frame.
  bgImageView_ = std::make_shared<ui::ImageView>(ui::Rect{0, 0, frame.width(), 230 * widthScale()});
  bgImageView_->autoresizingMask = ui::kFlexibleHeight;
  bgImageView_->setBackgroundColor(hexColor("#f9f7f1"));
  addSubview(bgImageView_);
  titleLabel_ = WareBLooks::label({15, 13, 180, 20}, ui::Font::systemFont(15), hexColor("#7f735a"));
  titleLabel_->setText(kTitle);
  addSubview(titleLabel_);
  backgroundScroll_ = std::make_shared<ui::ScrollView>(
      ui::Rect{0, titleLabel_->bottom() + 10, screenWidth(), 180 * widthScale()});
  backgroundScroll_->setBackgroundColor(ui::Color::clearColor());
  addSubview(backgroundScroll_);
}

void WareRecommendView::searchPopularGoodsGCD(const std::optional<std::string>& venderId,
                                              const std::optional<std::string>& shopId,
                                              const std::optional<std::string>& storeId) {
  venderId_ = venderId;
  shopId_ = shopId;
  storeId_ = storeId;
  searchPopularGoodsGCD();
}

void WareRecommendView::searchPopularGoodsGCD() {
  // Without a shop id or the shown product's sku nothing is requested, and the row keeps whatever
  // it showed before.
  if (!shopId_ || !skuId) return;
  Json special = Json::object();
  // venderId travels in the special parameters, not in the request body.
  if (venderId_) special["venderId"] = *venderId_;
  // true: an empty reply to this request takes the section off the page.
  start(kFunctionId,
        recommendRequestBody(*shopId_, AddressManager::sharedAddressManager().getCurrentLocation(), *skuId, storeId_),
        special, true);
}

void WareRecommendView::oldRecommendFunctionId() {
  Json params{{"key", shopId_.value_or("")}};
  if (const std::string location = AddressManager::sharedAddressManager().getCurrentLocation(); !location.empty()) {
    params["userLocation"] = location;
  }
  params["localType"] = "qq";
  params["sortType"] = "sort_redissale_desc";
  params["pagesize"] = "11";
  params["page"] = "1";
  params["storeId"] = storeId_.value_or("");
  start(kOldFunctionId, std::move(params), nullptr, false);
}

void WareRecommendView::start(const char* functionId, Json params, Json specialParams, bool takeOffWhenEmpty) {
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = functionId;
  setup->reqeustMethod = "POST";
  setup->params = std::move(params);
  setup->specialParams = std::move(specialParams);
  // A new client for each request: the one before goes, and its reply with it.
  net_ = std::make_shared<BrisaNetWork>();
  net_->startWithSetup(
      setup,
      [weak = weakSelf<WareRecommendView>(), takeOffWhenEmpty](const sys::Result<Json>& outcome) {
        if (auto self = weak.lock()) self->received(outcome, takeOffWhenEmpty);
      },
      [] {});
}

void WareRecommendView::received(const sys::Result<Json>& outcome, bool takeOffWhenEmpty) {
  // A failed result is passed on as no JSON, so it takes the empty path below just like a reply
  // without items.
  const auto list = QZNetService::getListWith<PopularGoodsModel>(outcome.ok() ? std::optional<Json>(*outcome)
                                                                              : std::nullopt);
  goodsArray_ = list.itemArray.value_or(PopularGoodsList{});
  if (!goodsArray_.empty()) {
    loadData();
    return;
  }
  isEmpty = true;
  // When takeOffWhenEmpty is false, the section stays in place with only its title blanked.
  if (!takeOffWhenEmpty) {
    titleLabel_->setText("");
    return;
  }
  // The owner is looked up first, while the view is still on the screen it is found through. It is
  // told afterwards so that a reload does not place the section again.
  const auto owner = WareSectionOwner::of(*this);
  removeFromSuperview();
  if (owner) owner->sectionDidLeave(*this);
}

void WareRecommendView::loadData() {
  const double s = widthScale();
  // The subview list is copied before removal so the loop does not walk a list it is changing; a
  // second reply therefore replaces the cards instead of stacking them.
  for (const auto& subview : std::vector(backgroundScroll_->subviews())) subview->removeFromSuperview();
  // Filtering happens before the cells are tagged, so each tag indexes the filtered list that
  // productClicked reads.
  goodsArray_ = recommendableGoods(goodsArray_, skuId);
  const size_t shown = std::min(goodsArray_.size(), kMaxShown);
  const double rowHeight = backgroundScroll_->height();
  // For example, seven goods at scale 1 give a content width of 840.
  backgroundScroll_->setContentSize({static_cast<double>(shown) * 120 * s, rowHeight});
  const ui::Color line = hexColor("#e5ded2");
  for (size_t i = 0; i < shown; ++i) {
    const auto& item = *goodsArray_[i];
    auto cell = std::make_shared<ui::View>(ui::Rect{static_cast<double>(i) * 120 * s + 5, 0, 120 * s, rowHeight});
    cell->setBackgroundColor(hexColor("#f9f7f1"));
    // The tag is kCellTag plus the position; productClicked subtracts kCellTag to find the item.
    cell->tag = kCellTag + static_cast<int>(i);

    auto card = std::make_shared<ui::View>(ui::Rect{5, 0, 110 * s, 180 * s});
    card->setBackgroundColor(ui::Color::whiteColor());
    card->layer().borderWidth = 0.5;
    card->layer().borderColor = line;
    cell->addSubview(card);

    auto picture = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 110 * s, 90 * s});
    picture->setBackgroundColor(ui::Color::yellowColor());
    picture->setImageWithURL(item.imageurl.value_or(""), ui::Image::named(kPlaceholder));
    card->addSubview(picture);

    auto separator = std::make_shared<ui::View>(ui::Rect{0, picture->bottom() + 10, picture->width(), 0.5});
    separator->setBackgroundColor(line);
    card->addSubview(separator);

    auto name = WareBLooks::label({4, separator->bottom(), 100 * s, 40},
                                  ui::Font::systemFont(14.12), hexColor("#7f735a"));
    name->setNumberOfLines(2);
    name->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    name->setText(item.warename.value_or(""));
    card->addSubview(name);

    auto price = WareBLooks::label({name->left(), name->bottom(), 80 * s, 14},
                                   ui::Font::systemFont(14), hexColor("#ff5757"));
    price->setText(priceText(item.dredisprice));
    card->addSubview(price);
    // The card is trimmed to end 5 below the price, whatever height it was created with.
    card->setFrame({card->left(), card->top(), card->width(), price->bottom() + 5});

    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    // Each cell gets its own recognizer, and every recognizer calls this view's productClicked.
    tap->addTarget(self<WareRecommendView>(), &WareRecommendView::productClicked);
    cell->addGestureRecognizer(tap);
    backgroundScroll_->addSubview(cell);
  }
}

void WareRecommendView::productClicked(ui::GestureRecognizer& tap) {
  if (!tap.view()) return;
  const int index = tap.view()->tag - kCellTag;
  // A tag from another view, or from a list that has since shrunk, falls outside the range and is
  // ignored.
  if (index < 0 || static_cast<size_t>(index) >= goodsArray_.size()) return;
  const auto& item = *goodsArray_[static_cast<size_t>(index)];
  auto page = std::make_shared<WareInfoBVC>();
  // The new page takes this row's vender, store and shop ids, so the recommended product opens
  // under the same store.
  page->wareId = item.wareid;
  page->venderId = venderId_;
  page->storeId = storeId_;
  page->shopId = shopId_;
  if (auto screen = UIViewViewController::viewController(*this)) {
    if (auto stack = screen->navigationController()) stack->pushViewController(page, true);
  }
  // Only the ids that are present go into the click's next-page parameter.
  Json next = Json::object();
  if (item.wareid) next["wareId"] = *item.wareid;
  if (venderId_) next["venderId"] = *venderId_;
  if (storeId_) next["storeId"] = *storeId_;
  if (shopId_) next["shopId"] = *shopId_;
  ClickArguments click;
  click.pageParam = "商品ID";
  click.eventId = "recommenderClicked";
  click.eventFunc = "productClicked";
  click.nextPageName = "WareInfoBVC";
  click.nextPageParam = JsonWriter::write(next);
  uploadClick(click);
}

}  // namespace mirevo
