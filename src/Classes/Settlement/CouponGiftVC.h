#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Classes/Settlement/GiftGridView.h"
#include "Classes/Settlement/GiftModel.h"
#include "Classes/Settlement/OrderSubViewController.h"
#include "Common/NetworkCommon/NetworkController.h"
#include "Common/QZPriceLabel.h"
#include "platform/sys/Settings.h"

namespace mirevo {

// The card key of the sample card that `didFinishResponseForTest` shows;
// empty unless a test gives one.
extern const sys::Setting kGiftCardTestKey;

// The page "选择Korvo卡": one tile per gift card of the order, each tap
// applying or withdrawing that card on the server, and the total the cards
// take off in a bar at the foot. Every accepted reply rebuilds all tiles.
class CouponGiftVC : public OrderSubViewController, public NetworkControllerDelegate {
 public:
  static constexpr const char* kTitle = "选择Korvo卡";
  static constexpr double kTileHeight = 80;
  static constexpr double kBarHeight = 52;

  ~CouponGiftVC() override;

  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;

  void fetchGifts();
  void didTapAtItemView(QZContentItem& item) override;
  void checkSelectCouponOrGiftWithItemView(QZContentItem& item);
  void refreshByDic(const Json& result);
  void commitAction();
  void alert(const std::string& text);
  // Shows one fixed sample card in the list (not in the tiles).
  void didFinishResponseForTest();

  std::shared_ptr<ui::View> separatorViewOfSection(int64_t index) override;

  const std::vector<std::shared_ptr<GiftModel>>& giftItems() const { return giftItems_; }
  std::vector<std::shared_ptr<GiftGridView>> tiles() const;
  const std::shared_ptr<QZPriceLabel>& totalDiscountLabel() const { return lblTotalDiscount_; }

 private:
  void buildBar();
  // Starts, cancels whatever of the page still runs, and starts again, so
  // at most one request of the page is under way.
  void send(const std::shared_ptr<RequestSetupModel>& setup);
  void handleReply(const std::optional<Json>& components);

  std::vector<std::shared_ptr<GiftModel>> giftItems_;
  std::shared_ptr<QZPriceLabel> lblTotalDiscount_;
  std::shared_ptr<NetworkController> network_;
};

}  // namespace mirevo
