#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Common/NetworkCommon/NetworkController.h"
#include "Common/QZContentItem.h"
#include "Common/QZPriceLabel.h"
#include "platform/ui/Label.h"

namespace mirevo {

// What a coupon or gift-card list reply says is applied: how many entries
// there are, and, when something is applied, its description and amount.
struct AppliedAssets {
  int64_t canUseNum = 0;
  std::optional<std::string> description;
  double discount = 0;

  // The gift cards: every card counts; the applied ones add up.
  static AppliedAssets fromGiftCards(const Json& result);
  // The coupons: read up to the first applied one.
  static AppliedAssets fromCoupons(const Json& result);
};

// A row of the assets page summing up the applied coupon (type 0) or gift
// cards (type 1); its header opens the matching chooser.
class CouponGiftView : public QZContentItem, public NetworkControllerDelegate {
 public:
  static constexpr int kCoupons = 0;
  static constexpr int kGiftCards = 1;

  static std::shared_ptr<CouponGiftView> initWithFrame(const ui::Rect& frame, int type);
  ~CouponGiftView() override;

  void fetchData() override;
  void setCanUseNum(int64_t count);
  void gotoAcion();

  int type = kCoupons;

  const std::shared_ptr<ui::Label>& canUseNumLabel() const { return lblCanUseNum_; }
  const std::shared_ptr<ui::Label>& noUseLabel() const { return lblNoUse_; }
  const std::shared_ptr<ui::View>& useInfoView() const { return viewUseInfo_; }
  const std::shared_ptr<ui::Label>& descriptionLabel() const { return lblDescription_; }
  const std::shared_ptr<QZPriceLabel>& totalDiscountLabel() const { return lblTotalDiscount_; }

 private:
  using QZContentItem::QZContentItem;
  void build();
  void handleReply(const QZRequestSetup& setup, const std::optional<Json>& components);
  void show(const AppliedAssets& assets);

  std::shared_ptr<NetworkController> network_;
  std::shared_ptr<ui::Label> lblCanUseNum_;
  std::shared_ptr<ui::Label> lblNoUse_;
  std::shared_ptr<ui::View> viewUseInfo_;
  std::shared_ptr<ui::Label> lblDescription_;
  std::shared_ptr<QZPriceLabel> lblTotalDiscount_;
};

}  // namespace mirevo
