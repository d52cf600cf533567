/*
 * Shows one store's categories in an expandable table along the right edge of the screen.
 * viewDidLoad requests the category list, and the reply goes through setViewInfo, which builds the
 * tree and the table. The data-source methods then read that tree. Picking a category with no
 * children posts kShopCategorySetNotification with its id and name, and picking a child also
 * uploads a click record. Every row lookup checks its indexes against the tree, so an out-of-range
 * row gives an empty label and posts nothing.
 */
#include "Classes/Store/CategoryVC.h"

#include "Classes/Store/StoreClick.h"
#include "platform/sys/DispatchQueue.h"
#include "platform/sys/Log.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/Screen.h"

namespace mirevo {

const sys::Setting kCategoryPin{"CATEGORY_PIN", "mrv"};

std::shared_ptr<CategoryVC> CategoryVC::initWithVenderId(const std::string& venderId) {
  return std::make_shared<CategoryVC>(venderId);
}

CategoryVC::CategoryVC(std::string venderId)
    : venderId(std::move(venderId)), network_(std::make_shared<BrisaNetWork>()) {}

void CategoryVC::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(ui::Color::whiteColor());
  // With no vender id nothing is requested and no table is built.
  if (!venderId.empty()) loadCategoryData();
}

void CategoryVC::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  automaticallyAdjustsScrollViewInsets = false;
}

void CategoryVC::loadCategoryData() {
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = "eshop/getWareCategory";
  setup->reqeustMethod = "POST";
  setup->params = Json{{"venderId", venderId}};
  setup->specialParams = Json{{"pin", kCategoryPin.value()}};
  // The reply closure holds the screen weakly, so a screen that is closed before the reply arrives
  // is released and the reply is ignored. The network object is captured strongly so that it lives
  // as long as the request.
  std::weak_ptr<CategoryVC> weak = std::static_pointer_cast<CategoryVC>(shared_from_this());
  auto network = network_;
  sys::DispatchQueue::global().async([weak, network, setup] {
    network->startWithSetup(
        setup,
        [weak](const sys::Result<Json>& outcome) {
          auto self = weak.lock();
          if (!self) return;
          sys::Log::debug("CategoryVC", outcome.ok() ? "category reply" : "category request failed");
          // A failed request passes an empty Json, which buildCategoryTree rejects, so the screen
          // stays blank.
          self->setViewInfo(outcome.ok() ? outcome.value() : Json());
        },
        [] {});
  });
}

void CategoryVC::setViewInfo(const Json& reply) {
  auto tree = buildCategoryTree(reply);
  // An unusable reply leaves any earlier tree and table as they are.
  if (!tree) return;
  tree_ = std::move(*tree);
  const ui::Rect screen = ui::Screen::main().bounds();
  const double width = screen.width() * kPanelWidthShare;
  const ui::Rect bounds = view()->bounds();
  // The table takes kPanelWidthShare of the screen width at the right edge, below the 64-point top
  // bar: on a 320-wide screen it is 190 wide and starts at x 130.
  expandTableView = ui::ExpandableTableView::make({screen.width() - width, 64, width, bounds.height() - 64});
  expandTableView->autoresizingMask = ui::kFlexibleHeight;
  expandTableView->dataSource = std::static_pointer_cast<ui::ExpandableTableViewDataSource>(
      std::static_pointer_cast<CategoryVC>(shared_from_this()));
  expandTableView->delegate = std::static_pointer_cast<ui::ExpandableTableViewDelegate>(
      std::static_pointer_cast<CategoryVC>(shared_from_this()));
  view()->addSubview(expandTableView);
  expandTableView->reloadData();
}

void CategoryVC::sendSelectNotifyWithId(const std::string& id, const std::string& name) {
  sys::NotificationCenter::defaultCenter().post(kShopCategorySetNotification, Json{{"id", id}, {"name", name}});
}

int CategoryVC::numberOfParentRows(ui::ExpandableTableView&) { return static_cast<int>(tree_.firstNames.size()); }

int CategoryVC::numberOfChildRows(ui::ExpandableTableView&, int parent) {
  // A negative parent gives 0 rows, and childCount gives 0 for a parent past the end.
  return parent < 0 ? 0 : static_cast<int>(tree_.childCount(static_cast<size_t>(parent)));
}

std::string CategoryVC::labelForParentRow(ui::ExpandableTableView&, int parent) {
  return parent >= 0 && static_cast<size_t>(parent) < tree_.firstNames.size() ? tree_.firstNames[parent] : "";
}

std::string CategoryVC::labelForChildRow(ui::ExpandableTableView&, int parent, int child) {
  if (parent < 0 || child < 0 || static_cast<size_t>(child) >= tree_.childCount(static_cast<size_t>(parent))) {
    return "";
  }
  return tree_.secondNames[parent][child];
}

std::optional<ui::Image> CategoryVC::iconForParentRow(ui::ExpandableTableView&, int) {
  return ui::Image::named("store_category_lv1_arrow_pickup");
}

std::optional<ui::Image> CategoryVC::selectionMark(ui::ExpandableTableView&) {
  return ui::Image::named("green_checkmark");
}

void CategoryVC::didSelectParentRow(ui::ExpandableTableView&, int parent) {
  if (parent < 0 || static_cast<size_t>(parent) >= tree_.firstIds.size()) return;
  // A parent with children is not announced when selected; only a top entry without children is.
  if (tree_.childCount(static_cast<size_t>(parent)) > 0) return;
  sendSelectNotifyWithId(tree_.firstIds[parent], tree_.firstNames[parent]);
}

void CategoryVC::didSelectChildRow(ui::ExpandableTableView&, int parent, int child) {
  if (parent < 0 || child < 0 || static_cast<size_t>(child) >= tree_.childCount(static_cast<size_t>(parent))) {
    return;
  }
  sendSelectNotifyWithId(tree_.secondIds[parent][child], tree_.secondNames[parent][child]);
  auto click = storeClick("ClickSubShopType", std::string("门店ID"), std::string(), std::string("商品分类ID"),
                          std::string());
  click.eventParam = "";
  click.searchResult = "";
  uploadClick(click);
}

}  // namespace mirevo
