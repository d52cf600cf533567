/*
 * Turns the login state, the delivery place, the device place and the network flag into a
 * NavState, then shows that state on the header's fixed set of views. navState and navFailState
 * are plain functions of NavInputs. refreshUI and refreshUIFail read the inputs from the shared
 * managers and pass the state to show, which sets visibility, titles and the triangle's place.
 */
#include "Classes/Home/Nav.h"

#include <limits>

#include "Classes/Address/AddressManager.h"
#include "Classes/Home/FirstStartApp.h"
#include "Classes/Home/HomeRowLooks.h"
#include "Classes/Login/AccountManager.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

namespace mirevo {
namespace {

using home_rows::kRuleColor;
using home_rows::kTextColor;
constexpr double kFontSize = 15;
// Shared by the logged-out group and both address lines, so all sit in one place and show decides
// which is visible; its 240 width matches kLineWidth.
const ui::Rect kLineFrame{14, 27, 240, 30};

}  // namespace

NavState navState(const NavInputs& in) {
  NavState state;
  if (in.isLogin) {
    if (!in.poiAddress.empty()) {
      state.addressLine = true;
      // A place P, for example, gives kDeliverTo followed by P, and the triangle goes after that
      // text.
      state.addressTitle = Nav::kDeliverTo + in.poiAddress;
      state.triangle = NavState::Triangle::AfterAddress;
    } else {
      state.noAddressLine = true;
      state.noAddressTitle = Nav::kNoAddress;
      // Without a position the line keeps kNoAddress and no triangle is set, so show hides it.
      if (in.isGps) {
        // The place is empty here, so the line reads "送至：".
        state.noAddressTitle = Nav::kDeliverTo + in.poiAddress;
        state.triangle = NavState::Triangle::AfterNoAddress;
      }
    }
    return state;
  }
  state.loginGroup = true;
  // The device's place once the owner has made it the current one.
  state.askTitle = in.gpsAddress.empty() ? "" : Nav::kCurrentPlace + in.poiAddress;
  return state;
}

// No triangle is set here, so show hides it; noAddressTitle stays unset, so that line keeps its
// earlier text.
NavState navFailState(const NavInputs& in) {
  NavState state;
  if (in.isLogin) {
    state.addressLine = !in.poiAddress.empty();
    state.noAddressLine = in.poiAddress.empty();
    // The failure text goes to the address line, shown or not.
    state.addressTitle = in.isNetWorkOk ? "" : Nav::kNetworkFailure;
    return state;
  }
  state.loginGroup = true;
  state.askTitle = in.isNetWorkOk ? "" : Nav::kNoPosition;
  return state;
}

Nav::Nav(const ui::Rect& frame, Action logAction, Action addressAction, Action changeAddressAction)
    : View(frame),
      logAction_(std::move(logAction)),
      addressAction_(std::move(addressAction)),
      changeAddressAction_(std::move(changeAddressAction)) {
  const double screenWidth = ui::Screen::main().bounds().width();
  setBackgroundColor(hexColor("#FBFAF6"));

  unLogView = std::make_shared<ui::View>(kLineFrame);
  unLogView->setBackgroundColor(ui::Color::clearColor());
  askToLogLabel = makeLine({0, 0, 200, 30}, logAction_);
  askToLogLabel->setTitle(std::string(kLoginPrompt));
  unLogView->addSubview(askToLogLabel);
  addSubview(unLogView);

  rightIcon = std::make_shared<ui::Button>(ui::Rect{0, 18, 24, 24});
  auto triangle = std::make_shared<ui::ImageView>(ui::Rect{6, 9, 12, 6});
  triangle->setImage(ui::Image::named("address_triangle.png"));
  triangle->userInteractionEnabled = false;
  rightIcon->addSubview(triangle);
  rightIcon->setHidden(true);
  // The lambda holds its own copy of the action, and an empty one does nothing.
  rightIcon->addAction([action = changeAddressAction_](ui::Control&) { if (action) action(); },
                       ui::kControlEventTouchUpInside);
  addSubview(rightIcon);

  addressLabel = makeLine(kLineFrame, changeAddressAction_);
  addSubview(addressLabel);
  noAddressLabel = makeLine(kLineFrame, changeAddressAction_);
  addSubview(noAddressLabel);

  // 60 wide with a 14-point right margin: x = screen width - 74.
  rightBtn = std::make_shared<ui::Button>(ui::Rect{screenWidth - 74, 29.5, 60, 25});
  rightBtn->setBackgroundImage(ui::Image::named("homeNav_reg"));
  rightBtn->setTitle(std::string(kLoginButton));
  rightBtn->titleLabel()->setFont(ui::Font::systemFont(12));
  rightBtn->setTitleColor(hexColor(kTextColor));
  rightBtn->addAction([action = logAction_](ui::Control&) { if (action) action(); },
                      ui::kControlEventTouchUpInside);
  addSubview(rightBtn);

  const double pixel = 1 / ui::Screen::main().scale();
  auto rule = std::make_shared<ui::View>(ui::Rect{0, frame.height() - pixel, screenWidth, pixel});
  rule->setBackgroundColor(hexColor(kRuleColor));
  addSubview(rule);
}

// The prompt and both address lines share this font, middle truncation and left alignment; a tap
// runs a copy of the action.
std::shared_ptr<ui::Button> Nav::makeLine(const ui::Rect& frame, const Action& action) {
  auto line = std::make_shared<ui::Button>(frame);
  line->titleLabel()->setFont(ui::Font::systemFont(kFontSize));
  line->titleLabel()->setLineBreakMode(ui::LineBreakMode::TruncateMiddle);
  line->setTitleColor(hexColor(kTextColor));
  line->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Left;
  line->addAction([action](ui::Control&) { if (action) action(); }, ui::kControlEventTouchUpInside);
  return line;
}

double Nav::getStrWidth(const std::string& text) {
  const double width = ui::TextMetrics::boundingSize(text, ui::Font::systemFont(kFontSize),
                                                     {std::numeric_limits<double>::infinity(), 30})
                           .width;
  // A 300-point text counts as 240, which keeps the triangle next to the line's end.
  return width > kLineWidth ? kLineWidth : width;
}

// 14 is the line frame's x and 5 is the gap, so a 100-point text puts the box at 119.
float Nav::triangleX(double width) { return static_cast<float>(width) + 5.0F + 14.0F; }

NavInputs Nav::currentInputs() {
  const auto& account = AccountManager::shareInstance();
  const auto& delivery = AddressManager::sharedAddressManager();
  return {account.isLogin, delivery.poiAddress, delivery.gpsAddress, account.isGps,
          FirstStartApp::shareInstance().isNetWorkOk};
}

void Nav::refreshUI() { show(navState(currentInputs())); }

void Nav::refreshUIFail() { show(navFailState(currentInputs())); }

void Nav::show(const NavState& state) {
  // Hidden first so that any state without a triangle leaves it hidden; placeTriangleAfter shows
  // it again.
  rightIcon->setHidden(true);
  rightBtn->setHidden(!state.loginGroup);
  unLogView->setHidden(!state.loginGroup);
  addressLabel->setHidden(!state.addressLine);
  noAddressLabel->setHidden(!state.noAddressLine);
  if (state.askTitle) askToLogLabel->setTitle(*state.askTitle);
  if (state.addressTitle) addressLabel->setTitle(*state.addressTitle);
  if (state.noAddressTitle) noAddressLabel->setTitle(*state.noAddressTitle);
  if (state.triangle == NavState::Triangle::AfterAddress) placeTriangleAfter(*addressLabel);
  if (state.triangle == NavState::Triangle::AfterNoAddress) placeTriangleAfter(*noAddressLabel);
}

void Nav::placeTriangleAfter(const ui::Button& line) {
  const double width = getStrWidth(line.currentTitle());
  const double centreY = unLogView->frame().midY();
  // The line shares unLogView's frame, whose midY is 42, so the box's top is at 28.
  rightIcon->setFrame({triangleX(width), centreY - 14, 24, 24});
  rightIcon->setHidden(false);
}

}  // namespace mirevo
