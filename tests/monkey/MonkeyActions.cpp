/*
 * Builds the weighted list of actions a random walk may take next: taps, rows and grid items,
 * typing, scrolls, pickers, navigation, device events, console shortcuts and scripted roads to
 * checkout and address screens. availableActions runs each add step in a fixed order, appending to
 * one vector. Closures that act on a view hold it weakly, so a view gone by the time the action
 * runs makes the action do nothing. Every random draw happens while the list is built. Roads
 * replay console-like lines through walkLine and stop at the first line that fails.
 */
#include "tests/monkey/MonkeyActions.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

#include "Classes/Address/AddressManager.h"
#include "Classes/Home/HomePageViewController.h"
#include "Classes/Login/AccountManager.h"
#include "Classes/Login/LoginView/LoginView.h"
#include "Classes/Login/LoginView/TwoTypeLoginView.h"
#include "Classes/Login/UserManager.h"
#include "OpenableScreens.h"
#include "platform/ui/AlertPresenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ControlState.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DriverConsole.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/WebView.h"
#include "tests/gateway/sample/SampleWorld.h"

namespace mirevo::testing {
namespace {

// Labels of controls that move a purchase on, and of pictures on such buttons.
constexpr std::array kDeeperLabels = {"加入购物车", "去购物车", "购物车",   "去结算",  "结算",     "提交订单",
                                      "去支付",     "确认支付", "取消订单", "确定",    "确认",     "获取验证码",
                                      "add",        "plus",     "ShopCar",  "shopcar", "cart",     "提交"};
// Labels that back out of a screen; addTaps gives their controls half the usual weight so walks
// seldom leave.
constexpr std::array kLeavingLabels = {"返回", "取消", "nav_back", "back"};

// The button's foreground picture name, else its background picture's; empty for any other view or
// for a button with neither.
std::string imageNameOf(const ui::View& view) {
  if (const auto* button = dynamic_cast<const ui::Button*>(&view)) {
    if (const auto image = button->currentImage()) return image->name();
    if (const auto image = button->currentBackgroundImage()) return image->name();
  }
  return {};
}

// How a control reads in the walk's list: its text, its picture, its
// accessibility name, its tag or its class.
std::string labelOf(const ui::View& view) {
  // The first name found wins, and the prefixes mark which kind it was, as road lines such as "tap
  // %cate" and "tap #4" write them; a tag of 0 counts as none and falls through to the class name.
  if (auto text = view.displayedText(); text && !text->empty()) return *text;
  if (auto image = imageNameOf(view); !image.empty()) return "%" + image;
  if (!view.accessibilityLabel.empty()) return "@" + view.accessibilityLabel;
  if (view.tag != 0) return "#" + std::to_string(view.tag);
  return view.className();
}

// Plain substring match, so a label like "add-address" counts as containing "add".
bool containsAny(const std::string& text, const auto& words) {
  return std::any_of(words.begin(), words.end(), [&](const char* word) { return text.find(word) != std::string::npos; });
}

// Text inputs and table or grid cells are left out here because addTyping and addRowsAndItems give
// them their own actions. A control counts only when enabled and either a button or carrying some
// action. Any other view needs an enabled tap recognizer.
bool answersTaps(const ui::View& view) {
  if (!view.userInteractionEnabled) return false;
  if (dynamic_cast<const ui::TextInput*>(&view) || dynamic_cast<const ui::TableViewCell*>(&view) ||
      dynamic_cast<const ui::CollectionViewCell*>(&view)) {
    return false;
  }
  if (const auto* control = dynamic_cast<const ui::Control*>(&view)) {
    return control->isEnabled() &&
           (dynamic_cast<const ui::Button*>(&view) || control->actionCount(ui::kControlEventAllEvents) > 0);
  }
  const auto& recognizers = view.gestureRecognizers();
  return std::any_of(recognizers.begin(), recognizers.end(), [](const auto& recognizer) {
    return recognizer->enabled && dynamic_cast<const ui::TapGestureRecognizer*>(recognizer.get());
  });
}

void addTaps(MonkeyScene& scene, std::vector<MonkeyAction>& out) {
  auto& driver = scene.driver;
  for (const auto& view : driver.findAll(answersTaps)) {
    const std::string label = labelOf(*view);
    const bool deeper = leadsDeeper(label);
    // For example, "去结算" weighs 3, "返回" 0.5 and anything else 1; a label on both lists counts as
    // deeper.
    const double weight = deeper ? 3 : containsAny(label, kLeavingLabels) ? 0.5 : 1;
    // Held weakly so that a view removed by an earlier action turns this action into a no-op
    // instead of being kept alive.
    std::weak_ptr<ui::View> weak = view;
    const ActionSource source = tapSource(view, label);
    out.push_back({"tap " + label, weight,
                   [&driver, weak] {
                     if (auto v = weak.lock()) driver.tap(v);
                   },
                   source});
    // Quick taps: the second follows at once, mostly before the first's
    // reply has come back, though a quick peer may have answered it already.
    if (deeper) {
      out.push_back({"tap twice " + label, 0.8,
                     [&driver, weak] {
                       // Each tap locks again: if the first tap removes the view, the second is
                       // skipped.
                       if (auto v = weak.lock()) driver.tap(v);
                       if (auto v = weak.lock()) driver.tap(v);
                     },
                     source});
      // Both taps land on one source, so the once-per-tap check sees two taps from this action.
      out.back().taps = 2;
    }
  }
}

void addRowsAndItems(MonkeyScene& scene, std::vector<MonkeyAction>& out) {
  auto& driver = scene.driver;
  for (const auto& table : driver.findAllOf<ui::TableView>()) {
    const auto rows = table->indexPathsForVisibleRows();
    if (rows.empty()) continue;
    // Each table's visible rows share a total weight of 4, so a long table is no likelier than a
    // short one; 8 visible rows weigh 0.5 each.
    const double each = 4.0 / static_cast<double>(rows.size());
    std::weak_ptr<ui::TableView> weak = table;
    for (const auto& row : rows) {
      const std::string text = "row " + std::to_string(row.section) + " " + std::to_string(row.row);
      out.push_back({text, each,
                     [&driver, weak, row] {
                       if (auto t = weak.lock()) driver.selectRow(t, row);
                     },
                     {weak, text}});
    }
    // Swipe-to-delete is offered only when the data source handles edits, and only on the first
    // visible row.
    if (table->dataSource.lock() && table->dataSource.lock()->commitEditingStyle) {
      const auto row = rows.front();
      const std::string text = "swipe " + std::to_string(row.section) + " " + std::to_string(row.row);
      out.push_back({text, 0.5,
                     [&driver, weak, row] {
                       if (auto t = weak.lock()) driver.swipeToDelete(t, row);
                     },
                     {weak, text}});
    }
  }
  for (const auto& grid : driver.findAllOf<ui::CollectionView>()) {
    const auto items = grid->indexPathsForVisibleItems();
    if (items.empty()) continue;
    // Grids share a total weight of 4 per grid, as tables do.
    const double each = 4.0 / static_cast<double>(items.size());
    std::weak_ptr<ui::CollectionView> weak = grid;
    for (const auto& item : items) {
      const std::string text = "item " + std::to_string(item.section) + " " + std::to_string(item.item());
      out.push_back({text, each,
                     [&driver, weak, item] {
                       if (auto g = weak.lock()) driver.selectItem(g, item);
                     },
                     {weak, text}});
    }
  }
}

void addTyping(MonkeyScene& scene, std::vector<MonkeyAction>& out) {
  auto& driver = scene.driver;
  // A shown login form adds the sample credentials to the inputs and doubles typing's weight from
  // 1.5 to 3.
  const bool loginForm = static_cast<bool>(driver.find<TwoTypeLoginView>());
  const auto inputs = typedInputs(loginForm);
  // Any interactive text input; one that is also a Control must be enabled too.
  const auto fields = driver.findAll([](const ui::View& v) {
    const auto* control = dynamic_cast<const ui::Control*>(&v);
    return dynamic_cast<const ui::TextInput*>(&v) && v.userInteractionEnabled && (!control || control->isEnabled());
  });
  for (const auto& field : fields) {
    // The text is drawn now, so each field gets a single typing action per build.
    const std::string& text = scene.random.pick(inputs);
    std::weak_ptr<ui::View> weak = field;
    const std::string label = labelOf(*field);
    // Drawing the empty input offers a clear instead; 400 deletions outlast the longest typed
    // input, which is 300 characters.
    if (text.empty()) {
      out.push_back({"clear " + label, 0.5, [&driver, weak] {
                       if (auto f = weak.lock()) driver.deleteBackward(f, 400);
                     }});
    } else {
      out.push_back({"type " + label + " " + text, loginForm ? 3 : 1.5, [&driver, weak, text] {
                       if (auto f = weak.lock()) driver.type(f, text);
                     }});
    }
  }
  // Return and keyboard dismissal are offered once per build, not per field, and only while some
  // field exists.
  if (!fields.empty()) {
    out.push_back({"return", 0.7, [&driver] { driver.pressReturn(); }});
    out.push_back({"dismiss keyboard", 0.3, [&driver] { driver.dismissKeyboard(); }});
  }
}

void addScrolls(MonkeyScene& scene, std::vector<MonkeyAction>& out) {
  auto& driver = scene.driver;
  // Short and long drags both ways, sideways now and then, and to the end
  // for the next page.
  static constexpr std::array<std::array<double, 2>, 8> kDrags = {
      {{0, 80}, {0, -80}, {0, 400}, {0, -400}, {0, 3000}, {0, -3000}, {200, 0}, {-200, 0}}};
  for (const auto& scroll : driver.findAllOf<ui::ScrollView>()) {
    if (!scroll->userInteractionEnabled) continue;
    // One drag is drawn per scroll view, so each scroll view gets a single scroll action per
    // build.
    const auto& drag = kDrags[scene.random.below(kDrags.size())];
    std::weak_ptr<ui::ScrollView> weak = scroll;
    char text[64];
    // snprintf cuts the text to 63 characters when the class name is long.
    std::snprintf(text, sizeof text, "scroll %s %g %g", scroll->className().c_str(), drag[0], drag[1]);
    out.push_back({text, 1.5, [&driver, weak, drag] {
                     if (auto s = weak.lock()) driver.scroll(s, {drag[0], drag[1]});
                   }});
  }
}

void addPickers(MonkeyScene& scene, std::vector<MonkeyAction>& out) {
  auto& driver = scene.driver;
  for (const auto& picker : driver.findAllOf<ui::PickerView>()) {
    const int components = picker->numberOfComponents();
    // A picker with no components, or whose drawn component is empty, offers nothing this build;
    // the component and row are fixed now, not when the action runs.
    if (components <= 0) continue;
    const int component = static_cast<int>(scene.random.below(static_cast<size_t>(components)));
    const int rows = picker->numberOfRowsInComponent(component);
    if (rows <= 0) continue;
    const int row = static_cast<int>(scene.random.below(static_cast<size_t>(rows)));
    std::weak_ptr<ui::PickerView> weak = picker;
    out.push_back({"pick " + std::to_string(component) + " " + std::to_string(row), 2, [&driver, weak, component, row] {
                     if (auto p = weak.lock()) driver.selectPickerRow(p, component, row);
                   }});
  }
  for (const auto& picker : driver.findAllOf<ui::DatePicker>()) {
    // The draw of 0 to 95, less 8, gives -8 to 87 quarter hours, so the date moves from 120
    // minutes back to 1305 minutes ahead.
    const int quarters = static_cast<int>(scene.random.below(96)) - 8;
    std::weak_ptr<ui::DatePicker> weak = picker;
    out.push_back({"date +" + std::to_string(quarters * 15) + "min", 2, [&driver, weak, quarters] {
                     // The offset is added to the picker's date as it stands when the action runs.
                     if (auto p = weak.lock()) driver.pickDate(p, p->date() + std::chrono::minutes(15 * quarters));
                   }});
  }
}

void addNavigation(MonkeyScene& scene, std::vector<MonkeyAction>& out) {
  auto& driver = scene.driver;
  if (const auto alert = driver.alert()) {
    // Each alert shown is a source of its own: the same question asked
    // again is another confirmation.
    const std::weak_ptr<ui::View> panel = ui::AlertPresenter::shared().top();
    // At 8 per button an alert outweighs almost everything else, so a shown alert is mostly
    // answered next.
    for (const auto& button : alert->buttons) {
      out.push_back(
          {"alert " + button, 8, [&driver, button] { driver.tapAlertButton(button); }, {panel, "alert " + button}});
    }
  }
  // Back is offered only when the shown stack has a screen above its first.
  if (const auto stack = scene.shownStack(); stack && stack->viewControllers().size() > 1) {
    out.push_back({"back", 2, [&driver] { driver.goBack(); }});
  }
  // The three tabs are offered on every build, whatever screen shows.
  for (size_t tab = 0; tab < 3; ++tab) {
    out.push_back({"tab " + std::to_string(tab), 0.4, [&driver, tab] { driver.switchTab(tab); }});
  }
  for (const auto& page : driver.findAllOf<ui::WebView>()) {
    const std::weak_ptr<ui::View> weak = page;
    // Links without text are skipped, since the action names a link only by its text.
    for (const auto& link : page->outline().links) {
      if (link.text.empty()) continue;
      out.push_back({"link " + link.text, 3, [&driver, text = link.text] { driver.followLink(text); },
                     {weak, "link " + link.text}});
    }
  }
}

// What the device does by itself: the network, the application's state,
// positioning, pushes and time.
void addDeviceEvents(MonkeyScene& scene, std::vector<MonkeyAction>& out) {
  auto& driver = scene.driver;
  // Turns a console command into an action that runs it through a new DriverConsole when
  // performed.
  const auto console = [&driver](std::string command) {
    return [&driver, command] { ui::DriverConsole(driver).run(command); };
  };
  // In the background, becoming active weighs 3, so the walk soon returns; in the foreground,
  // going to the background weighs only 0.2.
  const bool background =
      ui::Application::sharedApplication().applicationState() == ui::ApplicationState::Background;
  std::vector<std::pair<std::string, double>> events = {
      {"network off", 0.3},
      {"network wifi", 0.3},
      {"network cell", 0.2},
      {background ? "active" : "background", background ? 3 : 0.2},
      {"locate " + std::string(sample::kSampleLocation), 0.2},
      {"locate 39.9990,116.4800", 0.1},
      {"locate fail", 0.15},
      {R"(push {"title":"","aps":{"alert":"您的订单已发货"}})", 0.15},
      {"token 0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef", 0.1},
  };
  // Each event's command doubles as the action's text.
  for (const auto& [command, weight] : events) out.push_back({command, weight, console(command)});
  static constexpr std::array kWaits = {0.1, 0.3, 0.5, 1.0, 2.0, 5.0, 15.0, 30.0, 60.0};
  // One wait length is drawn per build, from 0.1 to 60.
  const double wait = kWaits[scene.random.below(kWaits.size())];
  char text[32];
  std::snprintf(text, sizeof text, "advance %g", wait);
  out.push_back({text, 2, [&driver, wait] { driver.advance(wait); }});
}

// The console's ways into screens nothing else opens, and the login overlay.
void addConsoleWays(MonkeyScene& scene, std::vector<MonkeyAction>& out) {
  auto& driver = scene.driver;
  // Copied, so each closure asks for the shown stack when it runs rather than when the list is
  // built.
  const auto shownStack = scene.shownStack;
  std::vector<std::pair<std::string, std::function<void()>>> ways;
  for (const auto& [name, make] : console::openableScreens()) {
    ways.emplace_back("open " + name, [shownStack, name = name] { console::openScreen(name, shownStack()); });
  }
  ways.emplace_back("store 2001", [shownStack] { console::openStore(sample::kSupermarketStoreId, shownStack()); });
  ways.emplace_back("about", [shownStack] { console::openAbout(shownStack()); });
  ways.emplace_back("mine", [shownStack] { console::openEarlierMine(shownStack()); });
  // All console ways share a total weight of 0.8; with, say, 10 openable screens plus the three
  // fixed ways, each weighs 0.8 / 13, about 0.06.
  const double each = 0.8 / static_cast<double>(ways.size());
  for (auto& [text, perform] : ways) {
    out.push_back({text, each, [&driver, perform = perform] {
                     perform();
                     driver.settle();
                   }});
  }

  // Sign-in actions appear only while signed out and while no login view is attached.
  if (AccountManager::shareInstance().isLogin || LoginView::shareInstance().superview()) return;
  const auto frontmost = scene.frontmost;
  const auto comeToRest = scene.comeToRest;
  // During the first 8 steps the weight rises by 3 times signInBias: with the default bias of 1,
  // that is 3.3 instead of 0.3. The maker-account sign-in gets half of it.
  const double weight = 0.3 + (scene.step < 8 ? 3 * scene.signInBias : 0);
  // Shows the login form over the frontmost screen; false when no screen is up.
  const auto showLogin = [&driver, frontmost] {
    const auto screen = frontmost();
    if (!screen) return false;
    const auto nothing = [] {};
    // The three callbacks are no-ops.
    LoginView::shareInstance().addSelfToVC(screen, nothing, nothing, nothing);
    driver.settle();
    return true;
  };
  out.push_back(
      {"sign in by SMS (login, type #5666 13912345678, tap 获取验证码, type #5667 246810, tap "
       "确认)",
       weight, [&driver, showLogin, comeToRest] {
         // Each step ends the macro at the first failure, so a missing field or button stops it
         // quietly. Coming to rest after asking for the code lets the app settle before the code
         // is typed.
         if (!showLogin()) return;
         if (!driver.type(driver.findByTag(kPhoneFieldTag), sample::kPhone)) return;
         if (!driver.tapText("获取验证码") || !comeToRest()) return;
         if (!driver.type(driver.findByTag(kCodeFieldTag), sample::kSmsCode)) return;
         if (!driver.tapText("确认")) return;
         comeToRest();
       }});
  // Only a maker-account sign-in shows what the account brings along (the
  // address manager's import of its addresses).
  out.push_back(
      {"sign in with the maker account (login, tap Korvo登录, type #5668 and #5669, tap 确认)",
       weight / 2, [&driver, showLogin, comeToRest] {
         // The forms swap in an animation.
         if (!showLogin() || !driver.tapText("Korvo登录") || !comeToRest()) return;
         // The maker form's fields are found by their own tags, distinct from the SMS form's.
         if (!driver.type(driver.findByTag(kMakerNameFieldTag), sample::kMakerAccount)) return;
         if (!driver.type(driver.findByTag(kMakerPasswordFieldTag), sample::kMakerPassword)) return;
         if (!driver.tapText("确认")) return;
         comeToRest();
       }});
  // Shows the form only and leaves the typing to later random actions.
  out.push_back({"login", 0.2, [showLogin] { showLogin(); }});
}

// A road a shopper takes to a screen where orders go or addresses change,
// as the prompt's lines walk it: the walk reaches those screens often and
// goes on from there by chance. Beside the driver's commands a road knows
// "store <id>" and "open <Screen>" (the console's ways), "root <tab>" (the
// tab, back to its first screen) and "header" (a tap on the home header's
// delivery line, which opens the address chooser).
struct Road {
  const char* name;
  std::vector<std::string> lines;
  double weight;
};

// The home header's delivery line that shows.
std::shared_ptr<ui::View> homeHeaderLine(const std::shared_ptr<ui::NavigationController>& homeTab) {
  // The home screen is taken as the first screen of the given stack; any other type there yields
  // no line.
  const auto home = homeTab && !homeTab->viewControllers().empty()
                        ? std::dynamic_pointer_cast<HomePageViewController>(homeTab->viewControllers().front())
                        : nullptr;
  if (!home || !home->nav) return nullptr;
  // The address label is tried before the no-address label, and the first visible one is returned.
  for (const auto& line : {home->nav->addressLabel, home->nav->noAddressLabel}) {
    if (line && !line->isHidden()) return line;
  }
  return nullptr;
}

// Back, screen by screen, to the first screen of the tab shown; a screen
// whose bar offers no back button is left as its own button would leave it.
bool backToFirstScreen(MonkeyScene& scene) {
  // At most 10 steps back; a deeper stack, or an app that fails to come to rest, yields false.
  for (int i = 0; i < 10; ++i) {
    const auto stack = scene.shownStack();
    if (!stack || stack->viewControllers().size() <= 1) return true;
    // When the driver offers no back button, the screen is popped directly without animation.
    if (!scene.driver.goBack()) stack->popViewControllerAnimated(false);
    scene.driver.settle();
    if (!scene.comeToRest()) return false;
  }
  return false;
}

// Runs one line of a road; whether it went as a user's would.
bool walkLine(MonkeyScene& scene, const std::string& line) {
  auto& driver = scene.driver;
  // The substr offsets skip exactly the prefixes "store " (6) and "open " (5).
  if (line.starts_with("store ")) {
    console::openStore(line.substr(6), scene.shownStack());
  } else if (line.starts_with("open ")) {
    console::openScreen(line.substr(5), scene.shownStack());
  } else if (line.starts_with("root ")) {
    // Back to the first screen of the tab shown, where the tab bar shows,
    // then to the tab and back to its first screen.
    if (!backToFirstScreen(scene) || !driver.switchTab(static_cast<size_t>(std::stoul(line.substr(5)))) ||
        !scene.comeToRest() || !backToFirstScreen(scene)) {
      return false;
    }
  } else if (line == "header") {
    const auto header = homeHeaderLine(scene.shownStack());
    if (!header || !driver.tap(header)) return false;
  } else if (ui::DriverConsole(driver).run(line).starts_with("error")) {
    return false;
  }
  // Every line, console shortcuts included, settles and must come to rest before the next line
  // runs.
  driver.settle();
  return scene.comeToRest();
}

void addRoads(MonkeyScene& scene, std::vector<MonkeyAction>& out) {
  // Roads need a signed-in shopper and no alert up, so an alert is left to the alert actions.
  if (!AccountManager::shareInstance().isLogin || scene.driver.alert()) return;
  // One of the chooser's first three rows is drawn per build.
  static constexpr const char* kChooserRows[] = {"row 0 0", "row 0 1", "row 0 2"};
  const std::vector<std::string> addressForm = {"root 2",          "tap 管理地址",         "tap @add-address",
                                                "type #1 王五",    "type #2 13912345678",  "tap 请选择城市和区域",
                                                "pick 1 0",        "tap 确定"};
  // Both address roads share the form's opening steps and differ only in how the place is filled.
  std::vector<std::string> suggested = addressForm;
  suggested.insert(suggested.end(), {"tap #4", "type #4 国贸", "row 0 0", "type #3 B座2008", "tap 保存"});
  // Without a suggestion picked the form asks the map picker where the place is.
  std::vector<std::string> onTheMap = addressForm;
  onTheMap.insert(onTheMap.end(), {"type #3 B座2008", "tap 保存"});
  std::vector<Road> roads = {
      {"to the supermarket checkout",
       {"store 2001", "tap 新鲜水果", "tap %supermarket_o2o_butn_add_red_normal 0", "tap 去购物车", "tap 去结算"},
       0.2},
      {"to the takeaway checkout",
       {"root 0", "tap %cate", "row 0 0", "row 0 0", "tap %plus 0", "tap %plus 2", "tap 去结算"},
       0.2},
      {"to the flower checkout, a slot and the orderer's phone given",
       {"root 0", "tap %FreshFlowers", "tap 去看看", "tap 加入购物车", "tap %ShopCarLeftCorner", "tap 去结算",
        "row 2 0", "tap Done", "type @手机 13912345678", "tap 完成"},
       0.2},
      {"add an address in the form", suggested, 0.1},
      {"add an address in the form and the map picker", onTheMap, 0.1},
      {"choose an address over the home", {"root 0", "header", kChooserRows[scene.random.below(3)]}, 0.2},
  };
  // The older confirmation needs the maker account's session and an address.
  if (UserManager::sharedUserManager().getUserPin() &&
      AddressManager::sharedAddressManager().getCurrentAddressModel()) {
    // Offered only while a user pin and a current address both exist.
    roads.push_back({"to the older confirmation", {"open OrderManagementVC"}, 0.2});
  }
  for (auto& road : roads) {
    std::string text = std::string("road ") + road.name + " (";
    // The road's text lists its lines, for example "road to the takeaway checkout (root 0, tap
    // %cate, ...)".
    for (size_t i = 0; i < road.lines.size(); ++i) text += (i ? ", " : "") + road.lines[i];
    text += ")";
    // Each road is a journey of its own: another run of it taps other controls.
    const ActionSource source{{}, text + " at step " + std::to_string(scene.step)};
    out.push_back({text, road.weight,
                   [&scene, lines = std::move(road.lines)] {
                     for (const auto& line : lines) {
                       if (!walkLine(scene, line)) return;
                     }
                   },
                   source});
  }
}

}  // namespace

// True when any deeper label occurs anywhere in the text, so "去购物车" and a picture named
// "ShopCarLeftCorner" both count.
bool leadsDeeper(const std::string& label) { return containsAny(label, kDeeperLabels); }

// The empty entry is what makes addTyping offer a clear. With a login form, each of the four
// sample credentials is added twice, so a draw from the 15 entries hits a sample 8 times in 15.
std::vector<std::string> typedInputs(bool loginFormShown) {
  std::string longText;
  for (int i = 0; i < 300; ++i) longText += "长";
  std::vector<std::string> inputs = {"", "12345", "13800138000", "北京市朝阳区建国路", "🌸🎁", longText, "MRV10"};
  if (loginFormShown) {
    for (const char* sample : {sample::kPhone, sample::kSmsCode, sample::kMakerAccount, sample::kMakerPassword}) {
      inputs.emplace_back(sample);
      inputs.emplace_back(sample);
    }
  }
  return inputs;
}

// The add steps run and draw from the scene's random in this order, so reordering them changes
// every seeded walk.
std::vector<MonkeyAction> availableActions(MonkeyScene& scene) {
  std::vector<MonkeyAction> out;
  addTaps(scene, out);
  addRowsAndItems(scene, out);
  addTyping(scene, out);
  addScrolls(scene, out);
  addPickers(scene, out);
  addNavigation(scene, out);
  addDeviceEvents(scene, out);
  addConsoleWays(scene, out);
  addRoads(scene, out);
  return out;
}

}  // namespace mirevo::testing
