// One product-gateway request and its reply parse through `BrisaNetWork`
// (client fields, request key, worker, HTTP client, reply rules, main-loop
// hand-off) against plain libcurl and nlohmann reading the same reply from
// the same loopback gateway. Prints the ratio of the two times.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <map>
#include <string>

#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Settings.h"
#include "tests/gateway/ProductGatewayServer.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using namespace mirevo;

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

struct Fixture {
  testing::TemporaryDirectory dataDir{"mirevo-bench-network"};
  testing::ProductGatewayServer gateway;
  std::shared_ptr<BrisaNetWork> client = std::make_shared<BrisaNetWork>();
  std::string plainUrl;

  Fixture() {
    sys::Settings::overrideForTesting("DATA_DIR", dataDir.path().string());
    gateway.useAsProductGateway();
    gateway.answer("addressmrv/getAddressList", sampleResult());
    sys::RunLoop::main().bindToCurrentThread();
    sys::RunLoop::main().useRealClock();
    // The exact address the client sends, for the plain request.
    auto setup = describe();
    plainUrl = BrisaNetWorkBase::createRequestInstanceWithSetup(*setup, client->buildUpParamsWithRequestSetup(*setup)).url;
  }
  static std::shared_ptr<BrisaRequestSetupModel> describe() {
    auto setup = BrisaRequestSetupModel::model();
    setup->functionId = "addressmrv/getAddressList";
    setup->params = Json{{"pin", "pin-1"}};
    return setup;
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_BrisaNetWork(benchmark::State& state) {
  auto& f = fixture();
  for (auto _ : state) {
    size_t entries = 0;
    bool done = false;
    f.client->startWithSetup(
        Fixture::describe(),
        [&](const sys::Result<Json>& outcome) {
          done = true;
          if (outcome.ok()) entries = outcome.value()["result"].size();
        },
        nullptr);
    sys::RunLoop::main().runUntil([&] { return done; }, sys::Seconds(5));
    if (entries != 20) state.SkipWithError("no reply");
    benchmark::DoNotOptimize(entries);
  }
}

size_t collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

void BM_PlainCurl(benchmark::State& state) {
  auto& f = fixture();
  CURL* curl = curl_easy_init();
  std::string body;
  curl_easy_setopt(curl, CURLOPT_URL, f.plainUrl.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  // The same request as the road sends: one connection per request.
  curl_slist* headers = curl_slist_append(nullptr, "Connection: close");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Brisa 1.0.0 (iPhone; iOS 7.0; zh_CN)");
  for (auto _ : state) {
    body.clear();
    const CURLcode rc = curl_easy_perform(curl);
    const Json reply = Json::parse(body, nullptr, false);
    if (rc != CURLE_OK || reply["result"].size() != 20) state.SkipWithError("no reply");
    benchmark::DoNotOptimize(reply);
  }
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
}

BENCHMARK(BM_BrisaNetWork)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainCurl)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Remembers each benchmark's time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> seconds;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.iterations > 0) seconds[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto road = reporter.seconds.find("BM_BrisaNetWork/real_time");
  const auto plain = reporter.seconds.find("BM_PlainCurl/real_time");
  if (road != reporter.seconds.end() && plain != reporter.seconds.end() && plain->second > 0) {
    std::printf("BrisaNetWork / plain libcurl+nlohmann: %.2f\n", road->second / plain->second);
  }
  benchmark::Shutdown();
  curl_global_cleanup();
  return 0;
}
