#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sys/Settings.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace mirevo {

// The hosts a field left empty falls back to.
extern const sys::Setting kCustomServerGatewayHost;
extern const sys::Setting kCustomServerMessageHost;
extern const sys::Setting kCustomServerColorHost;

// User defaults of the typed hosts.
inline constexpr const char* kCustomServerGWKey = "CustomServer_GW";
inline constexpr const char* kCustomServerMSGKey = "CustomServer_MSG";
inline constexpr const char* kCustomServerCOLORKey = "CustomServer_COLOR";
inline constexpr const char* kCustomServerMKey = "CustomServer_M";

// A panel to type four server hosts by hand (gateway, message, colour-buy,
// M). OK saves them in user defaults, an empty field as its default, and
// tells the owner, who then reads the service addresses made from them.
class CustomServerView : public ui::View, public ui::TextFieldDelegate {
 public:
  using Confirm = std::function<void()>;

  static std::shared_ptr<CustomServerView> make(const ui::Rect& frame, Confirm onConfirm);
  CustomServerView(const ui::Rect& frame, Confirm onConfirm);
  ~CustomServerView() override;

  std::shared_ptr<ui::TextField> serverField;
  std::shared_ptr<ui::TextField> messageField;
  std::shared_ptr<ui::TextField> colorField;
  std::shared_ptr<ui::TextField> mServerField;
  std::string defaultGW;
  std::string defaultMsg;
  std::string defaultColor;
  std::string defaultM;

  // "http://<host>/client.action?functionId=" of the gateway and message
  // fields, "http://<host>/client.action?" of the colour-buy field; nothing
  // for an empty field.
  std::optional<std::string> setupServerUrl() const;
  std::optional<std::string> setupMessageUrl() const;
  std::optional<std::string> setupColorBuyUrl() const;
  // "http://<host>/union/index.action", or the field's empty text.
  std::string setupMServerUrl() const;

  void clicked();
  void save();
  void hideKeyBoard();
  std::shared_ptr<ui::TextField> createTextFieldWithPlaceholder(const std::string& placeholder);
  std::shared_ptr<ui::ImageView> createLineImageView();

 private:
  void setupSubViews();
  Confirm onConfirm_;
};

}  // namespace mirevo
