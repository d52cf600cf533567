/*
 * Runs the takeaway finder screen. On an appearance with nothing shown, it asks the server for one
 * of two things: the delivery areas around the stored location (type 0) or the restaurants of
 * dic's area (type 1). Every request goes through post, which drops the reply once the finder is
 * gone and stops the loading indicator after the handler runs. The finder::areaStep rules decide
 * what an area reply becomes: a retry with the full address, the error view, the area list, or a
 * switch to the restaurant list that also sets type to 1. The category chooser is a full-screen
 * view parked below the screen and slid up over the key window. It is attached in viewWillAppear
 * and detached on disappearance and destruction.
 */
#include "Classes/Takeaway/TakeWayHomeVC.h"

#include "Classes/Address/AddressManager.h"
#include "Classes/Takeaway/TakeOrderVC.h"
#include "Classes/Takeaway/TakewayHomeCell.h"
#include "Classes/Takeaway/TakeawayClicks.h"
#include "Common/CommonUtilityTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace mirevo {

namespace {

// Height of the location strip; the list and error view start right under it.
constexpr double kLocatHeight = 37;
constexpr double kOriginY = 64;  // below the status and navigation bars
// One click event name serves both kinds of row selection; the target screen name logged with it
// tells them apart.
constexpr const char* kSelectEvent = "SelectTakeWayHomeRestaurant";

}  // namespace

TakeWayHomeVC::TakeWayHomeVC(const Json& dic, int32_t type)
    : dic(dic), type(type), net_(std::make_shared<BrisaNetWork>()) {
  // Set here as well as in viewDidLoad, so the title is in place before the view loads.
  setTitle(kTitle);
}

// The chooser lies over the window, not in this screen: it goes with it.
TakeWayHomeVC::~TakeWayHomeVC() {
  // Null when the finder is destroyed before viewDidLoad has built the views.
  if (categoryView_) categoryView_->removeFromSuperview();
}

// Over the window only while this finder shows: a finder under another
// screen leaves nothing of its own lying on the window.
void TakeWayHomeVC::placeChooserOverWindow() {
  // Re-adding is skipped when the chooser already sits on the key window; with no key window
  // nothing is attached.
  auto window = ui::Application::sharedApplication().keyWindow();
  if (window && categoryView_->superviewPtr() != window.get()) window->addSubview(categoryView_);
}

void TakeWayHomeVC::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle(kTitle);
  buildViews();
}

void TakeWayHomeVC::buildViews() {
  const auto screen = ui::Screen::main().bounds();
  locatView_ = AddressLocatView::initWithFrame({0, kOriginY, screen.width(), kLocatHeight});
  view()->addSubview(locatView_);
  // The list and the error view share this frame, from the bottom of the location strip to the
  // bottom of the view, so showErrorView swaps them in place.
  const ui::Rect listFrame{0, locatView_->bottom(), screen.width(), view()->bounds().height() - locatView_->bottom()};
  tableView_ = std::make_shared<ui::TableView>(listFrame);
  tableView_->setBackgroundColor(ui::Color::clearColor());
  tableView_->separatorStyle = ui::TableViewCellSeparatorStyle::None;
  tableView_->dataSource = std::static_pointer_cast<ui::TableViewDataSource>(self<TakeWayHomeVC>());
  tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self<TakeWayHomeVC>()));
  view()->addSubview(tableView_);
  errorView_ = std::make_shared<AddressErrorView>(listFrame);
  errorView_->setHidden(true);
  view()->addSubview(errorView_);

  // Starts one screen height down, fully off screen; hiddenCategoryView moves its y between that
  // value and 0.
  categoryView_ = TakeCategoryView::initWithFrame({0, screen.height(), screen.width(), screen.height()});
  // The chooser's callbacks hold the finder weakly, so the chooser on the window keeps no finder
  // alive, and a callback after the finder is gone does nothing.
  std::weak_ptr<TakeWayHomeVC> weak = self<TakeWayHomeVC>();
  categoryView_->delegate.showRestaurantWithCategoryId = [weak](int32_t id) {
    if (auto finder = weak.lock()) finder->showRestaurantWithCategoryId(id);
  };
  categoryView_->delegate.hiddenCategoryView = [weak] {
    if (auto finder = weak.lock()) finder->hiddenCategoryView(true);
  };

  // The filter button is wider than its holder and starts 10 points left of it; the item goes on
  // the navigation bar only once a restaurant list has arrived.
  auto holder = std::make_shared<ui::View>(ui::Rect{0, 0, 36, 32});
  auto button = std::make_shared<ui::Button>(ui::Rect{-10, 0, 80, 32});
  button->setImage(ui::Image::named("shai"));
  button->addTarget(self<TakeWayHomeVC>(), &TakeWayHomeVC::showCategory, ui::kControlEventTouchUpInside);
  holder->addSubview(button);
  rightItem_ = ui::BarButtonItem::withCustomView(holder);
}

void TakeWayHomeVC::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  placeChooserOverWindow();
  if (auto stack = navigationController()) stack->setNavigationBarHidden(false, false);
  // Only a finder showing nothing loads: coming back from a pushed screen keeps the list, while an
  // empty list asks again on each appearance.
  if (shownCount() == 0) {
    startLoading(std::nullopt);
    // Type 1 fetches dic's restaurants directly; type 0 first looks for areas serving the current
    // location.
    if (type == 1) {
      fetchRestaurantData();
    } else {
      fetchAddressData();
    }
  }
  // Refreshed on every appearance, so an address changed on another screen shows here.
  locatView_->updateAddress();
}

void TakeWayHomeVC::viewDidDisappear(bool animated) {
  BaseViewController::viewDidDisappear(animated);
  // Leaves the window clear while another screen covers this one; viewWillAppear puts the chooser
  // back.
  categoryView_->removeFromSuperview();
}

// The row count follows the mode: the category-filtered restaurants in type 1, the areas
// otherwise.
size_t TakeWayHomeVC::shownCount() const { return type == 1 ? shownRestaurants_.size() : areas_.size(); }

void TakeWayHomeVC::post(const char* functionId, Json params, std::function<void(const Json* reply)> handle) {
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = functionId;
  setup->reqeustMethod = "POST";
  setup->params = std::move(params);
  net_->startWithSetup(
      setup,
      [weak = weakSelf<TakeWayHomeVC>(), handle](const sys::Result<Json>& outcome) {
        auto finder = weak.lock();
        if (!finder) return;
        // A failed request reaches the handler as a null reply; the loading indicator stops only
        // after the handler returns, and not at all when the finder is gone.
        handle(outcome ? &*outcome : nullptr);
        finder->stopLoading();
      },
      [] {});
}

void TakeWayHomeVC::fetchAddressData() { sendAreaRequest(false); }
void TakeWayHomeVC::fetchFullAddressData() { sendAreaRequest(true); }

// The first try sends the point-of-interest address and the second the full address text, both
// with the stored coordinates.
void TakeWayHomeVC::sendAreaRequest(bool second) {
  auto& manager = AddressManager::sharedAddressManager();
  const auto params =
      finder::areaParams(manager.longitude, manager.latitude, second ? manager.address : manager.poiAddress);
  if (!params) {
    // Nowhere to look: nothing to ask, and nothing to wait for.
    stopLoading();
    showErrorView(true);
    return;
  }
  post("meishiovra/restaurant/getRestaurantListByLL", *params,
       [weak = weakSelf<TakeWayHomeVC>(), second](const Json* reply) {
         if (auto finder = weak.lock()) finder->areaReplied(reply, second);
       });
}

void TakeWayHomeVC::fetchRestaurantData() {
  post("meishiovra/restaurant/getRestaurantList",
       Json{{"cityID", valueForKey(dic, "cityID")}, {"areaID", valueForKey(dic, "areaID")}},
       [weak = weakSelf<TakeWayHomeVC>()](const Json* reply) {
         if (auto finder = weak.lock()) finder->setRestaurantModelWithDic(reply);
       });
}

void TakeWayHomeVC::areaReplied(const Json* reply, bool second) {
  // Old areas are dropped before the reply is judged, so every outcome but kAreas leaves the area
  // list empty.
  areas_.clear();
  // Whether a retry with the full address is possible depends on the address text being non-empty,
  // along with the reply and whether this was already the second try.
  const bool hasAddressText = !AddressManager::sharedAddressManager().address.empty();
  switch (finder::areaStep(reply, second, hasAddressText)) {
    case finder::AreaStep::kFullAddress:
      fetchFullAddressData();
      return;
    case finder::AreaStep::kPlaceholder:
      showErrorView(true);
      return;
    case finder::AreaStep::kRestaurants:
      // One serving area: the same reply is read as a restaurant list, and this finder turns into
      // type 1.
      setRestaurantModelWithDic(reply);
      return;
    case finder::AreaStep::kAreas:
      showErrorView(false);
      areas_ = finder::areasOf(*reply);
      tableView_->reloadData();
      return;
    case finder::AreaStep::kNothing:
      return;
  }
}

void TakeWayHomeVC::setRestaurantModelWithDic(const Json* reply) {
  restaurants_.clear();
  // From here on shownCount, row height and cell kind all follow the restaurant mode, including
  // for the reload just below.
  type = 1;
  tableView_->reloadData();
  auto list = finder::restaurantListOf(reply);
  // An unreadable restaurant list shows the error view, and type stays 1.
  if (!list) {
    showErrorView(true);
    return;
  }
  // A finder that turned into a restaurant list keeps the list's area, so
  // that a reload asks for the same list.
  if (!dic.is_object() && !list->records.empty()) {
    dic = Json{{"cityID", list->records.front()->cityId}, {"areaID", list->records.front()->areaId}};
  }
  showErrorView(false);
  navigationItem()->setRightBarButtonItem(rightItem_, false);
  // The chooser gets the reply's categories, and the list starts unfiltered with every restaurant
  // shown.
  categoryView_->showCategories(list->categories);
  restaurants_ = std::move(list->records);
  shownRestaurants_ = restaurants_;
  tableView_->reloadData();
}

void TakeWayHomeVC::showErrorView(bool show) {
  // Within this call the error view and the list are set opposite, one hidden while the other
  // shows.
  errorView_->setHidden(!show);
  tableView_->setHidden(show);
}

void TakeWayHomeVC::showCategory() { hiddenCategoryView(false); }

void TakeWayHomeVC::hiddenCategoryView(bool hidden) {
  // Hidden puts y at the screen height, just below the screen; shown puts y at 0, covering it.
  const double top = hidden ? ui::Screen::main().bounds().height() : 0;
  auto chooser = categoryView_;
  ui::View::animate(0.5, [chooser, top] {
    auto frame = chooser->frame();
    frame.origin.y = top;
    chooser->setFrame(frame);
  });
  // A click is logged on every slide, showing and hiding alike.
  uploadClick(takeawayClick("CategoryViewClick", "TakeCategoryView"));
}

void TakeWayHomeVC::showRestaurantWithCategoryId(int32_t categoryId) {
  // Filtering always starts from the full list, so picking a second category does not narrow the
  // first one's result.
  shownRestaurants_ = finder::filtered(restaurants_, categoryId);
  tableView_->reloadData();
  hiddenCategoryView(true);
}

int TakeWayHomeVC::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(shownCount()); }

std::optional<double> TakeWayHomeVC::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  // Restaurant rows are 76 points high, area rows 48.
  return type == 1 ? 76 : 48;
}

std::shared_ptr<ui::TableViewCell> TakeWayHomeVC::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
  auto cell = std::dynamic_pointer_cast<TakewayHomeCell>(table.dequeueReusableCellWithIdentifier(TakewayHomeCell::kReuseIdentifier));
  // A reused cell built for the other mode is replaced, because a finder can switch from areas to
  // restaurants while its table keeps old cells.
  if (!cell || cell->type() != type) {
    cell = TakewayHomeCell::initWithStyle(ui::TableViewCellStyle::Default, TakewayHomeCell::kReuseIdentifier, type);
  }
  const auto row = static_cast<size_t>(path.row);
  if (type == 1) {
    cell->setStoreModel(*shownRestaurants_[row]);
  } else {
    cell->setStoreModel(*areas_[row]);
  }
  return cell;
}

void TakeWayHomeVC::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
  // Rows outside the shown list are ignored before anything is deselected.
  if (path.row < 0 || static_cast<size_t>(path.row) >= shownCount()) return;
  table.deselectRowAtIndexPath(path, true);
  auto stack = navigationController();
  if (!stack) return;
  const auto row = static_cast<size_t>(path.row);
  if (type == 1) {
    auto menu = std::make_shared<TakeOrderVC>();
    // The menu screen gets the selected restaurant record, and the tab bar hides while it shows.
    menu->takewayModel = shownRestaurants_[row];
    menu->hidesBottomBarWhenPushed = true;
    stack->pushViewController(menu, true);
    uploadClick(takeawayClick(kSelectEvent, "TakeOrderVC", "takewayModel"));
    return;
  }
  // An area opens a new finder in type 1, queried with that area's city and area dic.
  stack->pushViewController(std::make_shared<TakeWayHomeVC>(finder::areaDic(*areas_[row]), 1), true);
  uploadClick(takeawayClick(kSelectEvent, "TakeWayHomeVC", "城市ID"));
}

}  // namespace mirevo
