/*
 * Runs the orders tab: a table of OrderInfoModel rows fed by paged "order/listn" requests.
 * OrderListPaging decides which request is next, whether a reply is current and whether it
 * replaces or appends. Each appearance and each login success go through reload, which restarts
 * paging and fetches, or, when logged out on appearance, empties the table and shows a login tip.
 * Scrolling, as OrderListRules::shouldLoadMore judges it, asks for the next page. Row taps open
 * the detail screen for the order's service type, and a row's pay button hands the order to
 * CashierPayment.
 */
#include "Classes/Order/MyOrderListVC.h"

#include "Classes/App/TabRoot.h"
#include "Classes/App/WebViewController.h"
#include "Classes/Flower/FlowerOrderDetailVC.h"
#include "Classes/Flower/WebCashier.h"
#include "Classes/Login/AccountManager.h"
#include "Classes/Login/LoginView/LoginView.h"
#include "Classes/Order/MyOrderDetailVC.h"
#include "Classes/Settlement/SettlementLooks.h"
#include "Classes/Takeaway/FoodsOrderDetailVC.h"
#include "Common/ScreenMetrics.h"
#include "Common/WaitDialog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"

namespace mirevo {

MyOrderListVC::MyOrderListVC() : brisaNetWork_(std::make_shared<BrisaNetWork>()) {
  setUpTabRoot(*this, "订单列表", "tabbar_order.png", "tabbar_order_selected.png");
}

void MyOrderListVC::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
  navigationItem()->setLeftBarButtonItem(nullptr);
  const double w = screenWidth();
  tableView_ = std::make_shared<ui::TableView>(ui::Rect{0, 10, w, view()->height() - 50});
  tableView_->setBackgroundColor(ui::Color::clearColor());
  tableView_->separatorStyle = ui::TableViewCellSeparatorStyle::None;
  auto me = self<MyOrderListVC>();
  // The screen is its own data source and table delegate, and cellForRowAtIndexPath also makes it
  // each row's delegate.
  tableView_->dataSource = std::static_pointer_cast<ui::TableViewDataSource>(me);
  tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
  view()->addSubview(tableView_);
  tipsLabel_ = SettlementLooks::label({0, screenHeight() / 2 - 30, w, 30}, 14, "#7f735a",
                                      ui::TextAlignment::Center);
  tipsLabel_->setHidden(true);
  view()->addSubview(tipsLabel_);
  std::weak_ptr<MyOrderListVC> weak = me;
  // A logged-out user gets the login view only when the view loads; the first two callbacks both
  // pop to the root and post kLoginGoneNotification, and the third does nothing.
  if (!AccountManager::shareInstance().isLogin) {
    auto backToRoot = [weak] {
      if (auto screen = weak.lock(); screen && screen->navigationController()) {
        screen->navigationController()->popToRootViewControllerAnimated(true);
      }
      sys::NotificationCenter::defaultCenter().post(kLoginGoneNotification);
    };
    LoginView::shareInstance().addSelfToVC(me, backToRoot, backToRoot, [] {});
  }
  auto& center = sys::NotificationCenter::defaultCenter();
  // Login success reaches the screen through a weak capture and reloads with appearing false,
  // which fetches because the user is now logged in.
  loginObserver_ = sys::ScopedObserver(
      center, center.addObserver(kLoginSuccessNotification, [weak](const auto&) {
        if (auto screen = weak.lock()) screen->over();
      }));
}

void MyOrderListVC::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Every appearance restarts from the first page, so returning from a detail re-fetches the list.
  reload(true);
}

void MyOrderListVC::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  if (navigationController()) {
    if (auto swipe = navigationController()->interactivePopGestureRecognizer())
      swipe->delegate = {};
  }
}

void MyOrderListVC::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  paying_.screenLeft();
}

void MyOrderListVC::over() { reload(false); }

void MyOrderListVC::reload(bool appearing) {
  if (!tableView_) return;
  const bool loggedIn = AccountManager::shareInstance().isLogin;
  // Logged out and not appearing, as after a login notification, nothing changes.
  if (!loggedIn && !appearing) return;
  // paging_.reload runs before either branch, so the logged-out path restarts paging too.
  paging_.reload();
  if (loggedIn) {
    tipsLabel_->setHidden(true);
    getOrderList();
    return;
  }
  dataArray_.clear();
  tableView_->reloadData();
  tipsLabel_->setText("登录后查看订单");
  tipsLabel_->setHidden(false);
}

void MyOrderListVC::getOrderList() {
  const auto request = paging_.nextRequest();
  // When paging gives no next request, nothing is sent.
  if (!request) return;
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = "order/listn";
  setup->params =
      Json{{"startIndex", request->startIndex}, {"dataSize", OrderListPaging::kPageSize}};
  std::weak_ptr<MyOrderListVC> weak = self<MyOrderListVC>();
  brisaNetWork_->startWithSetup(
      setup,
      [weak, request = *request](const sys::Result<Json>& outcome) {
        if (auto screen = weak.lock()) screen->pageArrived(request, outcome);
      },
      [weak, request = *request] {
        // This callback only clears isGetMore, and only while its request is still current.
        if (auto screen = weak.lock(); screen && screen->paging_.isCurrent(request))
          screen->paging_.isGetMore = false;
      });
}

void MyOrderListVC::pageArrived(const OrderListPaging::Request& request,
                                const sys::Result<Json>& outcome) {
  // A reply of an earlier generation changes nothing.
  if (!paging_.isCurrent(request)) return;
  // A failed outcome is passed to pageOrders as null; when no page comes back the failure message
  // shows and the rows stay as they were.
  auto page = OrderListRules::pageOrders(outcome ? &*outcome : nullptr);
  // arrived learns the page size, or nothing on failure, before the rows change, and says whether
  // this page replaces the rows or is appended.
  const bool replaces = paging_.arrived(request, page ? std::optional(page->size()) : std::nullopt);
  if (!page) {
    WaitDialog::sharedWaitDialog().showFailDialogWithMsg("获取订单列表数据失败");
    return;
  }
  if (replaces) {
    dataArray_ = std::move(*page);
  } else {
    dataArray_.insert(dataArray_.end(), page->begin(), page->end());
  }
  // An empty list shows the empty-orders tip; otherwise the tip is cleared and hidden.
  tipsLabel_->setText(dataArray_.empty() ? "当前用户订单列表为空" : "");
  tipsLabel_->setHidden(!dataArray_.empty());
  tableView_->reloadData();
}

int MyOrderListVC::numberOfRowsInSection(ui::TableView&, int) {
  return static_cast<int>(dataArray_.size());
}

std::optional<double> MyOrderListVC::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return MyOrderCell::kRowHeight;
}

std::shared_ptr<ui::TableViewCell> MyOrderListVC::cellForRowAtIndexPath(ui::TableView&,
                                                                        ui::IndexPath indexPath) {
  // Rows are built fresh each time, not reused.
  auto cell = std::make_shared<MyOrderCell>();
  cell->delegate = std::static_pointer_cast<MyOrderCellDelegate>(self<MyOrderListVC>());
  const auto row = static_cast<size_t>(indexPath.row);
  // An out-of-range row gets an empty cell instead of reading past the end.
  if (row < dataArray_.size()) cell->setViewWithModel(*dataArray_[row]);
  return cell;
}

void MyOrderListVC::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  table.deselectRowAtIndexPath(indexPath, true);
  const auto row = static_cast<size_t>(indexPath.row);
  if (row >= dataArray_.size()) return;
  const auto& order = *dataArray_[row];
  const std::string id = std::to_string(order.orderId);
  std::shared_ptr<BaseViewController> detail;
  std::string nextPage;
  // Supermarket, convenience and fresh orders share the store detail, and takeaway and flower have
  // their own screens; any other type shows an alert and opens nothing.
  switch (order.serviceType) {
    case OrderInfoModel::kSupermarket:
    case OrderInfoModel::kConvenience:
    case OrderInfoModel::kFresh: {
      auto store = std::make_shared<MyOrderDetailVC>();
      store->orderId = id;
      detail = store;
      nextPage = "MyOrderDetailVC";
      break;
    }
    case OrderInfoModel::kTakeaway: {
      auto takeaway = std::make_shared<FoodsOrderDetailVC>();
      takeaway->setOrderId(id);
      detail = takeaway;
      nextPage = "FoodsOrderDetailVC";
      break;
    }
    case OrderInfoModel::kFlower: {
      auto flower = std::make_shared<FlowerOrderDetailVC>();
      flower->setOrderId(id);
      detail = flower;
      break;
    }
    default:
      ui::AlertView::make("", "订单类型不正确", {}, std::string("确定"))->show();
      return;
  }
  detail->hidesBottomBarWhenPushed = true;
  // Without a navigation controller nothing is pushed, but the click is still recorded below.
  if (navigationController()) navigationController()->pushViewController(detail, true);
  // The flower detail records no click.
  if (!nextPage.empty()) {
    ClickArguments click;
    click.pageParam = "用户pin";
    click.eventId = "didSelectRowAtIndexPath";
    click.eventFunc = "didSelectRowAtIndexPath";
    click.nextPageName = nextPage;
    click.nextPageParam = "订单ID";
    uploadClick(click);
  }
}

// Starting a drag clears awaitsNewDrag in paging_.
void MyOrderListVC::scrollViewWillBeginDragging(ui::ScrollView&) { paging_.awaitsNewDrag = false; }

void MyOrderListVC::scrollViewDidScroll(ui::ScrollView& scrollView) {
  // shouldLoadMore gets the offset, content height, table height, view height and whether the
  // trigger is disarmed; when it agrees, isGetMore is set before the request goes out.
  if (!OrderListRules::shouldLoadMore(scrollView.contentOffset().y, scrollView.contentSize().height,
                                      scrollView.frame().height(), view()->height(),
                                      !paging_.triggerArmed())) {
    return;
  }
  paging_.isGetMore = true;
  getOrderList();
}

void MyOrderListVC::gotoPayWithCell(MyOrderCell& cell) {
  // The row is found from the cell's current index path; a cell no longer in the table, or past
  // the data, does nothing.
  const auto indexPath = tableView_->indexPathForCell(cell);
  if (!indexPath || static_cast<size_t>(indexPath->row) >= dataArray_.size()) return;
  const auto& order = *dataArray_[static_cast<size_t>(indexPath->row)];
  // payDictionary turns the order into what the cashier takes, and the screen is passed weakly.
  paying_.pay(OrderListRules::payDictionary(order), weakSelf<MyOrderListVC>());
}

}  // namespace mirevo
