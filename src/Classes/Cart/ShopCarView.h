#pragma once

#include <memory>

#include "platform/sys/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mirevo {

class ShopCarViewDelegate {
 public:
  virtual ~ShopCarViewDelegate() = default;
  virtual void clickedShopCar() {}
};

// A floating cart button: the cart picture with the count its owner hands
// over written across its middle. A tap goes to the owner.
class ShopCarView : public ui::View {
 public:
  static constexpr const char* kPicture = "com_floating_layer_cart.png";

  static std::shared_ptr<ShopCarView> initWithFrame(const ui::Rect& frame);
  explicit ShopCarView(const ui::Rect& frame);

  std::weak_ptr<ShopCarViewDelegate> delegate;

  // Shows the "%@" text of the value as it is.
  void setShopCarProductNum(const Json& number);
  void shopCarClicked();

  const std::shared_ptr<ui::Label>& productNum() const { return productNum_; }
  const std::shared_ptr<ui::Button>& button() const { return button_; }

 private:
  std::shared_ptr<ui::Label> productNum_;
  std::shared_ptr<ui::Button> button_;
};

}  // namespace mirevo
