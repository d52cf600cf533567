#pragma once

#include <memory>
#include <string>

#include "Classes/Order/OrderInfoModel.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/AttributedLabel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mirevo {

// The detail's information block, 90 points high: order number, time and
// the customer-service phone, whose tap offers a call to the number's
// dialable characters (no offer when it has none).
class OrderDetailInfoView : public ui::View, public ui::AlertViewDelegate {
 public:
  static constexpr double kHeight = 90;

  explicit OrderDetailInfoView(const ui::Rect& frame = {});

  void setViewWithModel(const OrderInfoModel& model);
  // Shows the call offer for what would be dialled.
  void openMobile();
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

  const std::shared_ptr<ui::Label>& orderIdLabel() const { return orderIdLabel_; }
  const std::shared_ptr<ui::Label>& orderTimeLabel() const { return orderTimeLabel_; }
  const std::shared_ptr<ui::AttributedLabel>& mobileLabel() const { return mobileLabel_; }
  std::shared_ptr<ui::ImageView> bottomLineView;

 private:
  std::shared_ptr<ui::Label> orderIdLabel_;
  std::shared_ptr<ui::Label> orderTimeLabel_;
  std::shared_ptr<ui::AttributedLabel> mobileLabel_;
  // What a confirmed offer dials.
  std::string dialled_;
};

}  // namespace mirevo
