#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace mirevo {

// The detail's cancel bar: the button "取消订单", which runs the action its
// screen gives; nothing without one.
class OrderCancelView : public ui::View {
 public:
  explicit OrderCancelView(const ui::Rect& frame = {});

  // The bar's height on a screen of that width.
  static double heightForWidth(double width) { return width * 40 / 320; }

  std::function<void()> cancelActionBlock;
  void cancelAction();

  const std::shared_ptr<ui::Button>& cancelButton() const { return _cancelBtn; }

 private:
  std::shared_ptr<ui::Button> _cancelBtn;
};

}  // namespace mirevo
