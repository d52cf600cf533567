#pragma once

#include <memory>

#include "Classes/Settlement/SettlementAddressModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mirevo {

// The checkout's address block: "收货地址" with the consignee, phone and full
// address, or the prompt "选择收货地址" when there is no usable address. A
// tap anywhere posts "changeAddress".
class SettlementAddressView : public ui::View {
 public:
  static constexpr const char* kChangeAddressNotification = "changeAddress";
  static constexpr const char* kPrompt = "选择收货地址";
  static constexpr double kPromptHeight = 88;

  SettlementAddressView();
  explicit SettlementAddressView(const ui::Rect& frame);

  // Replaces the whole content; none (or an id of 0) shows the prompt.
  void setViewWithModel(const std::shared_ptr<SettlementAddressModel>& model);
  // The content's height, truncated; 0 before the first fill.
  int getViewHeight() const;
  void changeAddress();
  void useCoupon();

  const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<ui::Label>& phoneLabel() const { return phoneLabel_; }
  const std::shared_ptr<ui::Label>& addressLabel() const { return addressLabel_; }

 private:
  void fillAddress(const SettlementAddressModel& model);
  void fillPrompt();

  std::shared_ptr<ui::ImageView> bgView_;
  std::shared_ptr<ui::ImageView> iconImageView_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Label> phoneLabel_;
  std::shared_ptr<ui::Label> addressLabel_;
  bool hasTapRecognizer_ = false;
};

}  // namespace mirevo
