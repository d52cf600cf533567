/*
 * Turns store replies into typed results and runs each store request on its own client. envelopeOf
 * reads the common reply wrapper, startReply sets success and message from it, and each read*Reply
 * fills the result only when that succeeded. request builds the setup and parks a new client in
 * clients_ under a rising call number. When the answer comes, it drops that client, reads the
 * outcome and passes success, message and result to the completion. FreshManager wraps getStoreId
 * so the found id is kept on its shared instance before the caller hears back.
 */
#include "Classes/Store/StoreDataManager.h"

#include "Common/CommonUtilityTable.h"
#include "platform/sys/Singleton.h"

namespace mirevo {
namespace {

// The envelope: whether there was a reply object, its code as an integer
// (0 when missing) and its message.
struct Envelope {
  const Json* reply = nullptr;
  bool accepted = false;
  std::optional<std::string> msg;
};

Envelope envelopeOf(const sys::Result<Json>& outcome) {
  Envelope envelope;
  // A failed request or a non-object value leaves reply null. startReply then reports failure,
  // with no message.
  if (!outcome.ok() || !outcome.value().is_object()) return envelope;
  // The pointer points into outcome, so an envelope is only used within the call that received
  // that outcome.
  envelope.reply = &outcome.value();
  envelope.accepted = integerOfValue(valueForKey(*envelope.reply, "code")) == 0;
  const Json& msg = valueForKey(*envelope.reply, "msg");
  // msg stays absent when the "msg" value reads as null.
  if (!msg.is_null()) envelope.msg = textOfValue(msg);
  return envelope;
}

template <class Model>
std::vector<std::shared_ptr<Model>> modelsOf(const Json& list) {
  std::vector<std::shared_ptr<Model>> models;
  // A non-array gives no models. Non-object elements are skipped, so [{…}, 3, {…}] yields two
  // models, in order.
  if (!list.is_array()) return models;
  for (const Json& element : list) {
    if (element.is_object()) models.push_back(Model::initWithJsonDictionary(element));
  }
  return models;
}

template <class Result>
StoreReply<Result> startReply(const Envelope& envelope) {
  StoreReply<Result> reply;
  reply.msg = envelope.msg;
  // Success needs both a reply object and an accepted code. result keeps its empty value (null
  // pointer, empty vector or nullopt) until a reader fills it.
  reply.success = envelope.reply && envelope.accepted;
  return reply;
}

}  // namespace

StoreInfoReply readStoreInfoReply(const sys::Result<Json>& outcome) {
  const Envelope envelope = envelopeOf(outcome);
  auto reply = startReply<std::shared_ptr<StoreInfoModel>>(envelope);
  if (reply.success) reply.result = StoreInfoModel::initWithJsonDictionary(valueForKey(*envelope.reply, "result"));
  return reply;
}

StoreBannerReply readStoreBannerReply(const sys::Result<Json>& outcome) {
  const Envelope envelope = envelopeOf(outcome);
  auto reply = startReply<std::vector<std::shared_ptr<StoreBannerModel>>>(envelope);
  if (reply.success) {
    // Banners lie under result.list, while goods types below are the "result" array itself.
    reply.result = modelsOf<StoreBannerModel>(valueForKey(valueForKey(*envelope.reply, "result"), "list"));
  }
  return reply;
}

StoreGoodsTypeReply readStoreGoodsTypeReply(const sys::Result<Json>& outcome) {
  const Envelope envelope = envelopeOf(outcome);
  auto reply = startReply<std::vector<std::shared_ptr<StoreGoodsModel>>>(envelope);
  if (reply.success) reply.result = modelsOf<StoreGoodsModel>(valueForKey(*envelope.reply, "result"));
  return reply;
}

StoreIdReply readStoreIdReply(const sys::Result<Json>& outcome) {
  const Envelope envelope = envelopeOf(outcome);
  auto reply = startReply<std::optional<std::string>>(envelope);
  if (!reply.success) return reply;
  const Json& list = valueForKey(*envelope.reply, "result");
  // A reply without a store names none; that is no store found.
  if (!list.is_array() || list.empty() || valueForKey(list.front(), "storeId").is_null()) {
    reply.success = false;
    return reply;
  }
  // Only the first element is consulted. Its storeId is read through textOfValue, and later
  // elements are ignored.
  reply.result = textOfValue(valueForKey(list.front(), "storeId"));
  return reply;
}

StoreDataManager::StoreDataManager() = default;

template <class Result>
void StoreDataManager::request(const char* functionId, const Json& params, const Json& specialParams,
                               const std::string& reqeustMethod, StoreReply<Result> (*read)(const sys::Result<Json>&),
                               Completion<Result> completion) {
  auto setup = BrisaRequestSetupModel::model();
  // Empty or non-object params leave the setup's own default rather than setting an empty object;
  // specialParams are handled the same way.
  if (params.is_object() && !params.empty()) setup->params = params;
  if (specialParams.is_object() && !specialParams.empty()) setup->specialParams = specialParams;
  setup->functionId = functionId;
  setup->reqeustMethod = reqeustMethod;
  // Pre-increment makes the first key 1, and each call of this manager gets a distinct key.
  const uint64_t call = ++lastCall_;
  auto client = std::make_shared<BrisaNetWork>();
  // After this function returns, the client is owned through this map until its answer erases the
  // entry.
  clients_.emplace(call, client);
  // The manager is captured weakly, so a pending answer does not keep it alive. Once the manager
  // is gone, the completion still runs but nothing is erased.
  client->startWithSetup(
      setup,
      [weak = weak_from_this(), call, read, completion = std::move(completion)](const sys::Result<Json>& outcome) {
        // Its one call has answered; the report holds the client until it returns.
        if (auto self = weak.lock()) self->clients_.erase(call);
        // Without a completion, the client is still released but the outcome is never read.
        if (!completion) return;
        const auto reply = read(outcome);
        // The result goes out on failure too, then holding its empty value.
        completion(reply.success, reply.msg, reply.result);
      },
      [] {});
}

void StoreDataManager::getStoreInfoModel(const Json& params, const Json& specialParams,
                                         const std::string& reqeustMethod,
                                         Completion<std::shared_ptr<StoreInfoModel>> completion) {
  // The three getters differ only in their function id and reader; all share request.
  request("zone/getStore", params, specialParams, reqeustMethod, &readStoreInfoReply, std::move(completion));
}

void StoreDataManager::getStoreBanner(const Json& params, const Json& specialParams,
                                      const std::string& reqeustMethod,
                                      Completion<std::vector<std::shared_ptr<StoreBannerModel>>> completion) {
  request("eshop/getImgsByPosition", params, specialParams, reqeustMethod, &readStoreBannerReply,
          std::move(completion));
}

void StoreDataManager::getStoreGoodsType(const Json& params, const Json& specialParams,
                                         const std::string& reqeustMethod,
                                         Completion<std::vector<std::shared_ptr<StoreGoodsModel>>> completion) {
  request("zone/getListByZone", params, specialParams, reqeustMethod, &readStoreGoodsTypeReply,
          std::move(completion));
}

// Singleton per type, so this instance is distinct from FreshManager's and their clients and
// storeId do not mix.
SuperMarketManager& SuperMarketManager::sharedFreshManager() { return sys::Singleton<SuperMarketManager>::get(); }

FreshManager& FreshManager::sharedFreshManager() { return sys::Singleton<FreshManager>::get(); }

void FreshManager::getStoreId(const Json& params, const Json& specialParams, const std::string& reqeustMethod,
                              Completion<std::optional<std::string>> completion) {
  std::weak_ptr<FreshManager> weak = sys::Singleton<FreshManager>::pointer();
  request<std::optional<std::string>>(
      "address/getStroreIdInCoordinator", params, specialParams, reqeustMethod, &readStoreIdReply,
      [weak, completion = std::move(completion)](bool success, const std::optional<std::string>& msg,
                                                 const std::optional<std::string>& found) {
        // storeId changes only while the instance lives, the reply succeeded and an id was found.
        // It is set before the completion runs, so the completion already sees it.
        if (auto self = weak.lock(); self && success && found) self->storeId = *found;
        if (completion) completion(success, msg, found);
      });
}

}  // namespace mirevo
