#pragma once

#include <memory>
#include <string>

#include "Classes/Order/OrderInfoModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mirevo {

// The flower order's "其他信息": the expected delivery time and the order
// remark. The block is 110 high for a one-line remark and grows (or
// shrinks) with the remark's fitted height.
class OrderFlowerOtherInfoView : public ui::View {
 public:
  static constexpr double kHeight = 110;
  static constexpr int kBottomLineTag = 3333;
  // The remark label's height when there is no remark.
  static constexpr double kEmptyRemarkHeight = 20;

  explicit OrderFlowerOtherInfoView(const ui::Rect& frame = {});

  void setViewWithModel(const OrderInfoModel& model);
  const std::string& deliveryTime() const { return deliveryTime_; }
  void setDeliveryTime(const std::string& text);
  const std::string& remark() const { return remark_; }
  // Shows the remark and moves the bottom line and the block's height by
  // the label's growth.
  void setRemark(const std::string& text);

  const std::shared_ptr<ui::Label>& deliveryTimeLabel() const { return deliveryTimeLabel_; }
  const std::shared_ptr<ui::Label>& remarkLabel() const { return remarkLabel_; }

 private:
  std::string deliveryTime_;
  std::string remark_;
  std::shared_ptr<ui::Label> deliveryTimeLabel_;
  std::shared_ptr<ui::Label> remarkLabel_;
};

}  // namespace mirevo
