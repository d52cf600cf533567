/*
 * Builds two goods tiles once in the constructor; after that they are only refilled, hidden or
 * moved. Each tile, picture, name and price carries a tag offset by the tile's place, and refresh
 * finds them again by those tags. setIndexPath decides whether the title shows and how far down
 * the tiles sit. Taps go to the owner.
 */
#include "Classes/Home/MainFourthCell.h"

#include "Classes/Home/HomeRowLooks.h"
#include "Common/ScreenMetrics.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace mirevo {

using namespace home_rows;

MainFourthCell::MainFourthCell(const std::string& reuseIdentifier)
    : TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
  const double w = screenWidth();
  // Three 15-point gaps (left, middle, right) share the width, so at 320 points each tile is (320
  // - 45) / 2 = 137.5 wide.
  const float tileWidth = static_cast<float>(w - 45) * 0.5F;
  // The picture part scales with the width, and 50 points are added for the name and price: 190 at
  // 320 points.
  const double tileHeight = w * 140 / 320 + 50;
  titleLabel_ = rowLabel({16, 10, 120, 12}, 11, kTextColor);
  titleLabel_->setText(kTitle);
  contentView()->addSubview(titleLabel_);
  bgView_ = std::make_shared<ui::View>(ui::Rect{0, 10, w, tileHeight});
  bgView_->setBackgroundColor(ui::Color::clearColor());
  contentView()->addSubview(bgView_);

  for (int i = 0; i < 2; ++i) {
    auto tile = std::make_shared<ui::ImageView>(ui::Rect{15 + i * (tileWidth + 15), 0, tileWidth, tileHeight});
    tile->userInteractionEnabled = true;
    tile->setImage(ui::Image::named("supermarket_frame.png").stretchable(10, 10));
    tile->tag = kTileTag + i;
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    // The handler holds no pointer to the cell. It looks for the cell from the tapped view and
    // does nothing if either is missing.
    tap->addAction([](ui::GestureRecognizer& recognizer) {
      if (!recognizer.view()) return;
      if (auto* cell = ancestorOf<MainFourthCell>(*recognizer.view())) cell->clickedImage(recognizer);
    });
    tile->addGestureRecognizer(tap);
    bgView_->addSubview(tile);

    // Inset by 3 on the top and sides, leaving 50 points below the picture for the rule, name and
    // price.
    const ui::Rect pictureFrame{3, 3, tileWidth - 6.0, tileHeight - 53};
    auto picture = std::make_shared<ui::ImageView>(pictureFrame);
    picture->setBackgroundColor(ui::Color::clearColor());
    picture->clipsToBounds = true;
    picture->layer().cornerRadius = 3;
    picture->tag = kPictureTag + i;
    tile->addSubview(picture);
    auto rule = std::make_shared<ui::View>(
        ui::Rect{pictureFrame.origin.x, pictureFrame.maxY(), pictureFrame.width(), pixel()});
    rule->setBackgroundColor(hexColor(kRuleColor));
    tile->addSubview(rule);
    auto name = rowLabel({10, pictureFrame.maxY() + 10, tileWidth - 20.0, 12}, 12, kTextColor);
    name->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    name->tag = kNameTag + i;
    tile->addSubview(name);
    auto price = rowLabel({10, name->frame().maxY() + 8, tileWidth - 20.0, 12}, 12, "#ff5757");
    price->tag = kPriceTag + i;
    tile->addSubview(price);
  }
}

void MainFourthCell::refreshUIWithArr(const std::vector<Json>& goods) {
  for (int i = 0; i < 2; ++i) {
    if (auto tile = bgView_->viewWithTag(kTileTag + i)) tile->setHidden(true);
  }
  // Entries beyond the second are ignored; with an empty list both tiles stay hidden.
  for (int i = 0; i < 2 && i < static_cast<int>(goods.size()); ++i) {
    const Json& entry = goods[static_cast<size_t>(i)];
    auto tile = bgView_->viewWithTag(kTileTag + i);
    if (!tile) continue;
    tile->setHidden(false);
    if (auto picture = std::dynamic_pointer_cast<ui::ImageView>(tile->viewWithTag(kPictureTag + i))) {
      picture->setImageWithURL(valueText(entry, "imageurl"), ui::Image::named("detailHead.png"));
    }
    if (auto name = std::dynamic_pointer_cast<ui::Label>(tile->viewWithTag(kNameTag + i))) {
      name->setText(goodsName(valueText(entry, "warename")));
    }
    if (auto price = std::dynamic_pointer_cast<ui::Label>(tile->viewWithTag(kPriceTag + i))) {
      price->setText(goodsPrice(entry));
    }
  }
}

// An empty place is ignored, so the row keeps its previous layout.
void MainFourthCell::setIndexPath(const std::optional<ui::IndexPath>& path) {
  if (!path) return;
  indexPath = path;
  layoutSubviews();
}

void MainFourthCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  const double w = screenWidth();
  // Only row 0 shows the title, and its tiles sit 20 points lower to make room for it.
  const bool first = indexPath && indexPath->row == 0;
  titleLabel_->setHidden(!first);
  bgView_->setFrame({0, first ? 30.0 : 10.0, w, w * 220 / 320});
}

void MainFourthCell::clickedImage(ui::GestureRecognizer& recognizer) {
  if (auto owner = delegate.lock(); owner && recognizer.view()) owner->fourthBtnDown(*recognizer.view());
}

// At 320 points, row 0 is 140 + 50 + 30 = 220 high and later rows are 205.
double MainFourthCell::cellHeight(const ui::IndexPath& path) {
  return screenWidth() * 140 / 320 + 50 + (path.row == 0 ? 30 : 15);
}

}  // namespace mirevo
