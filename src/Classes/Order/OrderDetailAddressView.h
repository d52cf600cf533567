#pragma once

#include <memory>

#include "Classes/Order/OrderInfoModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mirevo {

// The detail's delivery address block "收货地址": name, phone and the
// address of at most two lines, on the address frame picture; its height
// follows the measured address.
class OrderDetailAddressView : public ui::View {
 public:
  explicit OrderDetailAddressView(const ui::Rect& frame = {});

  void setViewWithModel(const OrderInfoModel& model);
  // The filled block's height in whole points: 70 plus the address height.
  int getViewHeight() const;

  const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<ui::Label>& phoneLabel() const { return phoneLabel_; }
  const std::shared_ptr<ui::Label>& addressLabel() const { return addressLabel_; }

 private:
  std::shared_ptr<ui::ImageView> bgView_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Label> phoneLabel_;
  std::shared_ptr<ui::Label> addressLabel_;
};

}  // namespace mirevo
