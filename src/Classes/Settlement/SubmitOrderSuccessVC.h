#pragma once

#include <memory>

#include "Classes/App/BaseViewController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mirevo {

// The page "提交订单" after an order is placed; its back button leaves the
// whole checkout for the root of the stack.
class SubmitOrderSuccessVC : public BaseViewController {
 public:
  static constexpr const char* kTitle = "提交订单";
  static constexpr const char* kText = "您的订单已提交成功!";

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void backButtonTouchEvents() override;

  const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }

 private:
  std::shared_ptr<ui::ImageView> successImgView_;
  std::shared_ptr<ui::Label> contentLabel_;
};

}  // namespace mirevo
