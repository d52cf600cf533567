#include "Common/NetworkCommon/BrisaNetWorkBase.h"

#include <utility>

#include "Common/CommonUtilityTable.h"
#include "Common/NetworkCommon/URICode.h"
#include "Common/codec/Utf8.h"
#include "platform/sys/Bundle.h"
#include "platform/sys/DeviceInfo.h"
#include "platform/sys/Log.h"
#include "platform/sys/RunLoop.h"

namespace mirevo {
namespace {

constexpr const char* kBrisaNetWorkBaseComponent = "BrisaNetWorkBase";
constexpr const char* kFunctionIdSuffix = "?functionId=";

// The fields as they follow an address that has no function id: an address
// ready for a field ("...?", "...&") or awaiting a value ("...=", as the
// gateway's address without its function id) takes them as they are; one
// whose query ends in a value gets "&" first, one without a query "?", so
// that a field never runs into the address's last value.
std::string joinedToQuery(std::string_view address, const std::string& fields) {
  if (fields.empty() || address.ends_with('?') || address.ends_with('&') || address.ends_with('=')) return fields;
  const std::string_view rest = std::string_view(fields).substr(fields.front() == '&' ? 1 : 0);
  return (address.find('?') == std::string_view::npos ? "?" : "&") + std::string(rest);
}

// A field value as it travels: the value's text (lists and dictionaries as
// their JSON text), or nothing for a null or an empty list: a missing value is
// never sent as a placeholder.
struct FieldValue {
  std::optional<std::string> text;
  bool isText = false;  // only texts, lists and dictionaries go into a GET query
};

FieldValue convert(const Json& value) {
  const bool nothing = value.is_null() || value.is_binary() || value.is_discarded() ||
                       (value.is_array() && value.empty());
  if (nothing) return {};
  return {textOfValue(value), value.is_string() || value.is_structured()};
}

}  // namespace

std::string BrisaNetWorkBase::userAgent() {
  const auto& device = sys::DeviceInfo::current();
  const auto& bundle = sys::Bundle::mainBundle();
  std::string version = bundle.shortVersion();
  if (const std::string build = bundle.version(); build != version) version += " rv:" + build;
  return "Brisa " + version + " (" + device.model() + "; " + device.systemName() + " " +
         device.systemVersion() + "; " + device.localeIdentifier() + ")";
}

BrisaNetWorkBase::BrisaNetWorkBase(std::weak_ptr<BrisaNetworkBaseDelegate> delegateIn)
    : delegate(std::move(delegateIn)) {}

BrisaNetWorkBase::~BrisaNetWorkBase() { cancel(); }

sys::HttpRequest BrisaNetWorkBase::createRequestInstanceWithSetup(const BrisaRequestSetup& setup,
                                                                  const Json& params) {
  const auto field = [&params](const char* key) -> const Json* {
    const auto it = params.find(key);
    return it == params.end() ? nullptr : &*it;
  };

  std::string base = kProductGatewayUrl.value();
  if (const Json* url = field("serverUrl"); url && commonUtilityTable.isNonEmptyString(*url)) {
    base = url->get<std::string>();
  }

  // The parts in order: the body, then the extra and client fields.
  std::vector<std::pair<std::string, const Json*>> entries;
  const Json braces = "{}";
  if (const Json* body = field("body"); body && !body->empty() && (body->is_object() || body->is_array())) {
    entries.emplace_back("body", body);
  } else if (setup.isMrvService) {
    entries.emplace_back("body", &braces);
  }
  if (const Json* extra = field("specialParams"); extra && extra->is_object()) {
    for (const auto& [key, value] : extra->items()) entries.emplace_back(key, &value);
  }

  std::string query;
  // A field given twice goes once, with the later value, where it first came.
  Json form = Json::object();
  bool first = true;
  for (const auto& [key, value] : entries) {
    // The separator counts every field, also one the query leaves out.
    const std::string separator = first ? "" : "&";
    first = false;
    const FieldValue converted = convert(*value);
    if (!converted.text) continue;
    form[key] = *converted.text;
    if (converted.isText && !converted.text->empty()) {
      query += separator + key + "=" + URICode::escapeURIComponent(*converted.text);
    }
  }

  std::string address = base;
  if (base.ends_with(kFunctionIdSuffix) && !setup.functionId.empty()) {
    address = base + setup.functionId;
    query = "&" + query;
  } else {
    query = joinedToQuery(address, query);
  }

  sys::HttpRequest request;
  const Json* method = field("method");
  if (method && method->is_string() && method->get<std::string>() == "POST") {
    request.method = "POST";
    request.url = address;
    setupRequestByPostWithRequest(request, form);
  } else {
    request.method = "GET";
    request.url = address + query;
  }
  if (base.empty()) request.url.clear();
  request.timeout = sys::Seconds(setup.timeOutSeconds == 0 ? 30.0 : setup.timeOutSeconds);

  if (const Json* headers = field("requestHeader"); headers && headers->is_object()) {
    for (const auto& [name, value] : headers->items()) {
      const FieldValue converted = convert(value);
      if (converted.text) request.headers.emplace_back(name, *converted.text);
    }
  }
  if (!sys::hasField(request.headers, "User-Agent")) request.headers.emplace_back("User-Agent", userAgent());
  // One connection per request: nothing is kept open between requests.
  request.headers.emplace_back("Connection", "close");
  request.useCache = false;
  // Every request carries the device's identifiers, and once signed in the
  // pin, the body's signature and the push token.
  request.carriesSecrets = true;
  return request;
}

void BrisaNetWorkBase::setupRequestByPostWithRequest(sys::HttpRequest& request, const Json& data) {
  if (data.is_string()) {
    request.body += data.get<std::string>();
    return;
  }
  if (!data.is_object()) return;
  for (const auto& [key, value] : data.items()) {
    if (key.empty()) continue;
    const FieldValue converted = convert(value);
    if (converted.text) request.form.emplace_back(key, *converted.text);
  }
}

void BrisaNetWorkBase::requestWithSetup(const std::shared_ptr<BrisaRequestSetup>& setup, const Json& params) {
  sys::HttpRequest request = createRequestInstanceWithSetup(*setup, params);
  {
    std::lock_guard lock(mutex_);
    request_ = request;
    requestSetupModel_ = setup;
  }
  std::weak_ptr<BrisaNetWorkBase> weak = weak_from_this();
  if (request.url.empty()) {
    // Nothing to send to: end the request all the same, later on the main
    // loop like every other outcome, so its caller is never left waiting.
    sys::Log::error(kBrisaNetWorkBaseComponent, "request without an address: " + setup->functionId);
    sys::RunLoop::main().post([weak] {
      auto self = weak.lock();
      if (!self) return;
      bool pending = false;
      {
        std::lock_guard lock(self->mutex_);
        pending = self->requestSetupModel_ != nullptr;
      }
      if (pending) {
        self->didRequestFailed(sys::Error{sys::kHttpErrorDomain, sys::kHttpInvalidRequest,
                                          "no address to send the request to"});
      }
    });
    return;
  }
  const auto id = sys::HttpClient::shared().send(request, [weak](const sys::HttpResult& result) {
    auto self = weak.lock();
    if (!self) return;
    {
      std::lock_guard lock(self->mutex_);
      self->requestId_.reset();
      self->finished_ = true;
    }
    if (result.ok()) {
      self->didRequestFinished(result.value());
    } else {
      self->didRequestFailed(result.error());
    }
  });
  std::lock_guard lock(mutex_);
  // The reply may have come already (the request started off the main loop).
  if (!finished_) requestId_ = id;
}

void BrisaNetWorkBase::cancel() {
  std::optional<sys::HttpRequestId> running;
  {
    std::lock_guard lock(mutex_);
    running = std::exchange(requestId_, std::nullopt);
    // A pending "no address" report is dropped with the description.
    requestSetupModel_.reset();
  }
  if (running) sys::HttpClient::shared().cancel(*running);
}

void BrisaNetWorkBase::dropDelegate() {
  std::lock_guard lock(mutex_);
  delegate.reset();
}

std::shared_ptr<BrisaNetworkBaseDelegate> BrisaNetWorkBase::receiver() {
  std::lock_guard lock(mutex_);
  return delegate.lock();
}

void BrisaNetWorkBase::didRequestFinished(const sys::HttpResponse& response) {
  // The description goes with the report, so that a finished worker no longer
  // holds the callbacks and whatever they captured.
  BrisaReport report;
  {
    std::lock_guard lock(mutex_);
    report.requestSetupModel = std::move(requestSetupModel_);
    report.requestHeader = request_.headers;
  }
  std::optional<sys::Error> error;
  report.resultData = parserJsonWithData(response.body, error);
  auto listener = receiver();
  if (!listener) return;
  if (error) {
    report.error = std::move(error);
    listener->networkDidFail(*this, report);
  } else {
    listener->networkDidSuccess(*this, report);
  }
}

void BrisaNetWorkBase::didRequestFailed(const sys::Error& error) {
  BrisaReport report;
  {
    std::lock_guard lock(mutex_);
    report.requestSetupModel = std::move(requestSetupModel_);  // released also when nobody hears
  }
  auto listener = receiver();
  if (!listener) return;
  report.error = error;
  listener->networkDidFail(*this, report);
}

std::optional<Json> BrisaNetWorkBase::parserJsonWithData(std::string_view data,
                                                         std::optional<sys::Error>& errorMsg) {
  std::optional<Json> value;
  const bool text = codec::isValidUtf8(data);
  const bool object = text && data.size() >= 2 && data.front() == '{' && data.back() == '}';
  const bool array = text && data.size() >= 2 && data.front() == '[' && data.back() == ']';
  if (object || array) {
    auto parsed = object ? commonUtilityTable.dictionaryFromJsonString(data)
                         : commonUtilityTable.arrayFromJsonString(data);
    if (!parsed.ok()) {
      errorMsg = parsed.error();
      return std::nullopt;
    }
    value = std::move(parsed).value();
  }
  if (!value) {
    errorMsg = sys::Error{kParserJsonErrorDomain, 1, "无法解析JSON数据"};
    return std::nullopt;
  }
  if (data == "{}" || data == "[]") {
    errorMsg = sys::Error{kParserJsonErrorDomain, 2, "服务器返回空数据"};
  }
  return value;
}

std::optional<Json> BrisaNetWorkBase::parseXMLWithData(std::string_view data,
                                                       std::optional<sys::Error>& errorMsg) {
  auto parsed = commonUtilityTable.dictionaryFromXmlString(data);
  if (!parsed.ok()) {
    errorMsg = parsed.error();
    return std::nullopt;
  }
  if (!parsed.value().is_object()) {
    errorMsg = sys::Error{kPaserXMLErrorDomain, 1, "无法解析XML数据"};
    return std::nullopt;
  }
  return std::move(parsed).value();
}

}  // namespace mirevo
