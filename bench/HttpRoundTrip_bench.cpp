// One product-gateway request (a POST form: the JSON body, the client fields
// and signKey) through the platform HTTP client, from send on the main loop
// to the completion on the main loop; beside it the same exchange with plain
// libcurl calls on one reused handle.
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/support/InterleavedRatio.h"
#include "platform/sys/CurlHttpClient.h"
#include "platform/sys/RunLoop.h"
#include "tests/gateway/LoopbackServer.h"

namespace {

using mirevo::sys::CurlHttpClient;
using mirevo::sys::HttpFields;
using mirevo::sys::HttpRequest;
using mirevo::sys::HttpResult;
using mirevo::sys::RunLoop;
using mirevo::testing::LoopbackServer;
using mirevo::testing::RecordedRequest;
using mirevo::testing::Reply;

// The one body the loopback gateway returns for every call, so both sides read the same reply
// bytes.
constexpr const char* kReply =
    R"({"code":"0","msg":"","result":{"totalPrice":"35.80","totalNum":3,"skuId":"1001"}})";

// The server and its handler are function-local statics. The lambda behind `ready` runs only on
// the first call, so the route is registered once and later calls return the same running server.
LoopbackServer& gateway() {
  static LoopbackServer server;
  static const bool ready = [] {
    server.handle("/client.action", [](const RecordedRequest&) { return Reply::json(kReply); });
    return true;
  }();
  (void)ready;
  return server;
}

// The handler is registered for "/client.action". The functionId query is part of the address that
// both the client and the plain handle post to.
std::string gatewayUrl() { return gateway().url("/client.action?functionId=cart/addItem"); }

// Built fresh on each call. The client receives it as `request.form`, while the plain side escapes
// and joins it itself below.
HttpFields productGatewayForm() {
  return {
      {"body", R"({"cartId":"9F2C4A1E-7B3D-4C55-A0E1-2D6F8B9C0A11","skuId":"1001","num":"1",)"
               R"("lng":"116.397128","lat":"39.916527","storeId":"20034","venderId":"88"})"},
      {"appName", "Mirevo"},
      {"platCode", "IOS"},
      {"partner", "AppStore"},
      {"channel", "AppStore"},
      {"screen", "2.000000"},
      {"platVersion", "7.0"},
      {"appVersion", "2.1"},
      {"deviceId", "5E1B2C3D-4F50-6A7B-8C9D-0E1F2A3B4C5D"},
      {"deviceModel", "iPhone"},
      {"networkType", "wifi"},
      {"mrvPin", "mirevo_user_001"},
      {"signKey", "0123456789ABCDEF0123456789ABCDEF"},
  };
}

constexpr const char* kUserAgent = "Brisa 2.1 (iPhone; iOS 7.0; zh_CN)";

}  // namespace

int main() {
  // Sending through the client completes on this loop, and the subject below spins it with
  // runUntil, so it has to be bound to the thread that runs main.
  auto& loop = RunLoop::main();
  loop.bindToCurrentThread();
  loop.useRealClock();
  CurlHttpClient client;
  client.setDefaultUserAgent(kUserAgent);
  HttpRequest request;
  request.method = "POST";
  request.url = gatewayUrl();
  request.form = productGatewayForm();
  request.timeout = std::chrono::seconds(10);
  // Either side sets this to 1 on any failed run; it becomes the exit code after the report.
  int status = 0;

  // The library is set up before the plain handle is made. The handle is reused for every
  // reference run, so its connection can be kept.
  CurlHttpClient::initializeLibrary();
  CURL* easy = curl_easy_init();
  std::string form;
  // Each name and value is percent-escaped and the pairs are joined with "&". For example, the
  // pair ("platCode", "IOS") becomes "platCode=IOS", and the braces and quotes of `body` become
  // %7B and %22.
  for (const auto& [name, value] : productGatewayForm()) {
    char* n = curl_easy_escape(easy, name.c_str(), static_cast<int>(name.size()));
    char* v = curl_easy_escape(easy, value.c_str(), static_cast<int>(value.size()));
    form += (form.empty() ? "" : "&") + std::string(n) + "=" + v;
    curl_free(n);
    curl_free(v);
  }
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
  // An empty "Expect:" stops libcurl from adding its own "Expect: 100-continue" to a POST body,
  // which could add a wait to the exchange.
  headers = curl_slist_append(headers, "Expect:");
  std::string body;
  const std::string url = gatewayUrl();
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  // libcurl keeps a pointer to `form` rather than a copy, so `form` must not change or die while
  // the handle is in use. The explicit size means the length is not found by scanning for a
  // terminator.
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, form.c_str());
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(form.size()));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 10000L);
  // The unary plus turns the captureless lambda into a plain function pointer, which the variadic
  // setopt needs. Returning size * count tells libcurl that every byte was taken; a smaller count
  // would abort the transfer.
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
  });
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);

  mirevo::bench::Comparison comparison{
      "http-round-trip", "client", "plain libcurl",
      [&] {
        bool done = false;
        bool ok = false;
        client.send(request, [&](const HttpResult& r) {
          ok = r.ok() && r->status == 200;
          done = true;
        });
        // The completion is delivered on the main loop, so without this spin `done` never becomes
        // true. If 10 s pass first, `ok` stays false and the run counts as failed.
        loop.runUntil([&] { return done; }, std::chrono::seconds(10));
        if (!ok) status = 1;
      },
      [&] {
        // The write callback appends, so the previous run's reply is dropped here.
        body.clear();
        long code = 0;
        if (curl_easy_perform(easy) != CURLE_OK ||
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK || code != 200) {
          status = 1;
        }
      }};
  comparison.rounds = 21;
  comparison.runsPerRound = 50;
  mirevo::bench::report(comparison);
  if (status != 0) std::fprintf(stderr, "http-round-trip: a round trip failed\n");
  // The header list is freed only after the last perform, because the handle still refers to it
  // until then.
  curl_slist_free_all(headers);
  curl_easy_cleanup(easy);
  return status;
}
