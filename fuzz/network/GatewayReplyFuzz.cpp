// Any reply body through the whole product-gateway road: the worker's JSON
// rules, the client, and each address service's result building and models.
// The HTTP client is replaced by one that answers every request with the
// input, on the main loop, as the real one does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Classes/Address/AddressManager.h"
#include "Classes/Address/AddressModel.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "Common/NetworkCommon/QZModel.h"
#include "fuzz/network/AnsweringHttpClient.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Settings.h"
// This target has no include path to the tests' support folder.
#include "tests/support/TemporaryDirectory.h"

namespace {

using namespace mirevo;

using AnsweringClient = fuzzing::AnsweringHttpClient;

std::shared_ptr<AnsweringClient> setUp() {
  // Keep the account database and defaults out of the user's folder; the
  // folder goes when the process exits.
  static const testing::TemporaryDirectory dir("mirevo-fuzz");
  sys::Settings::overrideForTesting("DATA_DIR", dir.path().string());
  sys::Settings::overrideForTesting("PRODUCT_GATEWAY_URL", "http://127.0.0.1:9/client?functionId=");
  sys::RunLoop::main().bindToCurrentThread();
  auto client = std::make_shared<AnsweringClient>();
  sys::HttpClient::setSharedForTesting(client);
  return client;
}

// Touches every field, so a wrong read shows under the sanitizers.
size_t weigh(const std::shared_ptr<AddressModel>& model) {
  if (!model) return 0;
  size_t n = 0;
  for (const auto* field : {&model->addressName, &model->addressId, &model->name, &model->mobile, &model->poi,
                            &model->fullAddress, &model->longitude, &model->latitude, &model->cityId}) {
    n += field->value_or("").size();
  }
  return n + static_cast<size_t>(model->open & 1) + (model->selected ? 1 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto client = setUp();
  client->body.assign(reinterpret_cast<const char*>(data), size);

  std::optional<sys::Error> error;
  if (const auto value = BrisaNetWorkBase::parserJsonWithData(client->body, error)) {
    (void)weigh(AddressModel::initWithJsonDictionary(*value));
    (void)QZModel::modelWithDic<QZModel>(*value);
  }

  auto& manager = AddressManager::sharedAddressManager();
  size_t completions = 0;
  size_t weight = 0;
  const auto list = [&](bool, const std::string& msg, const std::optional<AddressManager::AddressList>& models) {
    ++completions;
    weight += msg.size();
    if (models) {
      for (const auto& model : *models) weight += weigh(model);
    }
  };
  const auto json = [&](bool, const std::string&, const std::optional<Json>& result) {
    ++completions;
    weight += result ? result->size() : 0;
  };
  const auto text = [&](bool, const std::string&, const std::optional<std::string>& result) {
    ++completions;
    weight += result ? result->size() : 0;
  };
  manager.getAddressList(nullptr, nullptr, "POST", list);
  manager.getQZAddressModelByPin(Json{{"pin", "p"}}, nullptr, "POST", list);
  manager.getLastUeserAddress(Json{{"pin", "p"}}, nullptr, "POST",
                              [&](bool, const std::string&, const std::shared_ptr<AddressModel>& model) {
                                ++completions;
                                weight += weigh(model);
                              });
  manager.addDeliveryAddressWithAddressModel(AddressModel(), text);
  manager.checkArea(nullptr, nullptr, "POST", [&](bool, const std::string&, bool) { ++completions; });
  manager.getPoiAddressByLongitude(nullptr, nullptr, "POST", text);
  manager.getAddressLLByCity(nullptr, nullptr, "POST", json);
  manager.getPoiAddressByKeyword(nullptr, nullptr, "POST", json);
  manager.getStroreIdInCoordinatorAndType(nullptr, nullptr, "GET", json);
  manager.deleteDeliveryAddressWithAddressModel(nullptr, nullptr, "POST", [&](bool, const std::string&) {
    ++completions;
  });
  sys::RunLoop::main().runUntilIdle();
  // Every request ends, exactly once, whatever the reply.
  if (completions != 10) std::abort();
  return static_cast<int>(weight & 0);
}
