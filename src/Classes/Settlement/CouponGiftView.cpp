/*
 * Shows a summary row on the assets page for either the applied coupon (type 0) or the applied
 * gift cards. initWithFrame sets the type, builds the views and controller, then requests the
 * matching list. An accepted reply is turned into an AppliedAssets, chosen by the request's
 * function id, and show writes the count and either "未使用" or the description with the amount.
 * Tapping the header pushes a fresh coupon or gift-card chooser.
 */
#include "Classes/Settlement/CouponGiftView.h"

#include "Classes/Settlement/CouponGiftVC.h"
#include "Classes/Settlement/CouponsModel.h"
#include "Classes/Settlement/GiftModel.h"
#include "Classes/Settlement/NewCouponVC.h"
#include "Classes/Settlement/OrderConfirmLooks.h"
#include "Classes/Settlement/OrderConfirmRequests.h"
#include "Classes/Settlement/SettlementLooks.h"
#include "Common/CommonUtilityTable.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

namespace mirevo {

namespace {

constexpr const char* kGiftCardList = "order/getGiftCardList";
constexpr const char* kCouponList = "order/getCouponList";

}  // namespace

// Counts every entry of the array, while only the selected cards add to the discount. For example,
// three cards with two selected, worth 10 and 5.5, give canUseNum 3, "已使用2张Kiro卡，抵用" and 15.5.
AppliedAssets AppliedAssets::fromGiftCards(const Json& result) {
  AppliedAssets assets;
  const Json& cards = valueForKey(result, "giftCards");
  if (!cards.is_array()) return assets;
  int applied = 0;
  for (const auto& entry : cards) {
    ++assets.canUseNum;
    const auto card = QZModel::modelWithDic<GiftModel>(entry);
    if (!card->selected) continue;
    ++applied;
    assets.discount += card->discountCurUsed;
  }
  // With nothing applied the description stays empty, and show then displays "未使用".
  if (applied > 0) assets.description = "已使用" + std::to_string(applied) + "张Kiro卡，抵用";
  return assets;
}

AppliedAssets AppliedAssets::fromCoupons(const Json& result) {
  AppliedAssets assets;
  const Json& coupons = valueForKey(result, "couponList");
  if (!coupons.is_array()) return assets;
  // The count is the list length, whatever the entries hold.
  assets.canUseNum = static_cast<int64_t>(coupons.size());
  for (const auto& entry : coupons) {
    const auto coupon = QZModel::modelWithDic<CouponsModel>(entry);
    // Only the first selected coupon is reported; any later selected ones are ignored.
    if (!coupon->selected) continue;
    assets.description = "已使用1张" + coupon->kindName() + "，抵用";
    assets.discount = coupon->discount;
    break;
  }
  return assets;
}

std::shared_ptr<CouponGiftView> CouponGiftView::initWithFrame(const ui::Rect& frame, int type) {
  // Uses new because the inherited constructor is private, which make_shared could not reach.
  auto view = std::shared_ptr<CouponGiftView>(new CouponGiftView(frame));
  // The type is set before build, which picks the title and icon by it, and build makes network_
  // before fetchData, which sends nothing without it.
  view->type = type;
  view->build();
  view->fetchData();
  return view;
}

CouponGiftView::~CouponGiftView() {
  // Detaches the row so late replies find no delegate.
  if (network_) network_->delegate.reset();
}

void CouponGiftView::build() {
  setBackgroundColor(ui::Color::whiteColor());
  // Any type other than kCoupons shows the gift-card title and icon.
  const bool cards = type != kCoupons;
  auto header = ui::Button::buttonWithType(ui::ButtonType::Custom);
  header->setFrame({0, 0, OrderConfirmLooks::kWidth, 40});
  header->addAction(
      [weak = weakSelf<CouponGiftView>()](ui::Control&) {
        if (auto row = weak.lock()) row->gotoAcion();
      },
      ui::kControlEventTouchUpInside);
  auto title = SettlementLooks::label({38, 10, 60, 20}, 14, "#333333");
  title->setText(cards ? "Korvo卡" : "优惠券");
  header->addSubview(title);
  lblCanUseNum_ = SettlementLooks::label({219, 10, 80, 20}, 12, "#bcbcbc", ui::TextAlignment::Right);
  header->addSubview(lblCanUseNum_);
  auto arrow = std::make_shared<ui::ImageView>(ui::Rect{289, 8, 22, 22});
  arrow->setImage(ui::Image::named("com_lable_arrow_goto"));
  arrow->contentMode = ui::ContentMode::ScaleAspectFit;
  header->addSubview(arrow);
  addSubview(header);
  auto icon = std::make_shared<ui::ImageView>(ui::Rect{6, 6, 28, 28});
  icon->setImage(ui::Image::named(cards ? "settlement_qzasset_icon_qzcard" : "settlement_qzasset_icon_coupon"));
  addSubview(icon);
  addSubview(OrderConfirmLooks::line({10, 40, 300, 0.5}));
  lblNoUse_ = SettlementLooks::label({9, 47, 58, 26}, 13, "#bcbcbc");
  lblNoUse_->setText("未使用");
  addSubview(lblNoUse_);
  // Covers the same area as lblNoUse_; show makes exactly one of the two visible.
  viewUseInfo_ = std::make_shared<ui::View>(ui::Rect{0, 38, OrderConfirmLooks::kWidth, 30});
  viewUseInfo_->setHidden(true);
  lblDescription_ = SettlementLooks::label({10, 12, 180, 20}, 13, "#666666");
  viewUseInfo_->addSubview(lblDescription_);
  lblTotalDiscount_ = std::make_shared<QZPriceLabel>(ui::Rect{134, 12, 60, 20});
  lblTotalDiscount_->setFont(ui::Font::boldSystemFont(14));
  lblTotalDiscount_->setTextColor(hexColor("#666666"));
  viewUseInfo_->addSubview(lblTotalDiscount_);
  addSubview(viewUseInfo_);
  didFinishResponse = [weak = weakSelf<CouponGiftView>()](NetworkController&, const std::shared_ptr<QZRequestSetup>& setup,
                                                          const std::optional<Json>& components,
                                                          const std::optional<NetworkControllerError>&) {
    if (auto row = weak.lock(); row && setup) row->handleReply(*setup, components);
  };
  network_ = NetworkController::initWithDelegate(std::static_pointer_cast<NetworkControllerDelegate>(self<CouponGiftView>()));
}

void CouponGiftView::fetchData() {
  // Unlike the choosers, these list requests carry the pin in the body.
  auto setup = OrderConfirmRequests::make(type == kGiftCards ? kGiftCardList : kCouponList, Json::object(),
                                          OrderConfirmRequests::PinPlace::Body);
  // Sends nothing when no request could be made or the controller is missing.
  if (!setup || !network_) return;
  setup->waitDailog(true, false);
  network_->startGetDataWithRequestSetup(setup);
}

void CouponGiftView::setCanUseNum(int64_t count) {
  lblCanUseNum_->setText(std::to_string(count) + "可用");
  // One or more shows in red, e.g. "2可用"; zero shows "0可用" in grey.
  lblCanUseNum_->setTextColor(hexColor(count >= 1 ? "#f43d40" : "#bcbcbc"));
}

void CouponGiftView::handleReply(const QZRequestSetup& setup, const std::optional<Json>& components) {
  const auto reply = OrderConfirmRequests::read(components);
  // Any reply that is not accepted leaves the row as it was.
  if (reply.kind != OrderConfirmRequests::Reply::Kind::Accepted) return;
  // The reader is picked from the answered request's function id, not from the row's type.
  show(setup.functionId == kGiftCardList ? AppliedAssets::fromGiftCards(reply.result)
                                         : AppliedAssets::fromCoupons(reply.result));
}

void CouponGiftView::show(const AppliedAssets& assets) {
  setCanUseNum(assets.canUseNum);
  lblNoUse_->setHidden(assets.description.has_value());
  viewUseInfo_->setHidden(!assets.description);
  if (!assets.description) return;
  lblDescription_->setText(*assets.description);
  OrderConfirmLooks::showAmount(*lblTotalDiscount_, OrderConfirmLooks::twoDecimals(assets.discount));
}

void CouponGiftView::gotoAcion() {
  // Without a view controller that sits in a navigation stack, the tap does nothing.
  const auto screen = viewController();
  if (!screen || !screen->navigationController()) return;
  std::shared_ptr<ui::ViewController> chooser;
  if (type != kCoupons) {
    // Each tap pushes a new chooser; none is reused.
    chooser = std::make_shared<CouponGiftVC>();
  } else {
    chooser = std::make_shared<NewCouponVC>();
  }
  screen->navigationController()->pushViewController(chooser, true);
}

}  // namespace mirevo
