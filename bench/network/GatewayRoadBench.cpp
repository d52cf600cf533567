// One product-gateway request and its reply parse through `BrisaNetWork`
// (client fields, request key, worker, HTTP client, reply rules, main-loop
// hand-off) against plain libcurl and nlohmann sending the very request the
// client sent (method, address, headers, body; "Connection: close" included)
// to the same loopback gateway and parsing the same reply.
#include <curl/curl.h>

#include <cstdio>
#include <string>

#include "Common/NetworkCommon/BrisaNetWork.h"
#include "bench/support/InterleavedRatio.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Settings.h"
#include "tests/gateway/ProductGatewayServer.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using namespace mirevo;

constexpr const char* kOperation = "addressmrv/getAddressList";

// A reply of the size of an address list of twenty entries.
Json sampleResult() {
  Json list = Json::array();
  for (int i = 0; i < 20; ++i) {
    list.push_back(Json{{"id", 1000 + i}, {"name", "张三"}, {"mobile", "13800001111"},
                        {"fullAddress", "北京市朝阳区建国路" + std::to_string(i) + "号"}, {"poi", "国贸"},
                        {"longitude", 116.46}, {"latitude", 39.91}, {"cityId", 1}, {"open", 1}});
  }
  return list;
}

std::shared_ptr<BrisaRequestSetupModel> describe() {
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = kOperation;
  setup->params = Json{{"pin", "pin-1"}};
  return setup;
}

size_t collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// The request the client sent, replayed with plain libcurl calls on one
// handle. Headers curl writes itself from other options (length, host, the
// accepted encodings) come from those options, so the bytes are the same.
class PlainExchange {
 public:
  PlainExchange(const testing::ProductGatewayServer& gateway, const testing::RecordedRequest& sent)
      : url_(gateway.url(sent.target)), body_(sent.body) {
    curl_ = curl_easy_init();
    curl_easy_setopt(curl_, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &reply_);
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    for (const auto& [name, value] : sent.headers) {
      if (sys::equalsIgnoringCase(name, "Host") || sys::equalsIgnoringCase(name, "Content-Length")) continue;
      if (sys::equalsIgnoringCase(name, "Accept-Encoding")) {
        encodings_ = value;
        curl_easy_setopt(curl_, CURLOPT_ACCEPT_ENCODING, encodings_.c_str());
        continue;
      }
      headers_ = curl_slist_append(headers_, (name + ": " + value).c_str());
    }
    // Only what the client sent: no "Expect" of curl's own.
    if (!sys::hasField(sent.headers, "Expect")) headers_ = curl_slist_append(headers_, "Expect:");
    if (!sys::hasField(sent.headers, "Accept")) headers_ = curl_slist_append(headers_, "Accept:");
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_);
    if (sent.method == "POST") {
      curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body_.data());
      curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
    }
  }
  ~PlainExchange() {
    curl_easy_cleanup(curl_);
    curl_slist_free_all(headers_);
  }
  PlainExchange(const PlainExchange&) = delete;
  PlainExchange& operator=(const PlainExchange&) = delete;

  size_t run() {
    reply_.clear();
    if (curl_easy_perform(curl_) != CURLE_OK) return 0;
    const Json parsed = Json::parse(reply_, nullptr, false);
    return parsed.is_object() && parsed.contains("result") ? parsed["result"].size() : 0;
  }

 private:
  std::string url_;
  std::string body_;
  std::string encodings_;
  std::string reply_;
  CURL* curl_ = nullptr;
  curl_slist* headers_ = nullptr;
};

size_t throughClient(BrisaNetWork& client) {
  size_t entries = 0;
  bool done = false;
  client.startWithSetup(
      describe(),
      [&](const sys::Result<Json>& outcome) {
        done = true;
        if (outcome.ok()) entries = outcome.value()["result"].size();
      },
      nullptr);
  sys::RunLoop::main().runUntil([&] { return done; }, sys::Seconds(5));
  return entries;
}

}  // namespace

int main() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  int status = 0;
  {
    testing::TemporaryDirectory dataDir{"mirevo-bench-network"};
    sys::Settings::overrideForTesting("DATA_DIR", dataDir.path().string());
    testing::ProductGatewayServer gateway;
    gateway.useAsProductGateway();
    gateway.answer(kOperation, sampleResult());
    sys::RunLoop::main().bindToCurrentThread();
    sys::RunLoop::main().useRealClock();
    auto client = std::make_shared<BrisaNetWork>();

    if (throughClient(*client) != 20 || gateway.calls().empty()) {
      std::fprintf(stderr, "gateway-road: the client got no reply\n");
      return 1;
    }
    PlainExchange plain(gateway, gateway.calls().back().raw);
    if (plain.run() != 20) {
      std::fprintf(stderr, "gateway-road: the plain request got no reply\n");
      return 1;
    }
    bench::Comparison comparison{"gateway-road", "client", "plain libcurl+nlohmann",
                                 [&] {
                                   if (throughClient(*client) != 20) status = 1;
                                 },
                                 [&] {
                                   if (plain.run() != 20) status = 1;
                                 }};
    comparison.rounds = 21;
    comparison.runsPerRound = 40;
    bench::report(comparison);
    if (status != 0) std::fprintf(stderr, "gateway-road: a request failed while measuring\n");
  }
  curl_global_cleanup();
  return status;
}
