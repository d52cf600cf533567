/*
 * Shows one goods record in the grid. The constructor builds the frame, picture, in-cart mark,
 * divider, name and price labels and add button once. place() sets their frames from the cell's
 * bounds, and showRecord fills them from a record. The add button's action and enabled state are
 * set by the grid.
 */
#include "Classes/Store/GoodsListViewCell.h"

#include "Classes/Store/GoodsListRules.h"
#include "Common/ScreenMetrics.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/Screen.h"

namespace mirevo {
namespace {


}  // namespace

// The picture part scales with screen width, 150 points per 320, plus 50 for the texts. On a
// 375-point screen: 175.78 + 50 = 225.78.
double GoodsListViewCell::cellHeight() { return screenWidth() * 150 / 320 + 50; }

GoodsListViewCell::GoodsListViewCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {
  frameView_ = std::make_shared<ui::ImageView>(ui::Image::named("supermarket_frame.png").stretchable(10, 10));
  frameView_->setBackgroundColor(ui::Color::clearColor());
  goodsBgView = std::make_shared<ui::ImageView>();
  goodsBgView->clipsToBounds = true;
  goodsBgView->layer().cornerRadius = 3;
  goodsNumBgView = std::make_shared<ui::ImageView>(ui::Image::named("supermarket_choose"));
  goodsNumBgView->setHidden(true);
  line_ = std::make_shared<ui::View>();
  line_->setBackgroundColor(hexColor("#e5ded2"));
  goodsNameLable = std::make_shared<ui::Label>();
  goodsNameLable->setFont(ui::Font::systemFont(12));
  goodsNameLable->setLineBreakMode(ui::LineBreakMode::TruncateTail);
  goodsNameLable->setTextColor(hexColor("#7F735A"));
  priceLable = std::make_shared<ui::Label>();
  priceLable->setFont(ui::Font::systemFont(12));
  priceLable->setTextColor(hexColor("#ff5757"));
  add2CatBtn = std::make_shared<ui::Button>();
  add2CatBtn->setImage(ui::Image::named(kAddImage), ui::kControlStateNormal);
  add2CatBtn->setImage(ui::Image::named("supermarket_o2o_butn_add_red_pressed"), ui::kControlStateHighlighted);
  add2CatBtn->setAlpha(0.5);
  for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
           frameView_, goodsBgView, goodsNumBgView, line_, goodsNameLable, priceLable, add2CatBtn}) {
    contentView()->addSubview(part);
  }
  // The cell may be made with an empty rect, so place() runs again in layoutSubviews once the
  // bounds are known.
  place();
}

void GoodsListViewCell::place() {
  const double w = bounds().width();
  const double h = bounds().height();
  const double side = screenWidth() * 20 / 320;
  frameView_->setFrame(bounds());
  // The picture leaves 3 points at the sides, 2 on top and 53 at the bottom for name and price.
  goodsBgView->setFrame({3, 2, w - 6, h - 53});
  // The in-cart mark is a square of 20/320 of the screen width, 5 points in from the top-right
  // corner.
  goodsNumBgView->setFrame({w - side - 5, 5, side, side});
  const double pictureBottom = goodsBgView->bottom();
  // A one-pixel line: 1 / scale, so 0.5 points on a 2x screen.
  line_->setFrame({3, pictureBottom, w - 6, 1 / ui::Screen::main().scale()});
  goodsNameLable->setFrame({10, pictureBottom + 10, w - 20, 12});
  priceLable->setFrame({10, goodsNameLable->bottom() + 8, w - 20, 12});
  // The 37-point add button sits inside the picture's lower right corner, its bottom 3 points
  // above the picture's bottom.
  add2CatBtn->setFrame({w - 42, pictureBottom - 40, 37, 37});
}

void GoodsListViewCell::layoutSubviews() {
  ui::CollectionViewCell::layoutSubviews();
  place();
}

void GoodsListViewCell::showRecord(const GoodsByKeywordModel& record) {
  goodsNumBgView->setHidden(!record.bIncart);
  goodsBgView->setImageWithURL(record.imageText(), ui::Image::named("detailHead"));
  goodsNameLable->setText(goodsCellName(record.nameText()));
  // The price text already has two decimals, "0.00" when missing.
  priceLable->setText("￥" + record.dredisprice);
}

}  // namespace mirevo
