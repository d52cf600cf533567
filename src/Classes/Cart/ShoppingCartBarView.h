#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Classes/App/BaseUIView.h"
#include "Classes/WareInfoB/ProductModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace mirevo {

class ShopCarDataManager;

// The strip at the foot of the product page: the cart's item count and
// total, the add and remove of one piece of the product shown, the picture
// flying into the cart after an add, and the way to the cart screen. It
// shows the cart client's totals and asks for no login itself. One add
// runs at a time: a tap meanwhile sends nothing and calls nothing back, and
// `addingChanged` tells the page when an add starts and ends, so that its
// add button can show it.
class ShoppingCartBarView : public BaseUIView {
 public:
  using Block = std::function<void(bool success)>;

  static constexpr const char* kAlertTitle = "提示";
  static constexpr const char* kAlertButton = "确定";
  static constexpr const char* kNoDetail = "没有取得商品详情！";
  static constexpr const char* kOutOfStock = "商品无货！";
  static constexpr const char* kNetworkFault = "网络故障";
  static constexpr const char* kCartButtonImage = "ShopCarLeftCorner.png";
  static constexpr float kFlightOriginX = 80;
  static constexpr float kFlightOriginY = 150;

  static float myHeight() { return 52.0F; }
  static std::shared_ptr<ShoppingCartBarView> init();
  explicit ShoppingCartBarView(const ui::Rect& frame);

  std::shared_ptr<ProductModel> wareModel;
  std::optional<std::string> storeId;
  int64_t storeType = 0;
  Block addCartBlock;
  Block deleteBlock;
  // Told true when an add goes out and false when it has ended, however it
  // ended; may be empty.
  std::function<void(bool adding)> addingChanged;

  void setWareModel(std::shared_ptr<ProductModel> model) { wareModel = std::move(model); }
  void setStoreId(std::optional<std::string> id) { storeId = std::move(id); }
  void setStoreType(int64_t type) { storeType = type; }

  // An empty callback is allowed and does nothing.
  void addToCartAction(Block callback);
  void deleSkuIdFromCartAction(Block callback);
  void updateNumberAndPrice();
  void setCartNumber();
  void setCartProductPrice();
  void goCartAction();
  void alert(const std::string& text);
  void addToCartAnimation();

  bool isAdding() const { return adding_; }
  const std::shared_ptr<ui::Button>& goCarBtn() const { return goCarBtn_; }
  const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }
  const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
  const std::shared_ptr<ui::Label>& cornerLabel() const { return cornerLabel_; }

 private:
  ShopCarDataManager& cart() const;
  void setAdding(bool adding);

  std::shared_ptr<ui::Button> goCarBtn_;
  std::shared_ptr<ui::Label> priceLabel_;
  std::shared_ptr<ui::Label> countLabel_;
  std::shared_ptr<ui::Label> cornerLabel_;
  bool adding_ = false;
};

}  // namespace mirevo
