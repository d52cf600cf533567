#include "OpenableScreens.h"

#include "Classes/Address/AddressManager.h"
#include "Classes/App/MainViewController.h"
#include "Classes/Flower/FlowerMainViewController.h"
#include "Classes/Home/HomeViewController.h"
#include "Classes/Order/OrderListViewController.h"
#include "Classes/Settlement/OrderManagementVC.h"
#include "Classes/Takeaway/FoodsSettlementViewController.h"

namespace mirevo::console {

const std::map<std::string, ScreenMaker, std::less<>>& openableScreens() {
  static const std::map<std::string, ScreenMaker, std::less<>> screens{
      {"FoodsSettlementViewController", [] { return std::make_shared<FoodsSettlementViewController>(); }},
      {"FlowerMainViewController", [] { return std::make_shared<FlowerMainViewController>(); }},
      {"HomeViewController", [] { return std::make_shared<HomeViewController>(); }},
      {"MainViewController", [] { return std::make_shared<MainViewController>(); }},
      {"OrderListViewController", [] { return std::make_shared<OrderListViewController>(); }},
      {"OrderManagementVC",
       [] {
         auto screen = std::make_shared<OrderManagementVC>();
         screen->currentAddress = AddressManager::sharedAddressManager().getCurrentAddressModel();
         screen->hidesBottomBarWhenPushed = true;
         return screen;
       }},
  };
  return screens;
}

std::string openUsage() {
  std::string names;
  for (const auto& [name, make] : openableScreens()) names += (names.empty() ? "" : "|") + name;
  return "open <" + (names.empty() ? std::string("ScreenClass") : names) + ">";
}

std::string openScreen(std::string_view name, const std::shared_ptr<ui::NavigationController>& stack) {
  const auto found = openableScreens().find(name);
  if (found == openableScreens().end()) return "error: " + openUsage();
  if (!stack) return "error: open: no tab is shown yet";
  stack->pushViewController(found->second(), true);
  return "ok";
}

}  // namespace mirevo::console
