#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/App/BaseViewController.h"
#include "Classes/Settlement/RemarkAnimationView.h"
#include "Classes/Settlement/SettlementAddressView.h"
#include "Classes/Settlement/SettlementBasis.h"
#include "Classes/Settlement/SettlementCouponView.h"
#include "Classes/Settlement/SettlementInfoModel.h"
#include "Classes/Settlement/SettlementPriceView.h"
#include "Classes/Settlement/SettlementRemarkView.h"
#include "Classes/Settlement/SettlementRules.h"
#include "Classes/Settlement/SettlementWareTableView.h"
#include "Classes/Settlement/ShownAddressSettlement.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "Common/OutNetBgView.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

namespace mirevo {

// The checkout "结算" of the store flow: the current settlement of the
// cart's checked lines as a stack of blocks (address, goods with a remark
// per line, order remark, coupon code, prices) and the submit button, which
// checks the address against the current store and places the order once.
// Settlement requests are numbered: only the newest one's reply is shown.
class SettlementViewController : public BaseViewController {
 public:
  static constexpr const char* kTitle = "结算";
  static constexpr const char* kSubmitTitle = "提交订单";
  static constexpr const char* kAskForCode = "请输入优惠码";

  ~SettlementViewController() override;

  std::shared_ptr<SettlementInfoModel> infoModel;
  // Nobody sets it: the store always comes from the store manager.
  std::string storeId;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void getCurrentSettlement();
  void initSubViews();
  void layoutSubViews();
  // Whether the address lies farther than `limit` metres from the user's point.
  bool checkAddressDistance(double limit, const std::shared_ptr<SettlementAddressModel>& model) const;
  void updateAddress();
  void useCoupon();
  void remarkButtonClicked(const std::string& index);
  void confirmRemark();
  void hideRemarkView();
  void showRemarkAnimation();
  void removeRemarkAnimation();
  void keyboardAction(const sys::Notification& notification);
  void netWorkChange(const sys::Notification& notification);
  void changeAddress() {}
  void removeAllSubViews();

  // --- the order
  // The submit button: the address check, then the range check.
  void submitOrder();
  // Builds and sends the order once the range check passed.
  void submitOrder(std::nullptr_t);
  std::string getProductRemark() const;

  // --- what tests read
  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<SettlementAddressView>& addressView() const { return addressView_; }
  const std::shared_ptr<SettlementWareTableView>& wareView() const { return wareView_; }
  const std::shared_ptr<SettlementRemarkView>& remarkView() const { return remarkView_; }
  const std::shared_ptr<SettlementCouponView>& couponView() const { return couponView_; }
  const std::shared_ptr<SettlementPriceView>& priceView() const { return priceView_; }
  const std::shared_ptr<ui::Button>& submitButton() const { return submitButton_; }
  const std::shared_ptr<RemarkAnimationView>& remarkAnimationView() const { return remarkAnimationView_; }
  const std::shared_ptr<OutNetBgView>& outNetView() const { return outNetView_; }
  const SettlementRules::CouponState& couponState() const { return coupon_; }
  bool isUseCoupon() const { return coupon_.isUseCoupon(); }
  bool isSubmittingOrder() const { return isSubmittingOrder_; }
  bool isOrderPlaced() const { return orderPlaced_; }

 private:
  std::shared_ptr<SettlementViewController> self();
  void settlementReplied(uint64_t number, const sys::Result<Json>& outcome);
  void orderReplied(const sys::Result<Json>& outcome);
  void applyCouponOutcome(const SettlementRules::CouponOutcome& outcome);
  // Sets the blocks' frames one under the other, from the address block's height.
  void stackBlocks();
  // Whether the order waits for the settlement of a changed address (the
  // tap is then answered by that wait).
  bool holdsOrderForAddress();
  // Whether the order may go to the address the block shows; answers the
  // tap with the no-address alert when it may not.
  bool orderAddressShown();
  // Whether the settlement shown is behind the store or the cart: the tap
  // then asks for a new settlement, and no order goes until it shows.
  bool settlesAgainIfBehind();
  void addNotification();
  void removeNotification();
  void initOutNetView();
  template <class Handler>
  sys::ScopedObserver observe(const char* name, Handler handler);

  std::shared_ptr<BrisaNetWork> net_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<SettlementAddressView> addressView_;
  std::shared_ptr<SettlementWareTableView> wareView_;
  std::shared_ptr<SettlementRemarkView> remarkView_;
  std::shared_ptr<SettlementCouponView> couponView_;
  std::shared_ptr<SettlementPriceView> priceView_;
  std::shared_ptr<ui::Button> submitButton_;
  std::shared_ptr<RemarkAnimationView> remarkAnimationView_;
  std::shared_ptr<ui::View> shadowView_;
  std::shared_ptr<OutNetBgView> outNetView_;
  SettlementRules::CouponState coupon_;
  ShownAddressSettlement addressSettlement_;
  // The distance rule hid the settlement's address at the last layout; the
  // next appearance shows it again.
  bool addressHidden_ = false;
  bool isSubmittingOrder_ = false;
  // A placed order ends the checkout for good.
  bool orderPlaced_ = false;
  bool isOutNet_ = false;
  // The line the editor edits, by SKU id: lines may change under it.
  std::optional<SettlementRules::LineKey> lastRemarkLine_;
  double scrollViewOriginHeight_ = 0;
  uint64_t requestNumber_ = 0;
  SettlementBasis basis_;
  std::vector<sys::ScopedObserver> lifetimeObservers_;
  std::vector<sys::ScopedObserver> shownObservers_;
  bool keyboardObserved_ = false;
};

}  // namespace mirevo
