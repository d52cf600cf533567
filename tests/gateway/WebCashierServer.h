#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/gateway/LoopbackServer.h"
#include "tests/gateway/sample/SampleWorld.h"

namespace mirevo::testing {

// The loopback web cashier of the sample world. "/fenlo/web/pay" checks
// its query against the payment signature ("sign", computed as the pay
// sign computes it) and answers an XHTML page "收银台" with the order and
// its amount and the links "确认支付" and "取消支付"; "确认支付" marks the
// order of the order book paid (at its step "已付款") and answers
// "支付成功" with the link "返回商户" to the success address; "取消支付"
// leads to the failure address. A query that does not match its signature
// gets "签名错误". Each page's token pays once, and only an order still
// awaiting its payment: a second token, or one whose order was paid or
// cancelled since, gets "支付失败" with the reason in its title (what the
// in-app web page shows) and pays nothing.
class WebCashierServer {
 public:
  using Signer = std::string (*)(const Json& fields);

  WebCashierServer(SampleWorld& world, Signer sign);

  // WEB_CASHIER_URL and the shell's PAYMENT_SUCCESS_URL and
  // PAYMENT_FAILURE_URL, all on this server.
  Fields settings() const;
  std::string baseUrl() const { return server_.baseUrl(); }
  std::string successUrl() const { return server_.url("/success"); }
  std::string failureUrl() const { return server_.url("/failure"); }

  // The next cashier page answers that much later, once.
  void delayNextPage(std::chrono::milliseconds delay);
  size_t pageCount() const { return server_.requests("/fenlo/web/pay").size(); }
  std::vector<RecordedRequest> requests() const { return server_.requests(); }
  // Keeps only the latest `bound` records, for a server that runs long.
  void keepRecentRecords(size_t bound) { server_.setRecordBound(bound); }
  void stop() { server_.stop(); }

  // The query's fields in their order, each percent-decoded ("+" stays).
  static std::optional<std::vector<std::pair<std::string, std::string>>> parseQuery(
      std::string_view target);

 private:
  Reply page(const RecordedRequest& request);
  Reply confirm(const RecordedRequest& request);

  SampleWorld& world_;
  Signer sign_;
  LoopbackServer server_;
};

}  // namespace mirevo::testing
