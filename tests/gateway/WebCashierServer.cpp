/*
 * Serves a loopback cashier whose state lives in the shared sample world. The pay page checks the
 * query's signature and records the sign as a one-use token mapped to the order number. Confirm
 * spends that token and, under the same lock, marks the matching order paid unless the order
 * service refuses it. Query parsing is strict: one malformed pair refuses the whole query.
 */
#include "tests/gateway/WebCashierServer.h"

#include <cctype>

#include "tests/gateway/XhtmlPage.h"
#include "tests/gateway/sample/OrderService.h"

namespace mirevo::testing {
namespace {

// Both are kept in the world JSON under its lock: the one-shot page delay in milliseconds, and a
// map from each issued sign to its order number.
constexpr const char* kDelayKey = "cashierDelayMs";
constexpr const char* kPendingKey = "cashierPending";

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// '+' stays '+', and a '%' without two hex digits after it fails the whole text. "%2" at the end
// fails because i + 2 is not below its length of 2.
std::optional<std::string> percentDecoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexValue(text[i + 1]);
    const int low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return out;
}

// Strings pass unchanged, integers become decimal text, and anything else becomes empty.
std::string formText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return std::to_string(value.get<long long>());
  return "";
}

}  // namespace

std::optional<std::vector<std::pair<std::string, std::string>>> WebCashierServer::parseQuery(
    std::string_view target) {
  const size_t mark = target.find('?');
  std::vector<std::pair<std::string, std::string>> fields;
  if (mark == std::string_view::npos) return fields;
  std::string_view query = target.substr(mark + 1);
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    const size_t equals = pair.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    auto key = percentDecoded(pair.substr(0, equals));
    auto value = percentDecoded(pair.substr(equals + 1));
    // One bad pair refuses the whole query: no '=', a bad escape, or an empty name as in "=1".
    if (!key || !value || key->empty()) return std::nullopt;
    fields.emplace_back(std::move(*key), std::move(*value));
    if (amp == std::string_view::npos) break;
    // A trailing '&' leaves an empty rest and ends the loop without adding an empty pair.
    query = query.substr(amp + 1);
  }
  return fields;
}

WebCashierServer::WebCashierServer(SampleWorld& world, Signer sign) : world_(world), sign_(sign) {
  server_.setName("cashier");
  server_.handle("/fenlo/web/pay",
                 [this](const RecordedRequest& request) { return page(request); });
  server_.handle("/fenlo/web/confirm",
                 [this](const RecordedRequest& request) { return confirm(request); });
  server_.handle("/success",
                 [](const RecordedRequest&) { return xhtmlPage("支付结果", "<p>支付成功</p>"); });
  server_.handle("/failure",
                 [](const RecordedRequest&) { return xhtmlPage("支付结果", "<p>支付未完成</p>"); });
}

Fields WebCashierServer::settings() const {
  return {{"WEB_CASHIER_URL", server_.baseUrl()},
          {"PAYMENT_SUCCESS_URL", successUrl()},
          {"PAYMENT_FAILURE_URL", failureUrl()}};
}

void WebCashierServer::delayNextPage(std::chrono::milliseconds delay) {
  world_.locked([&](Json& data) { data[kDelayKey] = delay.count(); });
}

Reply WebCashierServer::page(const RecordedRequest& request) {
  // Taken and erased in one locked step, so exactly one page gets the delay, whether that page is
  // then accepted or refused.
  const auto delayMs = world_.locked([](Json& data) {
    const long long ms = data.value(kDelayKey, 0LL);
    data.erase(kDelayKey);
    return ms;
  });
  const auto fields = parseQuery(request.target);
  Json unsigned_ = Json::object();
  std::string sign;
  if (fields) {
    for (const auto& [key, value] : *fields) {
      if (key == "sign") {
        // The sign is left out of what is signed; if it appears twice, the last one counts.
        sign = value;
      } else {
        unsigned_[key] = value;
      }
    }
  }
  // The refusal is the default reply for an unparsable query, a missing sign and a mismatch alike.
  Reply reply = xhtmlPage("签名错误", "<p>支付参数校验失败</p>", 403);
  if (fields && !sign.empty() && sign == sign_(unsigned_)) {
    const std::string orderNum = formText(unsigned_.value("merchantOrderNum", Json()));
    // The sign becomes the confirm token. Each signature gets its own pending entry, so two pages
    // for one order each hold a token.
    world_.locked([&](Json& data) { data[kPendingKey][sign] = orderNum; });
    reply =
        xhtmlPage("收银台", "<p>订单号: " + escapeXml(orderNum) + "</p><p>支付金额: " +
                                escapeXml(formText(unsigned_.value("tradeAmount", Json()))) +
                                "</p>" + xhtmlLink("/fenlo/web/confirm?token=" + sign, "确认支付") +
                                xhtmlLink(failureUrl(), "取消支付"));
  }
  reply.delay = std::chrono::milliseconds(delayMs);
  return reply;
}

Reply WebCashierServer::confirm(const RecordedRequest& request) {
  const std::string token = request.queryValue("token").value_or("");
  struct Refusal {
    int status;
    std::string reason;
  };
  // A token pays once, and only an order that still awaits its payment:
  // one paid or cancelled since the token was issued keeps its state.
  const std::optional<Refusal> refused = world_.locked([&](Json& data) -> std::optional<Refusal> {
    Json& pending = data[kPendingKey];
    if (!pending.is_object() || !pending.contains(token)) return Refusal{404, "支付请求已失效，请重新发起支付"};
    const std::string orderNum = formText(pending[token]);
    // Spent before the order is looked up, so a token is used up even when its order is missing or
    // refused.
    pending.erase(token);
    Json& books = data["orders"];
    if (!books.is_object()) return Refusal{404, "订单不存在"};
    // Every account's book is searched, and order ids are compared as text; formText turns a
    // numeric orderId into decimal.
    for (auto& [pin, book] : books.items()) {
      for (auto& order : book) {
        if (formText(order.value("orderId", Json())) != orderNum) continue;
        // A refused order gets a 409 and is left as it is. Otherwise it is marked paid inside the
        // same lock as the token check.
        if (auto reason = sample::paymentRefusal(order)) return Refusal{409, std::move(*reason)};
        sample::markPaid(order);
        return std::nullopt;
      }
    }
    return Refusal{404, "订单不存在"};
  });
  // The reason goes in the title: the in-app web page shows a page by its
  // title and links alone.
  if (refused) return xhtmlPage("支付失败：" + refused->reason, xhtmlLink(failureUrl(), "返回商户"), refused->status);
  return xhtmlPage("支付成功", xhtmlLink(successUrl(), "返回商户"));
}

}  // namespace mirevo::testing
