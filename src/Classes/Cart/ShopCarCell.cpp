/*
 * Builds a cart row whose line view reports its taps to the row, and the row passes each tap to
 * the screen held as its edit delegate. The pack header is created hidden, and showing a line
 * keeps it hidden while showing the line view. Rows are made through make, which sizes the cell
 * and its views from the screen width.
 */
#include "Classes/Cart/ShopCarCell.h"

#include "platform/ui/Screen.h"

namespace mirevo {

ShopCarCell::ShopCarCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

std::shared_ptr<ShopCarCell> ShopCarCell::make() {
  auto cell = std::make_shared<ShopCarCell>();
  const double width = ui::Screen::main().bounds().width();
  cell->setFrame({0, 0, width, cell->height()});
  // The views' height scales with the screen width at 90 per 320: a 375-wide screen gives
  // 105.46875.
  const ui::Rect frame{0, 0, width, 90 * width / 320};
  cell->skuView = CarSkuView::make(frame);
  // The line view reports taps to this cell, which then forwards them in the three methods below.
  cell->skuView->delegate = std::static_pointer_cast<CarSkuViewDelegate>(cell);
  cell->contentView()->addSubview(cell->skuView);
  cell->packView_ = CarPackDescribeView::make(frame);
  cell->packView_->setHidden(true);
  cell->contentView()->addSubview(cell->packView_);
  return cell;
}

void ShopCarCell::shopCarWithSkuModel(const ShopCarSkuModel& line, bool, bool) {
  skuView->setHidden(false);
  packView_->setHidden(true);
  skuView->setSkuModel(line, false);
}

void ShopCarCell::selectCurrentProduct() {
  // The delegate is held weakly; once the screen is gone a tap does nothing.
  if (auto screen = editDelegate.lock()) screen->selectProductWithCell(*this);
}

void ShopCarCell::addCurrentProduct() {
  if (auto screen = editDelegate.lock()) screen->addProductWithCell(*this);
}

void ShopCarCell::deleteCurrentProduct() {
  if (auto screen = editDelegate.lock()) screen->deleteProductWithCell(*this);
}

}  // namespace mirevo
