#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace mirevo {

// What the home header is shown from: the login state, the delivery place,
// the device's place name, whether a position came since launch, and the
// network flag of the start-up decision.
struct NavInputs {
  bool isLogin = false;
  std::string poiAddress;
  std::string gpsAddress;
  bool isGps = false;
  bool isNetWorkOk = true;
};

// What the header shows. A title left unset keeps what its line showed.
struct NavState {
  enum class Triangle { Hidden, AfterAddress, AfterNoAddress };
  bool loginGroup = false;  // `unLogView` and the "立即登录" button
  bool addressLine = false;
  bool noAddressLine = false;
  std::optional<std::string> askTitle;
  std::optional<std::string> addressTitle;
  std::optional<std::string> noAddressTitle;
  Triangle triangle = Triangle::Hidden;

  friend bool operator==(const NavState&, const NavState&) = default;
};

// The normal state and the failure state of the header.
NavState navState(const NavInputs& in);
NavState navFailState(const NavInputs& in);

// The strip at the top of the home tab: where goods go ("送至：…"), or for a
// logged-out user the device's place and a login button. It keeps no state
// of its own; each refresh reads the account, the delivery context and the
// decision's network flag. Taps go to the owner's actions; the address
// action is kept and sent by no control.
class Nav : public ui::View {
 public:
  static constexpr const char* kLoginPrompt = "登录后即可立即下单";
  static constexpr const char* kNoAddress = "您尚未选择地址";
  static constexpr const char* kLoginButton = "立即登录";
  static constexpr const char* kDeliverTo = "送至：";
  static constexpr const char* kCurrentPlace = "当前位置：";
  static constexpr const char* kNetworkFailure = "网络开小差，请检查网络配置";
  static constexpr const char* kNoPosition = "无法获得您的位置";
  static constexpr double kLineWidth = 240;

  using Action = std::function<void()>;
  Nav(const ui::Rect& frame, Action logAction, Action addressAction, Action changeAddressAction);

  std::shared_ptr<ui::View> unLogView;
  std::shared_ptr<ui::Button> askToLogLabel;
  std::shared_ptr<ui::Button> addressLabel;
  std::shared_ptr<ui::Button> noAddressLabel;
  std::shared_ptr<ui::Button> rightIcon;
  std::shared_ptr<ui::Button> rightBtn;

  void refreshUI();
  void refreshUIFail();
  // The width the text needs in the system font of size 15, at most 240.
  static double getStrWidth(const std::string& text);
  // Where the triangle's box starts after a line of that width: w + 5 + 14,
  // summed in single precision.
  static float triangleX(double width);

  // Kept for the owner; no control sends it.
  const Action& addressAction() const { return addressAction_; }

 private:
  static NavInputs currentInputs();
  void show(const NavState& state);
  void placeTriangleAfter(const ui::Button& line);
  std::shared_ptr<ui::Button> makeLine(const ui::Rect& frame, const Action& action);

  Action logAction_;
  Action addressAction_;
  Action changeAddressAction_;
};

}  // namespace mirevo
