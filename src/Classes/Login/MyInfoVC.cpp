/*
 * Builds the Mine tab's root screen: a scroll view below the custom navigation bar holds the
 * header, a three-row table and the logout button. When the view loads, the screen sends one
 * request, and a good reply fills the feedback row's red text. viewWillAppear, the sign-in
 * callback and loginOut keep the header and the logout button in step with AccountManager. The
 * address and feedback rows open the login overlay for a signed-out user. A sign-in made there
 * refreshes the look, pops back to this root and posts kNoneLoginNotification. Most taps are
 * recorded through uploadClick.
 */
#include "Classes/Login/MyInfoVC.h"

#include "Classes/Address/AddressManagerVC.h"
#include "Classes/App/CustomNavigationBar.h"
#include "Classes/App/TabRoot.h"
#include "Classes/Login/AccountManager.h"
#include "Classes/Login/FeedbackRules.h"
#include "Classes/Login/MineAboutViewController.h"
#include "Classes/Login/MineContactViewController.h"
#include "Common/CommonUtilityTable.h"
#include "Common/UIColorQZCategory.h"
#include "Common/NetworkCommon/BrisaRequestSetupModel.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

namespace mirevo {
namespace {

// Cells are reused under this identifier, so cellForRowAtIndexPath strips each cell's old subviews
// before filling it again.
constexpr const char* kCellIdentifier = "MyInfoCell";

std::shared_ptr<ui::ImageView> imageView(const ui::Rect& frame, const char* image) {
  auto view = std::make_shared<ui::ImageView>(frame);
  view->setImage(ui::Image::named(image));
  return view;
}

}  // namespace

MyInfoVC::MyInfoVC() {
  // Set in the constructor so that the tab bar shows the title and images before the view loads.
  setUpTabRoot(*this, "我的Mirevo", "tabbar_mine", "tabbar_mine_selected.png");
  automaticallyAdjustsScrollViewInsets = false;
}

void MyInfoVC::viewDidLoad() {
  BaseViewController::viewDidLoad();
  view()->setBackgroundColor(hexColor("#f9f7f1"));
  navigationItem()->setLeftBarButtonItem(nullptr);  // the tab's root has no way back
  // me is this screen as a shared pointer; it is used as the button target and as the table's data
  // source and delegate.
  const auto me = self<MyInfoVC>();
  const ui::Rect screen = ui::Screen::main().bounds();
  const double u = screen.width() / 320;
  // strtod reads the leading number of the version string, so "9.3" gives 9.3; a string with no
  // number gives 0. The bar height for that version becomes the scroll view's top.
  const double top = CustomNavigationBar::metricsForSystemVersion(
                         std::strtod(commonUtilityTable.systemVersionString().c_str(), nullptr))
                         .height;

  // Must exist before getFeedBack, which sends its request through it.
  brisaNetWork_ = std::make_shared<BrisaNetWork>();
  getFeedBack();

  bgScrollView = std::make_shared<ui::ScrollView>(ui::Rect{0, top, screen.width(), screen.height() - top});
  bgScrollView->showsVerticalScrollIndicator = false;
  bgScrollView->scrollEnabled = true;
  view()->addSubview(bgScrollView);

  const double viewWidth = view()->width();
  headView = std::make_shared<MyHeadView>(ui::Rect{0, 0, viewWidth, 200});
  headView->setBackgroundColor(ui::Color::clearColor());
  // The button's action names no target on the other platform and reaches
  // this screen through the responder chain; here it is wired directly.
  headView->loginBut->addTarget(me, &MyInfoVC::loginIn, ui::kControlEventTouchUpInside);
  bgScrollView->addSubview(headView);

  // The table is 120 tall, which is three rows of 40. Its own scrolling is off, so the outer
  // scroll view does all the scrolling.
  tableView = std::make_shared<ui::TableView>(ui::Rect{0, headView->bottom() + 20, viewWidth, 120},
                                              ui::TableViewStyle::Plain);
  tableView->scrollEnabled = false;
  tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
  tableView->dataSource = std::static_pointer_cast<ui::TableViewDataSource>(me);
  tableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
  bgScrollView->addSubview(tableView);

  // Centred and 280 wide, so x is 20 on a 320-wide view.
  loginOutBtn = std::make_shared<ui::Button>(ui::Rect{viewWidth / 2 - 140, tableView->bottom() + 20, 280, 44});
  loginOutBtn->setBackgroundColor(hexColor("#FF5757"));
  loginOutBtn->setTitle("退出登录");
  loginOutBtn->setTitleColor(ui::Color::whiteColor());
  loginOutBtn->titleLabel()->setFont(ui::Font::named("Helvetica-Bold", 15));
  loginOutBtn->addTarget(me, &MyInfoVC::loginOut, ui::kControlEventTouchUpInside);
  bgScrollView->addSubview(loginOutBtn);

  // The content ends 60*u below the logout button, so the user can scroll past it.
  bgScrollView->setContentSize({screen.width(), loginOutBtn->bottom() + 60 * u});
  // Set after the table is wired; reloadData then builds the rows. The order must match the Row
  // enum and fillCell's icons.
  tableArray = {"管理地址", "意见反馈", "关于我们"};
  tableView->reloadData();
}

void MyInfoVC::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Skips the refresh while the views are not built yet.
  if (!headView) return;
  const auto& account = AccountManager::shareInstance();
  headView->updateLoginSuccessUI(account.userName(), account.isLogin);
  loginOutBtn->setHidden(!account.isLogin);
}

void MyInfoVC::getFeedBack() {
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = "user/showfeedbackbanner";
  setup->reqeustMethod = "POST";
  setup->params = Json{{"bannerType", feedback_rules::kMineBannerType}};
  setup->specialParams = Json::object();
  brisaNetWork_->startWithSetup(
      setup,
      [weak = weakSelf<MyInfoVC>()](const sys::Result<Json>& outcome) {
        const auto self = weak.lock();
        if (!self) return;
        // A failed request passes null. When bannerText yields nothing, the earlier text stays, or
        // none if there was no earlier text.
        auto text = feedback_rules::bannerText(outcome.ok() ? &outcome.value() : nullptr);
        if (!text) return;
        self->feedBackStr = std::move(*text);
        // Reloads so that fillCell shows the new text in the feedback row.
        self->tableView->reloadData();
      },
      [] {});
}

// ---------------------------------------------------------------- signing in and out

void MyInfoVC::showLoginOverlay() {
  // The same callback is passed as both of addSelfToVC's first two callbacks; the third does
  // nothing.
  const auto signedIn = [weak = weakSelf<MyInfoVC>()] {
    const auto self = weak.lock();
    if (!self) return;
    self->loginSuccess();
    // Drops any screen pushed from here, so the user is back on this root.
    if (const auto stack = self->navigationController()) stack->popToRootViewControllerAnimated(true);
    sys::NotificationCenter::defaultCenter().post(kNoneLoginNotification);
  };
  LoginView::shareInstance().addSelfToVC(self<MyInfoVC>(), signedIn, signedIn, [] {});
}

void MyInfoVC::loginIn() {
  showLoginOverlay();
  recordClick("loginIn");
}

void MyInfoVC::loginSuccess() {
  const auto& account = AccountManager::shareInstance();
  headView->updateLoginSuccessUI(account.userName(), account.isLogin);
  loginOutBtn->setHidden(false);
}

void MyInfoVC::loginOut() {
  // The login library's ticket stays: the next launch sets the session up again.
  auto& account = AccountManager::shareInstance();
  // When exitAccount returns false, the header keeps the signed-in look and the logout button
  // stays visible.
  const bool telEmpty = account.exitAccount();
  headView->updateLoginSuccessUI(account.userName(), !telEmpty);
  if (telEmpty) loginOutBtn->setHidden(true);
  recordClick("loginOut");
}

void MyInfoVC::recordClick(const char* event, const std::optional<std::string>& nextPageName,
                           const std::optional<std::string>& nextPageParam) {
  ClickArguments click;
  click.eventId = event;
  // The event name serves as both the id and the function.
  click.eventFunc = event;
  click.nextPageName = nextPageName;
  click.nextPageParam = nextPageParam;
  uploadClick(click);
}

// ---------------------------------------------------------------- rows

std::shared_ptr<ui::TableViewCell> MyInfoVC::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
  cell->setBackgroundColor(ui::Color::whiteColor());
  // Iterates over a copy, because removing a view changes the list being walked.
  for (const auto& left : std::vector(cell->contentView()->subviews())) left->removeFromSuperview();
  // A row outside tableArray comes back as a blank white cell.
  if (indexPath.row >= 0 && static_cast<size_t>(indexPath.row) < tableArray.size()) fillCell(*cell, indexPath.row);
  return cell;
}

void MyInfoVC::fillCell(ui::TableViewCell& cell, int row) {
  // Indexed by row, so it needs at least as many entries as tableArray.
  static constexpr const char* kIcons[] = {"mine_address", "About_mail", "mine_about"};
  const double w = ui::Screen::main().bounds().width();
  const double u = w / 320;
  const double viewWidth = view()->width();
  auto& content = *cell.contentView();

  // The feedback row's icon gets a smaller, lower frame than the other two.
  content.addSubview(imageView(row == kFeedbackRow ? ui::Rect{15, 15.5, 13.5, 9} : ui::Rect{15, 12.5, 14, 15},
                               kIcons[row]));
  auto title = std::make_shared<ui::Label>(ui::Rect{40, 12, 200, 16});
  title->setBackgroundColor(ui::Color::clearColor());
  title->setTextColor(hexColor("#463417"));
  title->setFont(ui::Font::systemFont(14));
  title->setText(tableArray[row]);
  content.addSubview(title);

  // The last row's separator runs the full width; the others start 15 points in.
  const bool last = static_cast<size_t>(row) + 1 == tableArray.size();
  const double lineStart = last ? 0 : 15;
  auto line = std::make_shared<ui::View>(ui::Rect{lineStart, 39.5, viewWidth - lineStart, 0.5});
  line->setBackgroundColor(hexColor("#e5ded2"));
  content.addSubview(line);
  // The arrow sits 15*u from the right edge: x = 305 on a 320 screen.
  content.addSubview(imageView({w - 15 * u, 12.5, 8, 15}, "arrow.png"));

  if (row == kFeedbackRow) {
    auto banner = std::make_shared<ui::Label>(ui::Rect{160 * u, 12, 120 * u, 16});
    banner->setTextColor(ui::Color::redColor());
    banner->adjustsFontSizeToFitWidth = true;
    // Empty until the first good banner reply.
    banner->setText(feedBackStr.value_or(""));
    content.addSubview(banner);
  }
}

void MyInfoVC::pushHidingTabBar(const std::shared_ptr<ui::ViewController>& screen) {
  // Set before the push so that the tab bar hides for the pushed screen.
  screen->hidesBottomBarWhenPushed = true;
  if (const auto stack = navigationController()) stack->pushViewController(screen, true);
}

void MyInfoVC::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  table.deselectRowAtIndexPath(indexPath, true);
  const bool loggedIn = AccountManager::shareInstance().isLogin;
  switch (indexPath.row) {
    case kAddressRow: {
      // loginIn records a "loginIn" click; the feedback row below opens the overlay without one.
      // In both cases the row's screen is not opened after the sign-in.
      if (!loggedIn) return loginIn();
      recordClick("AddressManager", "AddressManagerVC");
      auto list = std::make_shared<AddressManagerVC>();
      list->fromHome = true;
      pushHidingTabBar(list);
      break;
    }
    case kFeedbackRow: {
      if (!loggedIn) return showLoginOverlay();
      recordClick("ContactCustomer", "WebViewController", "URL");
      auto contact = std::make_shared<MineContactViewController>();
      contact->setTitle("意见反馈");
      // Set before the push, ahead of the pushed screen's viewDidLoad.
      contact->textViewTextStr = "吐槽吧";
      pushHidingTabBar(contact);
      break;
    }
    case kAboutRow: {
      // This row opens without a sign-in.
      recordClick("About", "WebViewController", "URL");
      auto about = std::make_shared<MineAboutViewController>();
      about->setTitle("关于我们");
      pushHidingTabBar(about);
      break;
    }
    default:
      break;
  }
}

}  // namespace mirevo
