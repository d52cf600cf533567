/*
 * Sends the flower store's requests and turns their replies into models. Each public call builds a
 * request setup with a function id, method and parameters. It starts that setup on a client
 * created on first use and kept per kind of request, and hands the outcome to a static read
 * function that yields a plain reply struct for the caller's completion. The two list calls share
 * _flowerlistNet, while the slot, store, sign and lookup calls share _takeOrderNet. The lookup
 * shows a fail dialog itself, while checkStoreId reports failures on its host screen.
 */
#include "Classes/Flower/FlowerDataManager.h"

#include "Classes/Address/AddressManager.h"
#include "Classes/App/BaseViewController.h"
#include "Classes/Store/StoreManager.h"
#include "Common/CommonUtilityTable.h"
#include "Common/WaitDialog.h"
#include "platform/sys/DeviceInfo.h"
#include "platform/sys/Singleton.h"

namespace mirevo {
namespace {

// Sent as openXWIndustryName by both the store lookup and the address check.
const Json kIndustries = Json::array({"1", "2", "3", "4", "5", "6"});

template <class Record>
std::shared_ptr<Record> filled(const Json& dic) {
  // Creates an empty record and lets reflectDataFromDictionary fill it from the entry.
  auto record = std::make_shared<Record>();
  record->reflectDataFromDictionary(dic);
  return record;
}

// The envelope as the list and slot calls read it: the text forms of "code"
// and "msg"; none without a reply object.
struct TextEnvelope {
  bool success = false;
  std::string msg;
};
std::optional<TextEnvelope> textEnvelope(const Json* reply) {
  if (!reply || !reply->is_object()) return std::nullopt;
  const Json& code = valueForKey(*reply, "code");
  // Success needs a code that is present and whose text form is "0"; msg is read whatever the
  // code.
  return TextEnvelope{!code.is_null() && textOfValue(code) == "0", textOfValue(valueForKey(*reply, "msg"))};
}

template <class Record>
FlowerDataManager::ListReply<Record> readList(const Json* reply, const Json& (*entriesOf)(const Json& result),
                                              Json (*shape)(const Json& entry)) {
  FlowerDataManager::ListReply<Record> out;
  const auto envelope = textEnvelope(reply);
  // The list has no value when there is no reply object or the code fails. It is an empty vector
  // when result holds no array, so a caller can tell a failure from an empty store.
  if (!envelope) return out;
  out.msg = envelope->msg;
  if (!envelope->success) return out;
  out.list.emplace();
  const Json& entries = entriesOf(valueForKey(*reply, "result"));
  if (!entries.is_array()) return out;
  // When shape is given, it renames the entry's keys before the record reads them.
  for (const auto& entry : entries) out.list->push_back(filled<Record>(shape ? shape(entry) : entry));
  return out;
}

const Json& itself(const Json& result) { return result; }
const Json& promotionSkuList(const Json& result) { return valueForKey(result, "promotionSkuList"); }
const Json& listOf(const Json& result) { return valueForKey(result, "list"); }

// A category-list entry under the item's own names; the copy stops at the
// first name the entry lacks.
Json categoryEntry(const Json& entry) {
  Json shaped = Json::object();
  const std::pair<const char*, const char*> names[] = {
      {"price", "wprice"}, {"skuId", "wareid"}, {"iconUrl", "imageurl"}, {"title", "warename"}};
  // For example, an entry with wprice, wareid and warename but no imageurl yields only price and
  // skuId; title is dropped even though warename is present.
  for (const auto& [mine, theirs] : names) {
    const Json& value = valueForKey(entry, theirs);
    if (value.is_null()) break;
    shaped[mine] = value;
  }
  return shaped;
}

void leaveOutEmpty(Json& params, const char* key, const std::optional<std::string>& value) {
  // Absent or empty values are not sent at all.
  if (value && !value->empty()) params[key] = *value;
}

}  // namespace

FlowerDataManager& FlowerDataManager::sharedFlowerDataManager() { return sys::Singleton<FlowerDataManager>::get(); }

std::shared_ptr<BrisaNetWork> FlowerDataManager::client(std::shared_ptr<BrisaNetWork>& slot) {
  // Created on first use and then kept, so later calls on the same slot, and its cancel, reach the
  // same client.
  if (!slot) slot = std::make_shared<BrisaNetWork>();
  return slot;
}

template <class Record>
void FlowerDataManager::requestList(std::shared_ptr<BrisaNetWork>& slot, const char* functionId, const char* method,
                                    Json params, Json specialParams, ListReply<Record> (*read)(const Json*),
                                    ListCompletion<Record> completion) {
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = functionId;
  setup->reqeustMethod = method;
  setup->params = std::move(params);
  setup->specialParams = std::move(specialParams);
  client(slot)->startWithSetup(
      setup,
      [read, completion](const sys::Result<Json>& outcome) {
        // Without a completion the reply is not even read.
        if (!completion) return;
        // A failed transport gives a null reply, so the list has no value, msg is empty and the
        // error is passed on.
        const Json* reply = outcome ? &*outcome : nullptr;
        const auto answer = read(reply);
        std::optional<sys::Error> error;
        if (!outcome) error = outcome.error();
        completion(error, answer.msg, answer.list);
      },
      [] {});
}

void FlowerDataManager::getFlowerListFromCategoryModel(const FlowerCategoryModel& category,
                                                       const StoreInfoModel& store,
                                                       ListCompletion<FlowerListItemModel> completion) {
  Json params = Json::object();
  params["deliveryType"] = "all";
  // The category's numeric id is sent as text; only the first page, of up to 100 entries, is asked
  // for.
  params["filtType"] = std::to_string(category.categoryId);
  leaveOutEmpty(params, "key", store.venderId);
  params["localType"] = "phone";
  params["page"] = "1";
  params["pagesize"] = "100";
  params["userLocation"] = AddressManager::sharedAddressManager().getCurrentLocation();
  leaveOutEmpty(params, "storeId", store.storeId);
  // A category list replaces whatever list is still loading.
  client(_flowerlistNet)->cancel();
  requestList<FlowerListItemModel>(_flowerlistNet, "search/searchByCatInShop4O2O", "POST", params, nullptr,
                                   &readCategoryList, std::move(completion));
}

void FlowerDataManager::getFlowerList(const StoreInfoModel& store, ListCompletion<FlowerListItemModel> completion) {
  Json params = Json::object();
  leaveOutEmpty(params, "venderId", store.venderId);
  // Shares the list client with the category list but cancels nothing; bizType 2 goes in
  // specialParams rather than in params.
  requestList<FlowerListItemModel>(_flowerlistNet, "zone/getRecommendListByZone", "POST", params, Json{{"bizType", 2}},
                                   &readRecommendedList, std::move(completion));
}

void FlowerDataManager::getFlowerBanner(const StoreInfoModel& store, ListCompletion<FlowerBannerModel> completion) {
  Json params = Json::object();
  params["bizType"] = 2;
  leaveOutEmpty(params, "bizCode", store.venderId);
  params["imgType"] = 0;
  // A GET whose items sit under result.list.
  requestList<FlowerBannerModel>(_flowerBannerNet, "eshop/getImgsByPosition", "GET", params, nullptr, &readBanner,
                                 std::move(completion));
}

void FlowerDataManager::getFlowerCategory(const StoreInfoModel& store,
                                          ListCompletion<FlowerCategoryModel> completion) {
  Json params = Json::object();
  leaveOutEmpty(params, "venderId", store.venderId);
  requestList<FlowerCategoryModel>(_flowerCategoryNet, "eshop/getWareCategory", "GET", params, nullptr,
                                   &readCategoryTree, std::move(completion));
}

void FlowerDataManager::getFlowerDelivetyTimeWithStoreId(const std::string& storeId, SlotCompletion completion) {
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = "promise/getPromiseTime";
  setup->params = Json{{"stationNo", storeId}};
  client(_takeOrderNet)->startWithSetup(
      setup,
      [completion](const sys::Result<Json>& outcome) {
        const auto answer = readSlots(outcome ? &*outcome : nullptr);
        // Without a reply object, readSlots yields nothing and the completion is not called at
        // all.
        if (!answer || !completion) return;
        // A failing code reports false with the message and no slots or days.
        if (!answer->success) return completion(false, answer->msg, std::nullopt, std::nullopt);
        completion(true, answer->msg, answer->slots, answer->days);
      },
      [] {});
}

void FlowerDataManager::getStoreInfoModelWithStoreId(const std::string& storeId, StoreCompletion completion) {
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = "zone/getStore";
  setup->reqeustMethod = "POST";
  setup->params = Json{{"storeId", storeId}};
  client(_takeOrderNet)->startWithSetup(
      setup,
      [completion](const sys::Result<Json>& outcome) {
        const auto answer = readStoreRecord(outcome ? &*outcome : nullptr);
        // Called whatever the outcome; store is filled only when the code reads as 0.
        if (completion) completion(answer.success, answer.msg, answer.store);
      },
      [] {});
}

void FlowerDataManager::getPaySignWithDictionary(const Json& order, SignCompletion completion) {
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = "webpay/pay/sign";
  // The device's vendor identifier goes along as deviceId.
  setup->params = paySignParams(order, sys::DeviceInfo::current().identifierForVendor());
  client(_takeOrderNet)->startWithSetup(
      setup,
      [completion](const sys::Result<Json>& outcome) {
        const auto answer = readPaySign(outcome ? &*outcome : nullptr);
        if (completion) completion(answer.success, answer.msg, answer.result);
      },
      [] {});
}

void FlowerDataManager::refreshFlowerStoreCompletion(LookupCompletion completion) {
  const auto& address = AddressManager::sharedAddressManager();
  Json params = Json::object();
  params["openXWIndustryName"] = kIndustries;
  // Zero coordinates are left out, as is an empty address.
  if (doubleOfValue(Json(address.longitude)) != 0) params["longitude"] = address.longitude;
  if (doubleOfValue(Json(address.latitude)) != 0) params["latitude"] = address.latitude;
  if (!address.address.empty()) params["address"] = address.address;
  params["coordType"] = "2";
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = "address/getStroreIdInCoordinatorAndType";
  setup->reqeustMethod = "POST";
  setup->params = params;
  setup->specialParams = Json::object();
  client(_takeOrderNet)->startWithSetup(
      setup,
      [completion](const sys::Result<Json>& outcome) {
        const auto answer = readLookup(outcome);
        // The dialog comes before the completion, for a failing code or for a reply without a
        // matching store. Transport failures and non-object replies reach only the completion.
        if (answer.showsDialog) WaitDialog::sharedWaitDialog().showFailDialogWithMsg(answer.msg);
        if (completion) completion(answer.success, answer.msg, answer.venderId, answer.storeId);
      },
      [] {});
}

void FlowerDataManager::checkStoreId(const AddressModel& candidate, const std::shared_ptr<BaseViewController>& host,
                                     CheckCompletion completion) {
  // Held weakly, so a reply after the screen has closed shows nothing; the check still runs, and a
  // success still reaches the completion.
  std::weak_ptr<BaseViewController> weakHost = host;
  AddressManager::sharedAddressManager().getStroreIdInCoordinatorAndType(
      checkParams(candidate), nullptr, "POST",
      [weakHost, completion](bool success, const std::string& msg, const std::optional<Json>& result) {
        auto screen = weakHost.lock();
        // Failures go to the host screen only; the completion hears only of success.
        if (!success) {
          if (screen) screen->showFailMessage(msg);
          return;
        }
        // The shell's rule: the first entry of the current store's industry decides.
        if (!StoreManager::shareInstance().servesAddressWithStores(result.value_or(Json::array()))) {
          if (screen) screen->showFailMessage(std::string(kStoreOutOfRangeMessage));
          return;
        }
        if (completion) completion(true, msg);
      });
}

FlowerDataManager::ListReply<FlowerListItemModel> FlowerDataManager::readRecommendedList(const Json* reply) {
  // Recommended items sit under result.promotionSkuList.
  return readList<FlowerListItemModel>(reply, &promotionSkuList, nullptr);
}

FlowerDataManager::ListReply<FlowerListItemModel> FlowerDataManager::readCategoryList(const Json* reply) {
  // Category-search entries sit directly in result and are renamed by categoryEntry.
  return readList<FlowerListItemModel>(reply, &itself, &categoryEntry);
}

FlowerDataManager::ListReply<FlowerBannerModel> FlowerDataManager::readBanner(const Json* reply) {
  return readList<FlowerBannerModel>(reply, &listOf, nullptr);
}

FlowerDataManager::ListReply<FlowerCategoryModel> FlowerDataManager::readCategoryTree(const Json* reply) {
  // Categories sit directly in result, under their own names.
  return readList<FlowerCategoryModel>(reply, &itself, nullptr);
}

std::optional<FlowerDataManager::SlotReply> FlowerDataManager::readSlots(const Json* reply) {
  const auto envelope = textEnvelope(reply);
  if (!envelope) return std::nullopt;
  SlotReply out;
  out.msg = envelope->msg;
  // A failing code still returns a reply, unlike a missing reply object.
  if (!envelope->success) return out;
  out.success = true;
  const Json& days = valueForKey(valueForKey(*reply, "result"), "promiseRespItems");
  if (!days.is_array()) return out;
  for (const auto& day : days) {
    const Json& dayText = valueForKey(day, "promiseDateText");
    // A day without its text has no place in the table.
    if (dayText.is_null() || dayText.is_object() || dayText.is_array()) continue;
    const std::string text = textOfValue(dayText);
    RecordList<FlowerDeliveryDayTimeModel> slots;
    const Json& items = valueForKey(day, "promiseTimeRespItems");
    const Json& date = valueForKey(day, "promiseDate");
    if (items.is_array()) {
      for (const auto& item : items) {
        auto slot = filled<FlowerDeliveryDayTimeModel>(item);
        slot->promiseDate = date.is_null() ? std::nullopt : std::optional<std::string>(textOfValue(date));
        slots.push_back(slot);
      }
    }
    // days keeps the reply's order, and slots maps each day text to its slots, each stamped with
    // that day's promiseDate. A repeated day text appears twice in days, while slots keeps the
    // later list.
    out.days.push_back(text);
    out.slots[text] = std::move(slots);
  }
  return out;
}

FlowerDataManager::StoreReply FlowerDataManager::readStoreRecord(const Json* reply) {
  StoreReply out;
  if (!reply || !reply->is_object()) return out;
  out.msg = textOfValue(valueForKey(*reply, "msg"));
  // Here success reads code as an integer, whereas the envelope calls compare its text with "0".
  if (integerOfValue(valueForKey(*reply, "code")) != 0) return out;
  out.success = true;
  out.store = StoreInfoModel::initWithJsonDictionary(valueForKey(*reply, "result"));
  return out;
}

FlowerDataManager::SignReply FlowerDataManager::readPaySign(const Json* reply) {
  SignReply out;
  if (!reply || !reply->is_object()) return out;
  out.msg = textOfValue(valueForKey(*reply, "msg"));
  const Json& code = valueForKey(*reply, "code");
  // A missing code fails, as does any code whose text is not "0".
  if (code.is_null() || textOfValue(code) != "0") return out;
  out.success = true;
  out.result = valueForKey(*reply, "result");
  return out;
}

FlowerDataManager::LookupReply FlowerDataManager::readLookup(const sys::Result<Json>& outcome) {
  LookupReply out;
  if (!outcome) {
    // A transport failure carries the error's own message and shows no dialog.
    out.msg = outcome.error().message;
    return out;
  }
  const Json& reply = *outcome;
  if (!reply.is_object()) {
    // A reply that is not an object gets a fixed message, again without a dialog.
    out.msg = "网络故障";
    return out;
  }
  out.msg = textOfValue(valueForKey(reply, "msg"));
  if (integerOfValue(valueForKey(reply, "code")) != 0) {
    out.showsDialog = true;
    return out;
  }
  const Json& entries = valueForKey(reply, "result");
  const Json* flowerStore = nullptr;
  if (entries.is_array()) {
    for (const auto& entry : entries) {
      // The loop does not stop at a match, so the last entry whose openXWIndustry is 6 wins: for
      // entries with 1, 6, 6 the third is used.
      if (integerOfValue(valueForKey(entry, "openXWIndustry")) == 6) flowerStore = &entry;
    }
  }
  if (!flowerStore) {
    out.showsDialog = true;
    return out;
  }
  out.success = true;
  out.venderId = textOfValue(valueForKey(*flowerStore, "venderId"));
  out.storeId = textOfValue(valueForKey(*flowerStore, "storeId"));
  return out;
}

Json FlowerDataManager::checkParams(const AddressModel& candidate) {
  Json params = Json::object();
  params["openXWIndustryName"] = kIndustries;
  // Each of the candidate's fields is sent only when present and non-empty; coordType is always
  // "2".
  leaveOutEmpty(params, "longitude", candidate.longitude);
  leaveOutEmpty(params, "latitude", candidate.latitude);
  leaveOutEmpty(params, "address", candidate.fullAddress);
  params["coordType"] = "2";
  return params;
}

Json FlowerDataManager::paySignParams(const Json& order, const std::string& deviceId) {
  Json params = Json::object();
  // Keys are renamed on the way: orderNum becomes merchantOrderNum and storeId becomes
  // merchantUserId, while tradeName and tradeDescription keep their names.
  const std::pair<const char*, const char*> names[] = {{"tradeName", "tradeName"},
                                                       {"tradeDescription", "tradeDescription"},
                                                       {"merchantOrderNum", "orderNum"},
                                                       {"merchantUserId", "storeId"}};
  for (const auto& [field, key] : names) {
    const Json& value = valueForKey(order, key);
    // Keys missing from the order are left out, while deviceId is always set.
    if (!value.is_null()) params[field] = value;
  }
  params["deviceId"] = deviceId;
  return params;
}

}  // namespace mirevo
