/*
 * Builds the screens the console pushes by name, plus the store home, About and earlier Mine
 * screens, each set up as its opener in the application would set it up. A map built once links
 * each class name to a maker; openScreen looks a name up and pushes what the maker returns on the
 * given navigation stack, and openUsage lists the map's keys for help. Some makers, and openStore,
 * first write the current store into the shared StoreManager, which those screens then show. Each
 * opener checks its argument before the stack and replies "ok" or an "error: ..." line.
 */
#include "OpenableScreens.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "Classes/Address/AddressManager.h"
#include "Classes/App/MainViewController.h"
#include "Classes/Flower/FlowerMainViewController.h"
#include "Classes/Login/MineAboutViewController.h"
#include "Classes/Login/MyViewController.h"
#include "Classes/Home/HomeViewController.h"
#include "Classes/Order/OrderListViewController.h"
#include "Classes/Settlement/OrderManagementVC.h"
#include "Classes/Store/FreshViewController.h"
#include "Classes/Store/SearchInfoVC.h"
#include "Classes/Store/StoreListVC.h"
#include "Classes/Store/StoreManager.h"
#include "Classes/Store/StoreSlideVC.h"
#include "Classes/Store/StoreViewController.h"
#include "Classes/SuperMarket/SuperMarketInfoViewController.h"
#include "Classes/Takeaway/FoodsSettlementViewController.h"

namespace mirevo::console {
namespace {

// The sample world's supermarket, which the screens opened here show.
constexpr const char* kSampleStoreVenderId = "1001";
constexpr const char* kSampleStoreId = "2001";
constexpr int64_t kSampleStoreDistance = 350;
// The sample world's flower shop, which the flower container lists.
constexpr const char* kSampleFlowerVenderId = "6000";
constexpr const char* kSampleFlowerStoreId = "6001";

// Makes a store the current one, as the home's channel buttons do before
// they open its screens.
void makeStoreCurrent(const char* venderId, const char* storeId, int64_t storeType) {
  // The store is written into the shared manager, so it stays current after the screen is gone,
  // until another opener or the application changes it.
  auto& store = StoreManager::shareInstance();
  store.venderId = venderId;
  store.storeId = storeId;
  store.storeType = storeType;
}

}  // namespace

// The function-local static is built on the first call only; the transparent std::less<> lets find
// take a string_view without building a std::string, and the ordered map keeps the names sorted
// for the usage line.
const std::map<std::string, ScreenMaker, std::less<>>& openableScreens() {
  static const std::map<std::string, ScreenMaker, std::less<>> screens{
      {"FoodsSettlementViewController", [] { return std::make_shared<FoodsSettlementViewController>(); }},
      {"FlowerMainViewController",
       [] {
         // Its list shows the current store: the sample flower shop.
         makeStoreCurrent(kSampleFlowerVenderId, kSampleFlowerStoreId, 6);
         // makeStoreCurrent runs each time this maker runs, that is at every `open
         // FlowerMainViewController`, not when the map is built.
         return std::make_shared<FlowerMainViewController>();
       }},
      {"FreshViewController",
       [] {
         // The home shows the current store: the sample supermarket.
         makeStoreCurrent(kSampleStoreVenderId, kSampleStoreId, 1);
         return std::make_shared<FreshViewController>();
       }},
      {"HomeViewController", [] { return std::make_shared<HomeViewController>(); }},
      {"MainViewController", [] { return std::make_shared<MainViewController>(); }},
      {"OrderListViewController", [] { return std::make_shared<OrderListViewController>(); }},
      {"OrderManagementVC",
       [] {
         auto screen = std::make_shared<OrderManagementVC>();
         // The current address is taken when the screen is made, so each push gets the address
         // current at that moment.
         screen->currentAddress = AddressManager::sharedAddressManager().getCurrentAddressModel();
         screen->hidesBottomBarWhenPushed = true;
         return screen;
       }},
      {"SearchInfoVC",
       [] {
         auto screen = std::make_shared<SearchInfoVC>();
         screen->hidesBottomBarWhenPushed = true;
         return screen;
       }},
      {"StoreListVC", [] { return std::make_shared<StoreListVC>(); }},
      {"StoreSlideVC",
       [] {
         auto screen = std::make_shared<StoreSlideVC>();
         screen->venderId = kSampleStoreVenderId;
         screen->storeId = kSampleStoreId;
         // The category panel asks for the categories by this id: the vendor's.
         screen->shopId = kSampleStoreVenderId;
         // The search type and title come from StoreSearch as a pair; the screen opens on all
         // goods of the sample store.
         screen->searchType = StoreSearch::kAllGoods;
         screen->searchTitle = StoreSearch::kAllGoodsTitle;
         screen->hidesBottomBarWhenPushed = true;
         return screen;
       }},
      {"StoreViewController",
       [] {
         auto screen = std::make_shared<StoreViewController>();
         screen->venderId = kSampleStoreVenderId;
         screen->storeId = kSampleStoreId;
         screen->decM = kSampleStoreDistance;
         screen->hidesBottomBarWhenPushed = true;
         return screen;
       }},
  };
  return screens;
}

std::string openUsage() {
  std::string names;
  // The separator goes before every name but the first: with the names A and B this gives "A|B",
  // and the usage reads "open <A|B>"; an empty map falls back to "open <ScreenClass>".
  for (const auto& [name, make] : openableScreens()) names += (names.empty() ? "" : "|") + name;
  return "open <" + (names.empty() ? std::string("ScreenClass") : names) + ">";
}

std::string openScreen(std::string_view name, const std::shared_ptr<ui::NavigationController>& stack) {
  const auto found = openableScreens().find(name);
  // An unknown name answers with the usage before the stack is checked, so a wrong name shows the
  // known names even while no tab is shown.
  if (found == openableScreens().end()) return "error: " + openUsage();
  if (!stack) return "error: open: no tab is shown yet";
  stack->pushViewController(found->second(), true);
  return "ok";
}

std::string openStore(const std::string& storeId, const std::shared_ptr<ui::NavigationController>& stack) {
  // all_of is true for an empty string, hence the separate empty check below; the cast to unsigned
  // char keeps isdigit defined for bytes above 127. "2001" passes, while "" or "20a1" are refused
  // with the usage.
  const bool digits = std::all_of(storeId.begin(), storeId.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
  if (storeId.empty() || !digits) return "error: store <storeId>";
  if (!stack) return "error: store: no tab is shown yet";
  auto store = std::make_shared<SuperMarketInfoViewController>();
  store->strStoreID = storeId;
  store->hidesBottomBarWhenPushed = true;
  // Only the store id and the type are set here; the vendor id stays whatever the current store
  // had.
  StoreManager::shareInstance().storeId = storeId;
  StoreManager::shareInstance().storeType = 1;
  stack->pushViewController(store, true);
  return "ok";
}

std::string openAbout(const std::shared_ptr<ui::NavigationController>& stack) {
  if (!stack) return "error: about: no tab is shown yet";
  auto about = std::make_shared<MineAboutViewController>();
  about->setTitle("关于我们");
  about->hidesBottomBarWhenPushed = true;
  stack->pushViewController(about, true);
  return "ok";
}

std::string openEarlierMine(const std::shared_ptr<ui::NavigationController>& stack) {
  if (!stack) return "error: mine: no tab is shown yet";
  stack->pushViewController(std::make_shared<MyViewController>(), true);
  return "ok";
}

}  // namespace mirevo::console
