/*
 * Builds the default request description for main-gateway calls: the gateway address, the client
 * fields, an optional marketing "usid", and the signature over functionId, body and openudid. The
 * constructor installs clientParams and signFields as the field and signing callbacks, and
 * RequestSetupModel adds marketUsid. Each callback receives the description, so it reads that
 * description's flags when it runs. showActivity parks a button's image or a label's text in
 * tempObject while the spinner runs and restores it on hide, so a show(true) must come before the
 * matching show(false).
 */
#include "Common/NetworkCommon/RequestSetupModel.h"

#include <cmath>
#include <cstdlib>

#include "Common/CommonUtilityTable.h"
#include "Common/CustomActivityIndicatorView.h"
#include "Common/NetworkCommon/CPACPSManager.h"
#include "Common/NetworkCommon/GPSManager.h"
#include "Common/NetworkCommon/SecurityManager.h"
#include "platform/sys/Uuid.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace mirevo {

std::string mainGatewayUrl() {
  std::string address = kMainGatewayUrl.value();
  return address.empty() ? "https://" + kMainGatewayHost.value() + "/client.action?functionId=" : address;
}

// Each new description gets its own fresh UUID text as identifier and reads the gateway address
// once, at construction.
QZRequestSetup::QZRequestSetup()
    : specialParamsBlock(&QZRequestSetup::clientParams),
      signBlock(&QZRequestSetup::signFields),
      identifier(sys::newUuidText()),
      serverURL(mainGatewayUrl()) {}

bool endsWithFunctionIdMark(std::string_view address) {
  constexpr std::string_view kMark = "?functionId=";
  // The size check comes first so substr never gets an offset past the end; "a?functionId=" (13
  // characters) compares its last 12 with the mark.
  return address.size() >= kMark.size() && address.substr(address.size() - kMark.size()) == kMark;
}

double retryDelaySeconds(const Json& value) {
  double seconds = 0;
  if (value.is_number()) {
    seconds = value.get<double>();
  } else if (value.is_string()) {
    // strtod reads only the leading number: "5s" gives 5, "abc" gives 0.
    seconds = std::strtod(value.get_ref<const std::string&>().c_str(), nullptr);
  }
  // NaN, infinities, zero and negatives all become 0: "-3" gives 0, and "inf" gives 0.
  return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

// Only this subclass installs the marketing callback; a plain QZRequestSetup leaves
// marketUsidBlock empty.
RequestSetupModel::RequestSetupModel() { marketUsidBlock = &QZRequestSetup::marketUsid; }

Json QZRequestSetup::clientParams(const QZRequestSetup& setup) {
  Json params = commonUtilityTable.clientDeviceParams();
  // When the flag is set, this overwrites any clientVersion the device parameters already hold.
  if (setup.isUseQZAppClientVersion)
    params["clientVersion"] = commonUtilityTable.requestSdkVersion();
  // An empty area is no area: the field is left out, never sent empty.
  if (const auto area = GPSManager::sharedGPSManager().getPromotionLinkAddress();
      area && !area->empty()) {
    params["area"] = *area;
  }
  return params;
}

Json QZRequestSetup::marketUsid(const QZRequestSetup& setup) {
  auto& affiliate = CPACPSManager::sharedCPACPSManager();
  // A "usid" comes only when three conditions hold: the affiliate manager holds a non-empty
  // context object, this description opted in, and a usid is known. In every other case the
  // callback returns null.
  if (const Json context = affiliate.handleOpenURLContext();
      !context.is_object() || context.empty())
    return nullptr;
  if (!setup.handleOpenURL) return nullptr;
  const auto usid = affiliate.usid();
  if (!usid) return nullptr;
  return Json{{"usid", *usid}};
}

std::optional<Json> QZRequestSetup::signFields(const Json& fields) {
  if (!fields.is_object()) return std::nullopt;
  const auto functionId = fields.find("functionId");
  const auto body = fields.find("body");
  if (functionId == fields.end() || !functionId->is_string() || body == fields.end())
    return std::nullopt;
  // Only these three fields go into a fresh object, so other entries of `fields` never enter the
  // signature, and openudid always comes from the shared device id.
  Json values = Json::object();
  values["functionId"] = *functionId;
  values["body"] = *body;
  values["openudid"] = commonUtilityTable.sharedDeviceId();
  return SecurityManager::signWithDict(values, {"functionId", "body", "openudid"});
}

void QZRequestSetup::waitDailog(bool show, bool cancellable) {
  showDailog_ = show;
  canCancel_ = cancellable;
}

void QZRequestSetup::showActivity(bool show) {
  if (!activity) return;
  const auto enclosing = activity->superview();
  // A button or label superview gets its content hidden; any other superview only has the spinner
  // animated.
  if (const auto button = std::dynamic_pointer_cast<ui::Button>(enclosing)) {
    button->titleLabel()->setHidden(show);
    if (show) {
      const auto image = button->imageForState(ui::kControlStateNormal);
      // Without a normal-state image, monostate is stored, so on hide get_if finds no Image and
      // the button is left imageless.
      tempObject = image ? TempObject(*image) : TempObject();
      button->setImage(std::nullopt, ui::kControlStateNormal);
    } else if (const auto* image = std::get_if<ui::Image>(&tempObject)) {
      button->setImage(*image, ui::kControlStateNormal);
    }
  } else if (const auto label = std::dynamic_pointer_cast<ui::Label>(enclosing)) {
    if (show) {
      // The label text is saved in the same slot the button image would use; a later hide restores
      // whichever kind matches the superview.
      tempObject = label->text();
      label->setText("");
    } else if (const auto* text = std::get_if<std::string>(&tempObject)) {
      label->setText(*text);
    }
  }
  if (show) {
    activity->startAnimating();
  } else {
    activity->stopAnimating();
  }
}

std::optional<std::string> QZRequestSetup::getSingleKey() const {
  std::string text = functionId;
  // Arrays and objects go through the JSON writers and a string is appended raw, while any other
  // kind adds nothing. functionId "a" with params "x" therefore hashes "ax", and a writer failure
  // adds empty text.
  if (params.is_array()) {
    text += commonUtilityTable.jsonStringFromArray(params).value_or("");
  } else if (params.is_object()) {
    text += commonUtilityTable.jsonStringFromDictionary(params).value_or("");
  } else if (params.is_string()) {
    text += params.get<std::string>();
  }
  return commonUtilityTable.md5LowerHex(Json(text));
}

}  // namespace mirevo
