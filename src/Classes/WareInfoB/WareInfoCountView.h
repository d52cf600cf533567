#pragma once

#include <cstdint>
#include <memory>

#include "Classes/App/BaseUIView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace mirevo {

class ShopCarDataManager;

// Told by the count bar to put one piece in (1) or take one out (0).
class WareInfoCountDelegate {
 public:
  virtual ~WareInfoCountDelegate() = default;
  virtual void updateCartNumAndPrice(int64_t change) = 0;
};

// The product header's add button "加入购物车", and the keeper of how many
// pieces of the product the cart client holds. The minus button, the
// count label and the plus button are never built.
class WareInfoCountView : public BaseUIView {
 public:
  static constexpr const char* kTitle = "加入购物车";
  static constexpr const char* kClickEvent = "changeShopCartCount";

  static std::shared_ptr<WareInfoCountView> initWithFrame(const ui::Rect& frame);
  explicit WareInfoCountView(const ui::Rect& frame);

  std::weak_ptr<WareInfoCountDelegate> delegate;
  const std::shared_ptr<ui::Button>& goCarBtn() const { return goCarBtn_; }
  int32_t wareCount() const { return wareCount_; }

  // The add button's action: the delegate gets 1, then the tap is recorded
  // whatever became of it.
  void changeCount();
  void setWareCount(int32_t count);
  // 0 lowers the cart client's count by one, 1 raises it; others change nothing.
  void updateConutLabel(int32_t change);
  void updateSubView();

 private:
  std::shared_ptr<ui::Button> goCarBtn_;
  int32_t wareCount_ = 0;
  std::shared_ptr<ShopCarDataManager> cartManager_;
  std::shared_ptr<ui::Button> jianBut_;
  std::shared_ptr<ui::Label> countLabel_;
  std::shared_ptr<ui::Button> addBut_;
};

}  // namespace mirevo
