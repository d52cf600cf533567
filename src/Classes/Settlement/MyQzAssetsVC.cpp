/*
 * Builds the assets page as a QZContentView with three fixed rows: coupons, gift cards and beans.
 * The page serves those rows from subviews_ as the view's data source and is also the bean row's
 * delegate. When the page leaves the screen it tells its own delegate, and refreshPart lets a
 * chooser page make one row fetch its data again.
 */
#include "Classes/Settlement/MyQzAssetsVC.h"

#include "Classes/App/UIViewControllerBarItem.h"
#include "Classes/Settlement/CouponGiftView.h"
#include "Classes/Settlement/OrderConfirmLooks.h"
#include "Classes/Settlement/QZBeanView.h"
#include "Classes/Settlement/SettlementLooks.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/Screen.h"

namespace mirevo {

MyQzAssetsVC::MyQzAssetsVC() = default;

MyQzAssetsVC::~MyQzAssetsVC() {
  // Clears the content view's link back to this page before the page goes away.
  if (contentView_) contentView_->dataSource.reset();
}

void MyQzAssetsVC::viewDidLoad() {
  view()->setBackgroundColor(hexColor("#f8f8f8"));
  UIViewControllerBarItem::createBackBarItemWithTitle(*this, kTitle);
  setupUI();
}

void MyQzAssetsVC::setupUI() {
  const ui::Rect row{0, 0, OrderConfirmLooks::kWidth, kRowHeight};
  auto coupons = CouponGiftView::initWithFrame(row, CouponGiftView::kCoupons);
  coupons->identifier = "couponView";
  auto cards = CouponGiftView::initWithFrame(row, CouponGiftView::kGiftCards);
  cards->identifier = "giftView";
  auto beans = QZBeanView::initWithFrame(row);
  beans->identifier = "qzBeanView";
  beans->delegate = std::static_pointer_cast<QZContentItemDelegate>(self<MyQzAssetsVC>());
  subviews_ = {coupons, cards, beans};
  contentView_ = std::make_shared<QZContentView>(
      ui::Rect{0, 0, OrderConfirmLooks::kWidth, ui::Screen::main().bounds().height() - 20 - 44});
  contentView_->autoresizingMask = ui::kFlexibleHeight | ui::kFlexibleBottomMargin;
  contentView_->setHeadMargin(0);
  contentView_->setBackgroundColor(ui::Color::clearColor());
  contentView_->dataSource = std::static_pointer_cast<QZContentViewDataSource>(self<MyQzAssetsVC>());
  view()->addSubview(contentView_);
  contentView_->reloadData();
}

void MyQzAssetsVC::viewWillDisappear(bool) {
  // Also when a chooser is pushed over the page.
  if (auto listener = delegate.lock()) listener->assetsChanged();
}

void MyQzAssetsVC::refreshPart(int part) {
  if (!contentView_) return;
  // Picks the row by the identifier set in setupUI: 1 finds "giftView", and 0 or any other number
  // finds "couponView". A row that is not a QZContentItem is left alone.
  const auto row = contentView_->sectionForIdentifier(part == 1 ? "giftView" : "couponView");
  if (auto item = std::dynamic_pointer_cast<QZContentItem>(row)) item->fetchData();
}

int64_t MyQzAssetsVC::numberOfSectionsInConentView(QZContentView&) { return static_cast<int64_t>(subviews_.size()); }

std::shared_ptr<ui::View> MyQzAssetsVC::contentViewSectionAtIndex(QZContentView&, int64_t index) {
  // An index outside subviews_ gives no view instead of reading past the vector.
  if (index < 0 || static_cast<size_t>(index) >= subviews_.size()) return nullptr;
  return subviews_[static_cast<size_t>(index)];
}

std::shared_ptr<ui::View> MyQzAssetsVC::separatorViewOfSection(int64_t) {
  // Each separator is a new 10-point band as wide as the screen, not the 320-point content width.
  auto band = std::make_shared<ui::View>(ui::Rect{0, 0, ui::Screen::main().bounds().width(), 10});
  band->setBackgroundColor(hexColor("#f4f4f4"));
  return band;
}

}  // namespace mirevo
