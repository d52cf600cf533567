/*
 * A client for a push registration service. Every operation is a JSON POST to the service's query
 * path, with field "o" naming the operation, and the reply is decoded to UTF-8 text. Marks in the
 * standard user defaults (registered token, app id, finished log-in, stopped delivery) decide
 * which requests are sent at all. A process-wide singleton, guarded by one mutex, holds the last
 * token seen, a log-in-in-flight flag and the alert presenter. Tag operations fall back to this
 * process's last token when none is stored, and start or stop is sent only when it would change
 * the stored state.
 */
#include "statistics/ZIZozo.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

#include "Common/codec/Digest.h"
#include "Common/codec/Utf8.h"
#include "platform/sys/Bundle.h"
#include "platform/sys/HttpClient.h"
#include "platform/sys/Singleton.h"
#include "platform/sys/UserDefaults.h"
#include "statistics/QZQTA/QTA/QTAText.h"
#include "statistics/QZQTA/QTA/QTAUtils.h"

namespace mirevo {
namespace {

constexpr const char* kLogedKey = "zrploged";
constexpr const char* kOpenUdidKey = "zrpopenudid";
constexpr const char* kDeviceTokenKey = "zrpdevicetoken";
constexpr const char* kAppIdKey = "appId";
constexpr const char* kStopedPushKey = "StopedPush";
// Handed to the completion in place of a service reply when the token equals the stored one.
constexpr const char* kAlreadyRegistered = "以前已经注册过了";

// What the client keeps for the process only.
struct ZRPProcessState {
  std::mutex mutex;
  // Set at every registration before any reply arrives, so tag operations can use a token the
  // service has not confirmed yet.
  std::optional<std::string> lastToken;
  bool loginInFlight = false;
  // Copied out under the mutex before being called.
  ZIZozo::AlertPresenter presenter;
};

ZRPProcessState& processState() { return sys::Singleton<ZRPProcessState>::get(); }

sys::UserDefaults& defaults() { return sys::UserDefaults::standardUserDefaults(); }

std::optional<std::string> nonEmpty(std::optional<std::string> text) {
  // A stored empty string counts as missing, so an empty token is never sent.
  if (text && text->empty()) return std::nullopt;
  return text;
}

// One POST of `parameters` to the service; `answered` gets the reply text of
// a 2xx answer, `failed` every other outcome. Both run on the main loop.
void query(const Json& parameters, std::optional<sys::Seconds> timeout,
           std::function<void(const std::string&)> answered, std::function<void(const sys::Error&)> failed) {
  sys::HttpRequest request;
  request.method = "POST";
  request.url = kZRPServiceURL.value() + "/ios/query";
  request.headers.emplace_back("Content-Type", "application/json; charset=utf-8");
  // The replace handler turns invalid UTF-8 into U+FFFD instead of throwing during dump.
  request.body = parameters.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (timeout) request.timeout = *timeout;
  request.carriesSecrets = true;  // the device's push token and identifiers
  sys::HttpClient::shared().send(std::move(request), [answered = std::move(answered), failed = std::move(failed)](
                                                         const sys::HttpResult& result) {
    if (!result.ok()) {
      if (failed) failed(result.error());
      return;
    }
    // A delivered reply outside 2xx becomes an error whose code is the HTTP status: a 503 gives
    // code 503 in kZRPErrorDomain.
    if (result->status < 200 || result->status > 299) {
      if (failed) {
        failed(sys::Error{kZRPErrorDomain, static_cast<int>(result->status),
                          "Request failed: " + std::to_string(result->status)});
      }
      return;
    }
    if (answered) answered(ZIZozo::replyText(result->body, result->header("Content-Type")));
  });
}

Json parametersFor(const std::string& operation) {
  Json parameters = Json::object();
  parameters["o"] = operation;
  return parameters;
}

void sendTagOperation(const std::string& operation, const Json& tags, const std::string& appId,
                      ZIZozo::CompletedBlock completed, ZIZozo::FailureBlock failure) {
  std::optional<std::string> token = nonEmpty(defaults().stringForKey(kDeviceTokenKey));
  if (!token) {
    auto& state = processState();
    std::lock_guard lock(state.mutex);
    token = state.lastToken;
  }
  // With no stored and no process token, the call returns without running either callback.
  if (!token) return;
  Json parameters = parametersFor(operation);
  parameters["ct"] = *token;
  parameters["aid"] = appId;
  parameters["tags"] = tags;
  query(parameters, std::nullopt, std::move(completed), std::move(failure));
}

void sendDeliveryOperation(bool stop, ZIZozo::CompletedBlock completed, ZIZozo::FailureBlock failure) {
  // Stop (true) goes on only while delivery counts as started, and start (false) only while it is
  // stopped. Otherwise, or without a token or app id, it returns silently.
  if (ZIZozo::isStartedPush() != stop) return;
  const auto token = defaults().stringForKey(kDeviceTokenKey);
  const auto appId = ZIZozo::GetAppId();
  if (!token || !appId) return;
  Json parameters = parametersFor(stop ? "STOP" : "START");
  parameters["ct"] = *token;
  parameters["aid"] = *appId;
  parameters["udid"] = QTAUtils::getSharedDeviceId();
  query(
      parameters, std::nullopt,
      [stop, completed = std::move(completed)](const std::string& reply) {
        // Any 2xx reply other than exactly "success" is dropped, and neither callback runs.
        if (reply != "success") return;
        if (stop) {
          defaults().setString(kStopedPushKey, "YES");
        } else {
          defaults().removeObjectForKey(kStopedPushKey);
        }
        defaults().synchronize();
        if (completed) completed(reply);
      },
      std::move(failure));
}

}  // namespace

std::string ZIZozo::tokenText(const std::vector<uint8_t>& deviceToken) {
  // Each byte becomes two lower-case hex digits: the bytes {0x0A, 0xFF} give "0aff".
  return codec::hexString(deviceToken.data(), deviceToken.size(), codec::HexCase::Lower);
}

std::string ZIZozo::replyText(const std::string& body, const std::optional<std::string>& contentType) {
  std::string charset = "ISO-8859-1";
  if (contentType) {
    std::string lower = *contentType;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (const auto at = lower.find("charset="); at != std::string::npos) {
      // Skips the eight characters of "charset=". For `text/plain; charset="UTF-8"; x`, the
      // lower-cased text gives `"utf-8"; x`. Cutting at ';' leaves `"utf-8"`, and erasing the
      // quotes leaves `utf-8`.
      std::string named = lower.substr(at + 8);
      named = named.substr(0, named.find_first_of("; \t"));
      std::erase(named, '"');
      if (!named.empty()) charset = named;
    }
  }
  // A conversion that succeeds but yields invalid UTF-8 is rejected as well.
  if (auto converted = qta::convertCharset(body, charset, "UTF-8"); converted && codec::isValidUtf8(*converted)) {
    return *converted;
  }
  // An unknown charset or bytes it cannot hold: every byte is a Latin-1 character.
  return qta::convertCharset(body, "ISO-8859-1", "UTF-8").value_or(std::string());
}

void ZIZozo::ZRPRegisterToServer(const std::vector<uint8_t>& deviceToken, const std::string& appId,
                                 CompletedBlock completed, FailureBlock failure) {
  // The log-in is started but not awaited, so the registration request goes out alongside it.
  if (!defaults().boolForKey(kLogedKey)) ZRPInitPushServer(appId);
  const std::string token = tokenText(deviceToken);
  {
    auto& state = processState();
    std::lock_guard lock(state.mutex);
    // Recorded even when the token turns out to be registered already.
    state.lastToken = token;
  }
  if (defaults().stringForKey(kDeviceTokenKey) == token) {
    if (completed) completed(kAlreadyRegistered);
    return;
  }
  Json parameters = parametersFor("REG");
  parameters["ct"] = token;
  parameters["aid"] = appId;
  parameters["udid"] = QTAUtils::getSharedDeviceId();
  query(
      parameters, sys::Seconds(10),
      [token, completed = std::move(completed)](const std::string& reply) {
        if (completed) completed(reply);
        if (reply == "success" || reply.starts_with("E11000")) {
          defaults().setString(kDeviceTokenKey, token);
          defaults().synchronize();
        }
      },
      std::move(failure));
}

void ZIZozo::ZRPInitPushServer(const std::string& appId) {
  const std::string udid = QTAUtils::getSharedDeviceId();
  // The matching stored udid marks a log-in already accepted for this device.
  if (defaults().stringForKey(kOpenUdidKey) == udid) return;
  // The app id is stored even when a log-in in flight makes this call return without a request.
  defaults().setString(kAppIdKey, appId);
  defaults().synchronize();
  {
    // One log-in at a time in this process; the mark of a finished log-in
    // is written only once the service has accepted it, so a failed one is
    // tried again at the next start.
    auto& state = processState();
    std::lock_guard lock(state.mutex);
    if (state.loginInFlight) return;
    state.loginInFlight = true;
  }
  Json parameters = parametersFor("LOGN");
  parameters["aid"] = appId;
  parameters["udid"] = udid;
  const auto finished = [] {
    auto& state = processState();
    std::lock_guard lock(state.mutex);
    state.loginInFlight = false;
  };
  query(
      parameters, std::nullopt,
      [udid, finished](const std::string& reply) {
        if (reply == "success") {
          defaults().setString(kOpenUdidKey, udid);
          defaults().setBool(kLogedKey, true);
          defaults().synchronize();
        }
        // The reply path and the failure path both clear the flag, so a later start can try again.
        finished();
      },
      [finished](const sys::Error&) { finished(); });
}

void ZIZozo::ZRPAddTag(const Json& tags, const std::string& appId, CompletedBlock completed, FailureBlock failure) {
  sendTagOperation("ATAG", tags, appId, std::move(completed), std::move(failure));
}

void ZIZozo::ZRPRemoveTag(const Json& tags, const std::string& appId, CompletedBlock completed,
                          FailureBlock failure) {
  sendTagOperation("RTAG", tags, appId, std::move(completed), std::move(failure));
}

void ZIZozo::ZRPStopPushWithCompeletedBlock(CompletedBlock completed, FailureBlock failure) {
  sendDeliveryOperation(true, std::move(completed), std::move(failure));
}

void ZIZozo::ZRPStartPushWithCompeletedBlock(CompletedBlock completed, FailureBlock failure) {
  sendDeliveryOperation(false, std::move(completed), std::move(failure));
}

// Delivery counts as stopped while any value is stored under the key, whatever it is.
bool ZIZozo::isStartedPush() { return !defaults().objectForKey(kStopedPushKey).has_value(); }

std::optional<std::string> ZIZozo::GetAppId() { return defaults().stringForKey(kAppIdKey); }

void ZIZozo::setAlertPresenter(AlertPresenter presenter) {
  auto& state = processState();
  std::lock_guard lock(state.mutex);
  state.presenter = std::move(presenter);
}

void ZIZozo::ZRPAlertRemoteNotification(const Json& payload) {
  // A non-object payload, a missing key or a non-string value all give an empty string.
  const auto text = [](const Json& object, const char* key) {
    if (!object.is_object()) return std::string();
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  ZRPAlert alert;
  alert.title = text(payload, "title");
  alert.message = payload.is_object() && payload.contains("aps") ? text(payload["aps"], "alert") : std::string();
  alert.buttonTitle = sys::Bundle::mainBundle().localizedString("确定");
  // Falls back to the literal title when the bundle returns an empty string.
  if (alert.buttonTitle.empty()) alert.buttonTitle = "确定";
  AlertPresenter presenter;
  {
    auto& state = processState();
    std::lock_guard lock(state.mutex);
    presenter = state.presenter;
  }
  // Called outside the lock, so a presenter that calls setAlertPresenter does not deadlock on the
  // non-recursive mutex. With no presenter set, the alert is dropped.
  if (presenter) presenter(alert);
}

}  // namespace mirevo
