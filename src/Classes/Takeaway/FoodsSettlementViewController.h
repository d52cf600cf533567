#pragma once

#include <memory>

#include "Classes/App/BaseViewController.h"
#include "Classes/Settlement/SettlementAddressView.h"
#include "Classes/Settlement/SettlementPriceView.h"
#include "Classes/Settlement/SettlementRemarkView.h"
#include "Classes/Settlement/SettlementWareTableView.h"
#include "Classes/Takeaway/FoodsSettlementWareModel.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

namespace mirevo {

// The account, address and store the test settlement tries the checkout
// services with; empty by default, and with an empty pin it sends nothing.
extern const sys::Setting kTakeawayTestPin;
extern const sys::Setting kTakeawayTestAddressId;
extern const sys::Setting kTakeawayTestStoreId;

// A settlement screen that tries the checkout services with the test
// values above. Nothing in the application opens it.
class FoodsSettlementViewController : public BaseViewController {
 public:
  static constexpr const char* kTitle = "结算";

  std::shared_ptr<ui::ScrollView> scrollView;
  std::shared_ptr<SettlementAddressView> addressView;
  std::shared_ptr<SettlementWareTableView> wareView;
  std::shared_ptr<SettlementRemarkView> remarkView;
  std::shared_ptr<SettlementPriceView> priceView;
  std::shared_ptr<ui::Button> submitButton;
  std::shared_ptr<FoodsSettlementWareModel> wareModel;

  void viewDidLoad() override;
  void initSubViews();
  void layoutSubViews();
  void removeAllSubViews();
  void getCurrentSettlement();
  void submitOrder();

  static Json settlementParams();
  static Json submitParams();

 private:
  void start(const char* functionId, Json params, Json specialParams, std::function<void(const Json&)> onReply);
  std::shared_ptr<BrisaNetWork> net_;
};

}  // namespace mirevo
