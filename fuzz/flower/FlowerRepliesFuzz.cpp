// Any reply body through the flower service: every request answered with
// the input by the HTTP client, and the readers on the parsed value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Classes/Flower/FlowerDataManager.h"
#include "Common/NetworkCommon/BrisaNetWorkBase.h"
#include "fuzz/network/AnsweringHttpClient.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Settings.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using namespace mirevo;

// Runs once, through the static in the entry point: settings point the data directory at a
// temporary directory that the static keeps alive, and the gateway at a local address. The main
// run loop is bound to this thread so posted completions run here, and the answering client
// becomes the shared HTTP client.
std::shared_ptr<fuzzing::AnsweringHttpClient> setUp() {
  static const testing::TemporaryDirectory dir("mirevo-fuzz");
  sys::Settings::overrideForTesting("DATA_DIR", dir.path().string());
  sys::Settings::overrideForTesting("PRODUCT_GATEWAY_URL", "http://127.0.0.1:9/client?functionId=");
  sys::RunLoop::main().bindToCurrentThread();
  auto client = std::make_shared<fuzzing::AnsweringHttpClient>();
  sys::HttpClient::setSharedForTesting(client);
  return client;
}

// Absent and empty lists both weigh zero.
template <class Record>
size_t weigh(const std::optional<FlowerDataManager::RecordList<Record>>& list) {
  return list ? list->size() : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto client = setUp();
  // The client copies `body` when a request is sent, so every request made below is answered with
  // this input.
  client->body.assign(reinterpret_cast<const char*>(data), size);
  std::optional<sys::Error> error;
  const auto value = BrisaNetWorkBase::parserJsonWithData(client->body, error);
  // `reply` is null when the body does not parse, and each reader below is fed that null as it
  // stands.
  const Json* reply = value ? &*value : nullptr;
  size_t weight = weigh(FlowerDataManager::readRecommendedList(reply).list) +
                  weigh(FlowerDataManager::readCategoryList(reply).list) +
                  weigh(FlowerDataManager::readBanner(reply).list) + weigh(FlowerDataManager::readCategoryTree(reply).list);
  // The slot table may have fewer entries than days, never more.
  if (const auto slots = FlowerDataManager::readSlots(reply)) {
    if (slots->slots.size() > slots->days.size()) std::abort();  // every table entry has its day
  }
  (void)FlowerDataManager::readStoreRecord(reply);
  (void)FlowerDataManager::readPaySign(reply);
  // The lookup reader takes a value, not a pointer, so it runs only on a parsed body.
  if (value) (void)FlowerDataManager::readLookup(*value);

  auto& manager = FlowerDataManager::sharedFlowerDataManager();
  StoreInfoModel store;
  store.venderId = "6000";
  store.storeId = "6001";
  // Counts completions; the delivery-time request below is left out of the count.
  size_t answered = 0;
  manager.getFlowerList(store, [&](auto&, auto&, const auto& list) { ++answered, weight += weigh(list); });
  manager.getFlowerBanner(store, [&](auto&, auto&, const auto& list) { ++answered, weight += weigh(list); });
  manager.getFlowerCategory(store, [&](auto&, auto&, const auto& list) { ++answered, weight += weigh(list); });
  manager.getStoreInfoModelWithStoreId("6001", [&](bool, auto&, auto&) { ++answered; });
  manager.getPaySignWithDictionary(Json{{"orderNum", "1"}}, [&](bool, auto&, auto&) { ++answered; });
  manager.refreshFlowerStoreCompletion([&](bool, auto&, auto&, auto&) { ++answered; });
  manager.getFlowerDelivetyTimeWithStoreId("6001", [&](bool, auto&, auto&, auto&) {});
  // Answers are only posted onto the main loop, so no completion runs before this; without it
  // `answered` would stay 0.
  sys::RunLoop::main().runUntilIdle();
  if (answered != 6) std::abort();  // each of these always answers once
  // `weight & 0` is always 0, so the sum is used while the fuzzer still gets the 0 it expects.
  return static_cast<int>(weight & 0);
}
