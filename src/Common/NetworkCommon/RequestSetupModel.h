#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/sys/Error.h"
#include "platform/sys/HttpClient.h"
#include "platform/sys/Json.h"
#include "Common/NetworkCommon/MainGateway.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Image.h"

namespace mirevo {

class CustomActivityIndicatorView;
class QZRequestSetup;

// Whether an address ends in "?functionId=", so that further fields join it
// with "&" (else they start a query with "?").
bool endsWithFunctionIdMark(std::string_view address);

// What a worker reports about one request: its reply bytes or its error,
// and what went with them.
struct QZNetworkResult {
  std::optional<std::string> result;  // the reply body, when there was one
  std::optional<sys::Error> error;
  std::shared_ptr<QZRequestSetup> requestSetupModel;
  sys::HttpFields responseHeader;
  long responseStatus = 0;
  // The HTTP request as it was sent.
  std::shared_ptr<const sys::HttpRequest> requestInstance;
};

// The result object a finish callback receives: nothing (no reply), the
// read reply (JSON or the XML dictionary), the reply bytes left unread, or,
// after a reply that failed, the worker's whole report.
struct QZResultObject {
  std::variant<std::monostate, Json, std::string, QZNetworkResult> value;

  bool isEmpty() const { return std::holds_alternative<std::monostate>(value); }
  const Json* json() const { return std::get_if<Json>(&value); }
  const std::string* bytes() const { return std::get_if<std::string>(&value); }
  const QZNetworkResult* report() const { return std::get_if<QZNetworkResult>(&value); }
};

// One request to the main gateway: the operation and its parameters, the
// address and method, further fields, how it shows that it runs (the shared
// wait dialog, an inline spinner), how its reply is read, whether it is
// cached and retried, and the caller's callbacks. Filled by its caller,
// started once; the client then holds it until the request has ended.
//
// The three field callbacks receive the description that holds them, so a
// default callback reads its own description's flags without keeping a
// reference to it.
class QZRequestSetup {
 public:
  using FinishBlock =
      std::function<void(const QZResultObject& result, const std::optional<sys::Error>& error)>;
  using CancelBlock = std::function<void()>;
  using FieldsBlock = std::function<Json(const QZRequestSetup& setup)>;
  using SignBlock = std::function<std::optional<Json>(const Json& fields)>;
  using ProgressBlock = std::function<void(int64_t done, int64_t total)>;
  // The hidden button image or label text of a shown inline spinner.
  using TempObject = std::variant<std::monostate, ui::Image, std::string>;

  static constexpr int32_t kParseJSON = 0;
  static constexpr int32_t kParseXML = 1;

  QZRequestSetup();  // init: the defaults, in the system's order
  virtual ~QZRequestSetup() = default;
  QZRequestSetup(const QZRequestSetup&) = delete;
  QZRequestSetup& operator=(const QZRequestSetup&) = delete;

  static std::shared_ptr<QZRequestSetup> model() { return std::make_shared<QZRequestSetup>(); }

  // The default callbacks.
  static Json clientParams(const QZRequestSetup& setup);
  static Json marketUsid(const QZRequestSetup& setup);
  // {"st", "sv", "sign"} over functionId, body and openudid, or nothing when
  // `fields` holds no text "functionId" or no "body".
  static std::optional<Json> signFields(const Json& fields);

  // Sets `showDailog` and `canCancel` together; the only way to set them.
  void waitDailog(bool show, bool cancellable);
  bool showDailog() const { return showDailog_; }
  bool canCancel() const { return canCancel_; }

  // Shows or hides `activity` inside its button or label; nothing without one.
  void showActivity(bool show);

  // MD5 (lower-case hex) of `functionId` followed by the JSON text of
  // `params`; nothing when both are empty. The client keys requests otherwise.
  std::optional<std::string> getSingleKey() const;

  FinishBlock finishBlock;
  CancelBlock cancelBlock;
  FieldsBlock specialParamsBlock;
  // Consulted only while `specialParamsBlock` is set.
  FieldsBlock marketUsidBlock;
  SignBlock signBlock;
  // 0 JSON, 1 XML; any other value hands the reply bytes on unread.
  int32_t parseType = kParseJSON;
  std::string identifier;
  std::string url;  // kept; nothing reads it
  std::string functionId;
  // A description with 0 is skipped in a batch.
  int32_t functionType = 1;
  std::string resultKey;  // kept; nothing reads it
  std::string className;  // kept; nothing reads it
  // "POST" sends a form; any other text a GET with the fields in the query;
  // empty means "GET".
  std::string reqeustMethod = "POST";
  // Runs the request on the calling thread, which it blocks until the end.
  // The main thread never blocks on I/O: started there, the request runs as
  // any other.
  bool synchronous = false;
  // The body parameters: travel as the JSON text of "body", signed.
  Json params = Json::object();
  // Further fields after "body" and before the client fields: an object, or
  // null for none.
  Json additionParams;
  std::shared_ptr<CustomActivityIndicatorView> activity;
  bool specialParams = true;  // read by the delegate layer only
  // Lets the marketing callback add "usid".
  bool handleOpenURL = false;
  // Upload progress of a POST, download progress of a GET.
  ProgressBlock progressView;
  std::optional<std::string> loadingText;
  // The address `functionId` is appended to; a request without one is not sent.
  std::string serverURL;
  // Extra HTTP header fields: an object of name to text, or null.
  Json requestHeader;
  TempObject tempObject;
  Json userInfo;  // the caller's; the client does not read it
  // A failed request answers from the response cache when it holds the reply.
  bool failUseCache = false;
  // A request answers from the response cache before it is sent, and a
  // successful reply is stored.
  bool shouldCache = false;
  // Delays in seconds, one per further attempt: numbers or number texts.
  Json retryInterval;
  // The index of the delay in use; -1 before the first retry and after the
  // schedule has run out.
  int32_t retryIndex = -1;
  bool httpsUsedCertificateIdentity = false;  // kept; nothing reads it
  // Seconds; 0 or less means 30 for POST and 10 for GET.
  double timeOut = 0;
  bool showActivityIndicator = true;  // kept; nothing reads it
  // Keep the session cookies of the replies and send them.
  bool useSessionPersistence = true;
  // Sends the request kit's version as "clientVersion".
  bool isUseQZAppClientVersion = false;

 private:
  bool showDailog_ = false;
  bool canCancel_ = false;
};

// A delay of a retry schedule: a number, or a text read as the number it
// begins with ("5" is 5 seconds); anything else, or a negative delay, is 0.
double retryDelaySeconds(const Json& value);

// The description every caller makes: it may also add the marketing "usid".
class RequestSetupModel : public QZRequestSetup {
 public:
  RequestSetupModel();
  static std::shared_ptr<RequestSetupModel> model() {
    return std::make_shared<RequestSetupModel>();
  }
};

}  // namespace mirevo
