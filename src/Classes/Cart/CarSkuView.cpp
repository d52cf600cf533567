/*
 * Builds and fills two cart row views. `cartLineLook` turns a line model into display texts.
 * `CarSkuView` builds its parts once in `build`, refreshes them in `setSkuModel`, and forwards
 * checkbox and stepper taps to its delegate before logging a click. `CarPackDescribeView` shows
 * fixed placeholder texts and counts locally in its own stepper.
 */
#include "Classes/Cart/CarSkuView.h"

#include "Classes/Cart/CartRules.h"
#include "Classes/Store/StoreClick.h"
#include "Common/CommonUtilityTable.h"
#include "Common/ScreenMetrics.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace mirevo {
namespace {


}  // namespace

// When `mainSku` is absent, the name is empty, the price is computed from an empty text and the
// line counts as out of stock.
CartLineLook cartLineLook(const ShopCarSkuModel& line) {
  CartLineLook look;
  const auto& sku = line.mainSku;
  look.name = sku && sku->name ? *sku->name : "";
  // A discount is passed only when the line has a promotion.
  look.price = unitPriceText(sku ? sku->price : "", line.promotion ? line.promotion->discount : std::nullopt);
  // A missing `num` shows as an empty count.
  look.count = line.num.value_or("");
  look.checkImage = line.isChecked() ? "choose.png" : "unchoose.png";
  look.inStock = sku && boolOfValue(sku->stockState);
  return look;
}

CarSkuView::CarSkuView(const ui::Rect& frame) : BaseUIView(frame) {}

std::shared_ptr<CarSkuView> CarSkuView::make(const ui::Rect& frame) {
  auto line = std::make_shared<CarSkuView>(frame);
  line->build();
  return line;
}

// The current height is used only to centre parts vertically. For example, with h 90 and w 1, the
// check mark sits at y 32.5.
void CarSkuView::build() {
  const double w = widthScale();
  const double h = height();
  selectIV_ = std::make_shared<ui::ImageView>(ui::Image::named("choose"));
  selectIV_->setFrame({10, (h - 25 * w) / 2, 25 * w, 25 * w});
  selectIV_->userInteractionEnabled = true;
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(self<CarSkuView>(), &CarSkuView::selectedSKU);
  selectIV_->addGestureRecognizer(tap);
  iconIV_ = std::make_shared<ui::ImageView>(ui::Rect{selectIV_->right() + 10, (h - 60 * w) / 2, 60 * w, 60 * w});
  iconIV_->layer().borderWidth = 1;
  iconIV_->layer().borderColor = hexColor("#e5ded2");
  iconIV_->layer().cornerRadius = 2;
  productName_ = std::make_shared<ui::Label>(ui::Rect{iconIV_->right() + 10, iconIV_->top(), 120 * w, 34 * w});
  productName_->setFont(ui::Font::systemFont(14));
  productName_->setNumberOfLines(2);
  productStatus = std::make_shared<ui::Label>(ui::Rect{productName_->left(), productName_->bottom() + 4, 100 * w, 12 * w});
  productStatus->setFont(ui::Font::systemFont(12));
  productStatus->setText(kInStock);
  productStatus->setTextColor(hexColor("#509625"));
  priceLabel_ = std::make_shared<ui::Label>(ui::Rect{productName_->left(), productStatus->bottom() + 4, 100 * w, 13 * w});
  priceLabel_->setFont(ui::Font::systemFont(13));
  priceLabel_->setTextColor(hexColor("#f43d40"));
  // The stepper is placed 103 scaled points in from the right edge and centred vertically.
  skuNumView_ = AddDeleteView::make({width() - 103 * w, (h - 50 * w) / 2, 100 * w, 50 * w});
  // Stepper taps come back to this row, which relays them to its own delegate.
  skuNumView_->delegate = std::static_pointer_cast<AddDeleteViewDelete>(self<CarSkuView>());
  line_ = std::make_shared<ui::View>();
  line_->setBackgroundColor(hexColor("#efefef"));
  for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
           selectIV_, iconIV_, productName_, productStatus, priceLabel_, skuNumView_, line_}) {
    // Every part but the separator gets a clear background; the separator keeps the grey set
    // above.
    part->setBackgroundColor(part == line_ ? part->backgroundColor() : std::optional(ui::Color::clearColor()));
    addSubview(part);
  }
}

// The second argument is ignored. The separator frame is recomputed on each fill from the current
// width.
void CarSkuView::setSkuModel(const ShopCarSkuModel& line, bool) {
  const double w = widthScale();
  selectIV_->setHidden(false);
  skuNumView_->setHidden(false);
  line_->setFrame({10, 89.5 * w, width() - 20, 0.5});
  const CartLineLook look = cartLineLook(line);
  // Without a main SKU the URL is empty and the placeholder shows.
  iconIV_->setImageWithURL(line.mainSku ? textOfValue(line.mainSku->imgUrl) : "",
                           ui::Image::named("order_placeholder.png"));
  productName_->setText(look.name);
  priceLabel_->setText(look.price);
  skuNumView_->setTitle(look.count);
  selectIV_->setImage(ui::Image::named(look.checkImage));
  // Stock decides both the status text and whether the name and status turn grey.
  productStatus->setText(look.inStock ? kInStock : kOutOfStock);
  productStatus->setTextColor(hexColor(look.inStock ? "#509625" : "#c1c1c1"));
  productName_->setTextColor(hexColor(look.inStock ? "#444444" : "#c1c1c1"));
}

// Logs a click under the given event name with every other field empty.
void CarSkuView::recordTap(const char* event) {
  auto click = storeClick(event, "", std::string(), std::string(), std::string());
  click.eventParam = "";
  click.searchResult = "";
  uploadClick(click);
}

void CarSkuView::selectedSKU() {
  // The delegate hears first; the click is logged even when no delegate remains.
  if (auto listener = delegate.lock()) listener->selectCurrentProduct();
  recordTap("selectedSKU");
}

void CarSkuView::clickedAddButton() {
  if (auto listener = delegate.lock()) listener->addCurrentProduct();
  recordTap("clickedAddButton");
}

void CarSkuView::clickedDeleteButton() {
  if (auto listener = delegate.lock()) listener->deleteCurrentProduct();
  recordTap("clickedDeleteButton");
}

CarPackDescribeView::CarPackDescribeView(const ui::Rect& frame) : BaseUIView(frame) {}

std::shared_ptr<CarPackDescribeView> CarPackDescribeView::make(const ui::Rect& frame) {
  auto header = std::make_shared<CarPackDescribeView>(frame);
  header->build();
  return header;
}

// Shows fixed placeholder texts only; no model fills this header.
void CarPackDescribeView::build() {
  const double w = widthScale();
  selectIV_ = std::make_shared<ui::ImageView>(ui::Image::named("com_kit_checkbox_allcheck.png"));
  selectIV_->setFrame({3, 29 * w, 32 * w, 32 * w});
  productName_ = std::make_shared<ui::Label>(ui::Rect{selectIV_->right() + 5, 16 * w, 181 * w, 34 * w});
  productName_->setFont(ui::Font::systemFont(13));
  productName_->setTextColor(hexColor("#444444"));
  productName_->setNumberOfLines(2);
  productName_->setText("[套装]回家吃饭晚餐组合价格实惠为了折行会有截字");
  numLabel_ = std::make_shared<ui::Label>(ui::Rect{productName_->left(), 59 * w, 70 * w, 13 * w});
  numLabel_->setFont(ui::Font::systemFont(13));
  numLabel_->setTextColor(hexColor("#a1a1a1"));
  numLabel_->setText("包含商品: 2");
  // The x position is not scaled while the width is.
  packNumView_ = AddDeleteView::make({width() - 87, 16 * w, 82 * w, 24 * w});
  packNumView_->setTitle("0");
  packNumView_->delegate = std::static_pointer_cast<AddDeleteViewDelete>(self<CarPackDescribeView>());
  auto line = std::make_shared<ui::View>(ui::Rect{10, 89.5 * w, width() - 20, 0.5});
  line->setBackgroundColor(hexColor("#efefef"));
  for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{selectIV_, productName_, numLabel_,
                                                                           packNumView_, line}) {
    addSubview(part);
  }
}

void CarPackDescribeView::clickedAddButton() {
  // Parses the stepper's current text and adds 1, so "3" becomes "4".
  packNumView_->setTitle(std::to_string(static_cast<int>(integerOfValue(Json(packNumView_->title())) + 1)));
}

void CarPackDescribeView::clickedDeleteButton() {
  const long long count = integerOfValue(Json(packNumView_->title()));
  // Counts below 2 go to 0, so "1" and "0" both become "0", and "5" becomes "4".
  packNumView_->setTitle(std::to_string(count < 2 ? 0 : static_cast<int>(count - 1)));
}

}  // namespace mirevo
