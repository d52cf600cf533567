#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mirevo {

// The menu's bottom bar: the selection's total and count, and "去结算",
// whose tap it only forwards.
class TakeButtomView : public ui::View {
 public:
  static constexpr const char* kCheckoutTitle = "去结算";

  static std::shared_ptr<TakeButtomView> initWithFrame(const ui::Rect& frame);
  explicit TakeButtomView(const ui::Rect& frame);

  std::shared_ptr<ui::Label> priceLabel;
  std::shared_ptr<ui::Label> countLabel;
  std::shared_ptr<ui::Button> checkoutButton;
  std::function<void()> finishBlock;

  void btnClick(ui::Button& sender);

 private:
  void build();
};

}  // namespace mirevo
