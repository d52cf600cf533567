/*
 * Drives the cart strip's labels, buttons and cart requests from the shared cart client. The
 * constructor places the price and count labels on the right and the cart button with its round
 * count badge on the left, then fills them from the cart's totals. init wires the button to
 * goCartAction. Adds and removes go to the cart client with the address's coordinates and storeId.
 * Their replies refresh the labels through updateNumberAndPrice before the owner's stored block is
 * called, and a reply that arrives after the bar is gone is dropped.
 */
#include "Classes/Cart/ShoppingCartBarView.h"

#include "Classes/Address/AddressManager.h"
#include "Classes/Cart/ShopCarDataManager.h"
#include "Classes/Cart/ShoppingCarVC.h"
#include "Classes/Store/StoreClick.h"
#include "Classes/WareInfoB/WareBLooks.h"
#include "Common/CartAnimation.h"
#include "Common/ScreenMetrics.h"
#include "Common/UIColorQZCategory.h"
#include "Common/UIViewViewController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"

namespace mirevo {
namespace {

ui::Font boldHelvetica(double size) { return ui::Font::named("Helvetica-Bold", size); }

std::shared_ptr<ui::Label> centredLabel(const ui::Rect& frame, const ui::Font& font, const ui::Color& color) {
  auto label = WareBLooks::label(frame, font, color);
  label->setTextAlignment(ui::TextAlignment::Center);
  return label;
}

}  // namespace

std::shared_ptr<ShoppingCartBarView> ShoppingCartBarView::init() {
  auto bar = std::make_shared<ShoppingCartBarView>(ui::Rect{0, 0, screenWidth(), myHeight()});
  // The button's target is the shared pointer itself, so it is wired here, once that pointer
  // exists, rather than in the constructor.
  bar->goCarBtn_->addTarget(bar, &ShoppingCartBarView::goCartAction, ui::kControlEventTouchUpInside);
  return bar;
}

ShoppingCartBarView::ShoppingCartBarView(const ui::Rect& frame) : BaseUIView(frame) {
  const double width = screenWidth();
  setBackgroundColor(ui::Color::rgb255(138, 58, 82));
  priceLabel_ = centredLabel({width - 100, 8, 100, 15}, boldHelvetica(15), ui::Color::whiteColor());
  addSubview(priceLabel_);
  countLabel_ = centredLabel({width - 100, priceLabel_->bottom() + 5, 100, 15}, boldHelvetica(12),
                             hexColor("#e3809e"));
  addSubview(countLabel_);
  goCarBtn_ = std::make_shared<ui::Button>(ui::Rect{15, 5.5, 43, 43});
  goCarBtn_->setBackgroundImage(ui::Image::named(kCartButtonImage));
  goCarBtn_->setTitleColor(ui::Color::whiteColor());
  addSubview(goCarBtn_);
  // The badge sits over the cart button's top-right corner; a radius of 7.5, half its 15-point
  // side, together with clipping makes it a circle.
  cornerLabel_ = centredLabel({44, 12, 15, 15}, ui::Font::systemFont(10), ui::Color::whiteColor());
  cornerLabel_->setBackgroundColor(ui::Color::rgb255(234, 82, 84));
  cornerLabel_->layer().cornerRadius = 7.5;
  cornerLabel_->clipsToBounds = true;
  addSubview(cornerLabel_);
  // Filled at once so the strip shows the cart's current totals before any add or remove.
  updateNumberAndPrice();
}

ShopCarDataManager& ShoppingCartBarView::cart() const { return ShopCarDataManager::sharedShopCarDataManager(); }

void ShoppingCartBarView::addToCartAction(Block callback) {
  // While an add is running, a new tap is dropped: its callback is neither stored nor called.
  if (adding_) return;
  // Stored before the checks, so a refused add still replaces the earlier block, though that block
  // is then not called for it.
  addCartBlock = std::move(callback);
  if (!wareModel) {
    alert(kNoDetail);
    return;
  }
  if (!wareModel->isInStock()) {
    alert(kOutOfStock);
    return;
  }
  // Set only after both checks pass, so a failed check never leaves the strip marked as adding.
  setAdding(true);
  const auto& address = AddressManager::sharedAddressManager();
  cart().addShopCarWithSkuModel(
      SKUModel::make(jsonOfText(wareModel->wareId), std::string("1")), nullptr, false, address.longitude,
      address.latitude, storeId, true,
      [weak = weakSelf<ShoppingCartBarView>()](bool success, const std::string& message,
                                               const std::optional<ShopCarLines>&) {
        auto bar = weak.lock();
        // The bar may be gone by the time the reply comes; then neither the labels nor the stored
        // block are touched.
        if (!bar) return;
        bar->setAdding(false);
        if (success) {
          bar->updateNumberAndPrice();
          bar->addToCartAnimation();
        } else {
          // An empty failure message falls back to kNetworkFault.
          bar->alert(message.empty() ? kNetworkFault : message);
        }
        if (bar->addCartBlock) bar->addCartBlock(success);
      });
}

void ShoppingCartBarView::setAdding(bool adding) {
  adding_ = adding;
  if (addingChanged) addingChanged(adding);
}

void ShoppingCartBarView::deleSkuIdFromCartAction(Block callback) {
  // The new quantity is one less than the cart's skuIdCount. A count of 3 sends "2" as a quantity
  // change, a count of 1 deletes the line, and below 1 nothing is sent and the callback is not
  // stored.
  const int32_t count = cart().skuIdCount;
  if (count < 1) return;
  deleteBlock = std::move(callback);
  auto sku = SKUModel::make(wareModel ? jsonOfText(wareModel->wareId) : Json(), std::to_string(count - 1));
  const auto& address = AddressManager::sharedAddressManager();
  auto finished = [weak = weakSelf<ShoppingCartBarView>()](bool success, const std::string&,
                                                          const std::optional<ShopCarLines>&) {
    auto bar = weak.lock();
    if (!bar) return;
    // Labels refresh whatever the outcome, then the stored block hears whether it succeeded.
    bar->updateNumberAndPrice();
    if (bar->deleteBlock) bar->deleteBlock(success);
  };
  if (count == 1) {
    cart().deleteShopCarWithSkuModel(sku, nullptr, false, address.longitude, address.latitude, storeId, false,
                                     std::move(finished));
  } else {
    cart().changeNumShopCarSkuWithSkuModel(sku, nullptr, false, address.longitude, address.latitude, storeId,
                                           false, std::move(finished));
  }
}

void ShoppingCartBarView::updateNumberAndPrice() {
  setCartNumber();
  setCartProductPrice();
}

void ShoppingCartBarView::setCartNumber() {
  const std::string number = std::to_string(cart().totalShopCarNumber);
  countLabel_->setText("共" + number + "件商品");
  cornerLabel_->setText(number);
  // The badge hides when the cart holds nothing.
  cornerLabel_->setHidden(number == "0");
}

void ShoppingCartBarView::setCartProductPrice() {
  // Until a cart reply has given a total, the cart reads as empty.
  const std::string& total = cart().totalPrice;
  priceLabel_->setText("￥" + (total.empty() ? std::string("0.00") : total));
}

void ShoppingCartBarView::goCartAction() {
  auto screen = UIViewViewController::viewController(*this);
  auto stack = screen ? screen->navigationController() : nullptr;
  // Without a navigation stack the tap does nothing.
  if (!stack) return;
  auto screens = stack->viewControllers();
  // With the stack [home, cart, product], the product screen is dropped, leaving [home, cart]; no
  // click is uploaded on this path.
  if (screens.size() >= 2 && std::dynamic_pointer_cast<ShoppingCarVC>(screens[screens.size() - 2])) {
    // Opened from the cart: back to that cart rather than a second one.
    screens.pop_back();
    stack->setViewControllers(screens, true);
    return;
  }
  auto cartScreen = std::make_shared<ShoppingCarVC>();
  // The new cart screen takes this strip's store id and type.
  cartScreen->storeId = storeId;
  cartScreen->storeType = storeType;
  stack->pushViewController(cartScreen, true);
  uploadClick(storeClick("goCart", std::nullopt, std::string("ShoppingCarVC"), std::string("商品ID")));
}

void ShoppingCartBarView::alert(const std::string& text) {
  ui::AlertView::make(kAlertTitle, text, {}, std::string(kAlertButton))->show();
}

void ShoppingCartBarView::addToCartAnimation() {
  // Without a picture the placeholder flies.
  const auto url = wareModel ? wareModel->firstImageUrl() : std::nullopt;
  CartAnimation::addtoCartAnimation(superview(), url.value_or(""), kFlightOriginX, kFlightOriginY);
}

}  // namespace mirevo
