// One product-gateway request (a POST form: the JSON body, the client fields
// and signKey) through the platform HTTP client, from send on the main loop
// to the completion on the main loop; beside it the same exchange with plain
// libcurl calls on one reused handle. Prints the ratio of the two at the end.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <string>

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

constexpr const char* kReply =
    R"({"code":"0","msg":"","result":{"totalPrice":"35.80","totalNum":3,"skuId":"1001"}})";

LoopbackServer& gateway() {
  static LoopbackServer server;
  static const bool ready = [] {
    server.handle("/client.action", [](const RecordedRequest&) { return Reply::json(kReply); });
    return true;
  }();
  (void)ready;
  return server;
}

std::string gatewayUrl() { return gateway().url("/client.action?functionId=cart/addItem"); }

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

// Mean real time of one round trip in the last run of each benchmark.
double clientSeconds = 0;
double plainSeconds = 0;

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ClientRoundTrip(benchmark::State& state) {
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

  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    bool done = false;
    bool ok = false;
    client.send(request, [&](const HttpResult& r) {
      ok = r.ok() && r->status == 200;
      done = true;
    });
    loop.runUntil([&] { return done; }, std::chrono::seconds(10));
    if (!ok) {
      state.SkipWithError("client round trip failed");
      break;
    }
  }
  clientSeconds = secondsSince(start) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void BM_PlainCurlRoundTrip(benchmark::State& state) {
  CurlHttpClient::initializeLibrary();
  CURL* easy = curl_easy_init();
  std::string form;
  for (const auto& [name, value] : productGatewayForm()) {
    char* n = curl_easy_escape(easy, name.c_str(), static_cast<int>(name.size()));
    char* v = curl_easy_escape(easy, value.c_str(), static_cast<int>(value.size()));
    form += (form.empty() ? "" : "&") + std::string(n) + "=" + v;
    curl_free(n);
    curl_free(v);
  }
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
  headers = curl_slist_append(headers, "Expect:");
  std::string body;
  const std::string url = gatewayUrl();
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, form.c_str());
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(form.size()));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 10000L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
  });
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);

  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    body.clear();
    long status = 0;
    if (curl_easy_perform(easy) != CURLE_OK ||
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200) {
      state.SkipWithError("plain round trip failed");
      break;
    }
    benchmark::DoNotOptimize(body.data());
  }
  plainSeconds = secondsSince(start) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  curl_slist_free_all(headers);
  curl_easy_cleanup(easy);
}

BENCHMARK(BM_ClientRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainCurlRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (clientSeconds > 0 && plainSeconds > 0) {
    std::printf("client round trip %.1f us, plain libcurl %.1f us, ratio %.2f\n", clientSeconds * 1e6,
                plainSeconds * 1e6, clientSeconds / plainSeconds);
  }
  return 0;
}
