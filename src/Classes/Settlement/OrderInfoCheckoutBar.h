#pragma once

#include <memory>
#include <string>

#include "Common/QZPriceLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace mirevo {

class OrderInfoCheckoutBarDelegate {
 public:
  virtual ~OrderInfoCheckoutBarDelegate() = default;
  virtual void checkoutOrder() {}
};

// The fixed bar at the foot of the order confirmation: the amount to pay
// and the submit button.
class OrderInfoCheckoutBar : public ui::View {
 public:
  static constexpr double kHeight = 52;
  static constexpr const char* kSubmitTitle = "提交订单";

  static std::shared_ptr<OrderInfoCheckoutBar> initUI();

  void setCheckoutPrice(const std::optional<std::string>& price);
  void checkoutAction();

  std::weak_ptr<OrderInfoCheckoutBarDelegate> delegate;
  const std::shared_ptr<QZPriceLabel>& priceLabel() const { return lblPrice_; }
  const std::shared_ptr<ui::Button>& checkoutButton() const { return btnCheckout_; }

 private:
  using ui::View::View;
  void build();

  std::shared_ptr<QZPriceLabel> lblPrice_;
  std::shared_ptr<ui::Button> btnCheckout_;
};

}  // namespace mirevo
