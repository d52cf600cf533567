/*
 * Builds the product header once with fixed starting frames, then restacks it from top to bottom
 * on each setWithModel call. The title's fitted height places the bottom block, the ad words place
 * the price row, and the price row places the count view. The stock state picks both the stock
 * text and the add button's colour. The view ends with its own height set to the bottom block's
 * bottom plus 15, so whoever shows it must reload its section after filling it.
 */
#include "Classes/WareInfoB/WareBDetailView.h"

#include "Classes/WareInfoB/WareBLooks.h"
#include "Classes/WareInfoB/WareBRules.h"
#include "Common/UIColorQZCategory.h"
#include "Common/UIViewQZCategory.h"

namespace mirevo {
namespace {

using Geometry = UIViewQZCategory;

ui::Color red() { return hexColor("#ff5757"); }
ui::Font priceFont() { return ui::Font::named("Helvetica Neue", 19); }

}  // namespace

std::shared_ptr<WareBDetailView> WareBDetailView::initWithFrame(const ui::Rect& frame) {
  return std::make_shared<WareBDetailView>(frame);
}

WareBDetailView::WareBDetailView(const ui::Rect& frame) : QZContentItem(frame) {
  const double w = frame.width();
  clipsToBounds = true;
  setBackgroundColor(ui::Color::whiteColor());

  wareTitle_ = std::make_shared<QZWareTitleLabel>(ui::Rect{10, 13, w - 20, 50});
  wareTitle_->setBackgroundColor(ui::Color::clearColor());
  wareTitle_->setNumberOfLines(0);
  wareTitle_->setShadowColor(ui::Color::whiteColor());
  wareTitle_->setShadowOffset({0, 1});
  wareTitle_->setTextColor(hexColor("#463417"));
  wareTitle_->setFont(ui::Font::systemFont(15));
  addSubview(wareTitle_);

  // Holds everything below the title, so changing one top moves the whole block when the title's
  // height changes.
  bottomView_ = std::make_shared<ui::View>(ui::Rect{0, 100, w, 110});
  bottomView_->clipsToBounds = true;
  addSubview(bottomView_);

  jianLabel_ =
      WareBLooks::label({9, 0, w - 18, 20}, ui::Font::systemFont(12), hexColor("#7f735a"), true);
  jianLabel_->setNumberOfLines(0);
  jianLabel_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
  bottomView_->addSubview(jianLabel_);

  // The tops set here are only starting values; setWithModel recomputes every vertical position.
  qzPriceIcon_ = WareBLooks::label({9, jianLabel_->bottom() + 20, 20, 20}, ui::Font::boldSystemFont(19), red(), true);
  qzPriceIcon_->contentMode = ui::ContentMode::Bottom;
  qzPriceIcon_->setText("￥");
  bottomView_->addSubview(qzPriceIcon_);

  qzPrice_ = WareBLooks::label({qzPriceIcon_->right(), qzPriceIcon_->top(), 120, 20}, priceFont(), red(), true);
  qzPrice_->contentMode = ui::ContentMode::Bottom;
  bottomView_->addSubview(qzPrice_);

  stockInfo_ = WareBLooks::label({w - 60, qzPrice_->top(), 40, 20}, ui::Font::systemFont(17), red());
  stockInfo_->setTextAlignment(ui::TextAlignment::Right);
  bottomView_->addSubview(stockInfo_);

  wareInfoView_ = WareInfoCountView::initWithFrame({w - 135, stockInfo_->bottom(), 115, 35});
  wareInfoView_->setBackgroundColor(ui::Color::clearColor());
  bottomView_->addSubview(wareInfoView_);
}

void WareBDetailView::setWithModel(const ProductModel& model) {
  wareTitle_->setTextWithWareName(model.productName.value_or(""), "");
  // The title grows to fit its text, and its new bottom decides where the bottom block starts, 10
  // points lower.
  Geometry::setHeight(*wareTitle_, WareBLooks::fittingHeight(*wareTitle_));
  Geometry::setTop(*bottomView_, wareTitle_->bottom() + 10);

  if (model.adword && !model.adword->empty()) {
    jianLabel_->setText(*model.adword);
    Geometry::setHeight(*jianLabel_, WareBLooks::fittingHeight(*jianLabel_));
    Geometry::setTop(*qzPriceIcon_, jianLabel_->bottom() + 20);
  } else {
    // Without ad words the label collapses to zero height and the price row sits 10 points below
    // it instead of 20.
    jianLabel_->setText("");
    Geometry::setHeight(*jianLabel_, 0);
    Geometry::setTop(*qzPriceIcon_, jianLabel_->bottom() + 10);
  }
  // The price label starts 2 points above the ￥ sign, the stock text shares the price's top, and
  // the count view sits 20 points below the price.
  Geometry::setTop(*qzPrice_, qzPriceIcon_->top() - 2);
  Geometry::setTop(*stockInfo_, qzPrice_->top());
  Geometry::setTop(*wareInfoView_, qzPrice_->bottom() + 20);

  // Only stockState "33" counts as in stock; it turns the add button red, and any other state
  // turns it grey.
  if (model.isInStock()) {
    stockInfo_->setText(kInStock);
    stockInfo_->setTextColor(hexColor("#7f735a"));
    wareInfoView_->goCarBtn()->setBackgroundColor(ui::Color::rgb255(234, 82, 84));
  } else {
    stockInfo_->setText(kOutOfStock);
    stockInfo_->setTextColor(red());
    wareInfoView_->goCarBtn()->setBackgroundColor(hexColor("#999999"));
  }

  if (const auto price = headerPriceText(model.price)) {
    qzPrice_->setFont(priceFont());
    qzPrice_->setText(*price);
  } else {
    // A missing, empty, non-numeric or too small price (see headerPriceText) shows the no-price
    // text in a smaller bold font.
    qzPrice_->setFont(ui::Font::boldSystemFont(15));
    qzPrice_->setText(kNoPrice);
  }
  // The price label widens to its text's width, measured against a 1000-point bound, so a long
  // price is not cut short.
  Geometry::setWidth(*qzPrice_, qzPrice_->sizeThatFits({1000, qzPrice_->height()}).width);

  // Heights come last because they depend on every top set above; e.g. a count view ending at 120
  // gives a bottom block 121 tall, and with the block at 73 the header becomes 73 + 121 + 15 =
  // 209.
  Geometry::setHeight(*bottomView_, wareInfoView_->bottom() + 1);
  Geometry::setHeight(*this, bottomView_->bottom() + 15);
}

}  // namespace mirevo
