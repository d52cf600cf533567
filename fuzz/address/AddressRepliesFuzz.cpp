// Any reply body through the readers of the address screens: the region
// requests and their records, the place suggestions and their records, the
// store lookup and the range rule, and the home chooser's rows with the
// texts it draws. The HTTP client answers every request with the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Classes/Address/AddressManager.h"
#include "Classes/Address/SendAddressRows.h"
#include "Classes/Address/StoreListModel.h"
#include "Classes/Store/StoreManager.h"
#include "Common/NetworkCommon/BrisaNetWorkBase.h"
#include "fuzz/network/AnsweringHttpClient.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Settings.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using namespace mirevo;

// Runs once per process, through the static in the entry point. The temporary directory is static
// so that it outlives every input. The shared HTTP client is replaced by one that answers each
// request with `body`, so the gateway addresses only need to be well-formed.
std::shared_ptr<fuzzing::AnsweringHttpClient> setUp() {
  static const testing::TemporaryDirectory dir("mirevo-fuzz");
  sys::Settings::overrideForTesting("DATA_DIR", dir.path().string());
  sys::Settings::overrideForTesting("PRODUCT_GATEWAY_URL", "http://127.0.0.1:9/client?functionId=");
  sys::Settings::overrideForTesting("PLACE_SUGGESTION_URL",
                                    "http://127.0.0.1:9/address/getAvailableRegion?");
  sys::RunLoop::main().bindToCurrentThread();
  auto client = std::make_shared<fuzzing::AnsweringHttpClient>();
  sys::HttpClient::setSharedForTesting(client);
  return client;
}

// Touches every field, so that a wrong read shows under the sanitizers.
size_t weigh(const StoreListModel& place) {
  return place.storeId.size() + place.title.size() + place.address.size() + place.type.size() +
         place.province.size() + place.lat.size() + place.lng.size() + place.city.size() +
         place.district.size();
}

// The reply is either the parsed input or null. With a count of 3, the rows must number four; with
// no count, only a non-empty list is required.
size_t weighRows(const Json* reply) {
  const auto loaded = SendAddressRows::rowsAfterLoad("国贸大厦", "39.908823", "116.460556", reply);
  if (loaded.rows.empty() ||
      (loaded.count && *loaded.count + 1 != static_cast<int32_t>(loaded.rows.size()))) {
    std::abort();  // the position row comes first, then one row per counted address
  }
  size_t n = 0;
  for (const auto& row : loaded.rows) {
    for (const char* key : {"name", "mobile", "groupName", "fullAddress", "poi", "id"}) {
      n += SendAddressRows::text(row, key).size();
    }
  }
  (void)SendAddressRows::positionRowRefusal(loaded.rows.front(), loaded.count.value_or(0),
                                            "北京市-朝阳区");
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto client = setUp();
  // The body is set before any request is made, so every answer in this call is exactly this
  // input.
  client->body.assign(reinterpret_cast<const char*>(data), size);
  size_t weight = 0;

  std::optional<sys::Error> error;
  // The input is parsed once. On failure, `value` is empty and the row builder is fed null, which
  // tests its no-reply path.
  const auto value = BrisaNetWorkBase::parserJsonWithData(client->body, error);
  weight += weighRows(value ? &*value : nullptr);
  if (value) {
    // Both model constructors read the same value, so each decoding path meets the same input.
    weight += weigh(*StoreListModel::initWithJsonDictionary(*value));
    weight += weigh(*StoreListModel::initWithCoder(*value));
    (void)StoreManager::shareInstance().servesAddressWithStores(*value);
  }

  auto& manager = AddressManager::sharedAddressManager();
  size_t completions = 0;
  // These four region completions are counted in `completions`. They may or may not fire, since
  // only a success answers, so the check allows at most four.
  manager.getProvincesListCompletion([&](const AddressManager::ProvinceList& list) {
    ++completions;
    for (const auto& city : list)
      weight += city->areaCode.size() + city->areaName.size() + city->cod;
  });
  manager.getCityListWithProvincesId("1", [&](const AddressManager::CityList& list) {
    ++completions;
    for (const auto& district : list)
      weight += district->areaCode.size() + district->parentAreaId.size();
  });
  manager.getCountyListWithCityId("72", [&](const AddressManager::CountyList& list) {
    ++completions;
    for (const auto& county : list) weight += county->countyId.size() + county->name.size();
  });
  manager.getCityIdWithCityName("朝阳区", [&](const Json& reply) {
    ++completions;
    weight += reply.is_object() ? 1 : 0;
  });
  size_t answered = 0;
  // The place lookup and the store lookup always answer, so each one must raise `answered` exactly
  // once.
  manager.getPoiAddressByKeyword(nullptr, nullptr, "POST",
                                 [&](bool, const std::string&, const std::optional<Json>& result) {
                                   ++answered;
                                   for (const auto& place : StoreListModel::placesOfResult(result))
                                     weight += weigh(*place);
                                 });
  manager.getStroreIdInCoordinatorAndType(
      nullptr, nullptr, "POST", [&](bool, const std::string&, const std::optional<Json>& stores) {
        ++answered;
        if (stores) (void)StoreManager::shareInstance().servesAddressWithStores(*stores);
      });
  // The completions are queued on the main loop and run here. This is why the checks and the
  // counters are read only after this line.
  sys::RunLoop::main().runUntilIdle();
  // The region requests answer only a success; the others always answer.
  if (answered != 2 || completions > 4) std::abort();
  // This is always 0, the value a fuzz target returns. Tying it to `weight` keeps the field reads
  // counted as used.
  return static_cast<int>(weight & 0);
}
