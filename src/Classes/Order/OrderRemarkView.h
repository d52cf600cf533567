#pragma once

#include <memory>

#include "Classes/Order/OrderInfoModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mirevo {

// The detail's remark block "备注:": the buyer's remark wrapped to fit,
// the title centred beside it; 0 high when there is no remark.
class OrderRemarkView : public ui::View {
 public:
  static constexpr int kTitleTag = 1000;

  explicit OrderRemarkView(const ui::Rect& frame = {});

  void setViewWithModel(const OrderInfoModel& model);
  // The block's height, fraction kept.
  double getViewHeight() const { return height(); }
  void layoutSubviews() override;

  const std::shared_ptr<ui::Label>& remarkLabel() const { return _orderRemarkLabel; }

 private:
  std::shared_ptr<ui::Label> _orderRemarkLabel;
  std::shared_ptr<ui::ImageView> bottomLine_;
};

}  // namespace mirevo
