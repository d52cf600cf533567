/*
 * Sends order requests through one network client and turns the JSON replies into results. Each
 * request builds a setup with a function id and parameters. Its first callback reduces the outcome
 * to an object reply (or none), reads it with the static readers, hands the result to the caller
 * and then logs only the reply's code. Test requests go through startTestRequest, which sends
 * nothing while the test pin is empty and passes only object replies on. The readers are static
 * and keep no state.
 */
#include "Classes/Order/OrderInfoManager.h"

#include "Classes/App/SystemInfoManager.h"
#include "Classes/Settlement/SettlementInfoModel.h"
#include "Common/CommonUtilityTable.h"
#include "platform/sys/Log.h"
#include "platform/sys/Singleton.h"

namespace mirevo {

const sys::Setting kOrderTestPin{"ORDER_TEST_PIN", ""};
const sys::Setting kOrderTestAddressId{"ORDER_TEST_ADDRESS_ID", ""};

namespace {
constexpr const char* kLogComponent = "OrderInfoManager";

// A failed result and a reply that is not a JSON object both give null, so the readers handle a
// single no-reply case.
const Json* objectOf(const sys::Result<Json>& outcome) {
  return outcome && outcome->is_object() ? &*outcome : nullptr;
}

std::optional<std::string> messageOf(const Json& reply) {
  const Json& msg = valueForKey(reply, "msg");
  // A null, array or object message counts as no message; other values are turned into text by
  // textOfValue.
  if (msg.is_null() || msg.is_structured()) return std::nullopt;
  return textOfValue(msg);
}

// Only the code: the rest of an order reply names people and places.
void logCode(const char* functionId, const Json* reply) {
  // The log reads "none" when there is no object reply, so each request logs exactly one line.
  const std::string code = reply ? order_fields::text(*reply, "code") : "none";
  sys::Log::debug(kLogComponent, std::string(functionId) + " code=" + code);
}
}  // namespace

OrderInfoManager& OrderInfoManager::shareInstance() {
  return sys::Singleton<OrderInfoManager>::get();
}

// The singleton keeps one client for all its requests.
OrderInfoManager::OrderInfoManager() : net_(std::make_shared<BrisaNetWork>()) {}

bool OrderInfoManager::succeeded(const Json& reply) {
  const Json& code = valueForKey(reply, "code");
  // 0, 0.0 and "0" succeed; anything else, such as "00", a boolean or a null code, fails.
  if (code.is_number_integer() || code.is_number_unsigned()) return code.get<long long>() == 0;
  if (code.is_number_float()) return code.get<double>() == 0.0;
  return code.is_string() && code.get<std::string>() == "0";
}

Json OrderInfoManager::infoParams(const std::string& orderId,
                                  const std::optional<std::string>& venderId) {
  Json params{{"orderId", orderId}};
  // An empty vender id is left out rather than sent empty: orderId "42" alone gives
  // {"orderId":"42"}, and with vender id "7" it gives {"orderId":"42","venderId":"7"}.
  if (venderId && !venderId->empty()) params["venderId"] = *venderId;
  return params;
}

OrderInfoManager::InfoReply OrderInfoManager::readOrderInfo(const Json* reply) {
  // With no reply object the result is the default: no success, no message and no order.
  if (!reply || !reply->is_object()) return {};
  InfoReply answer;
  answer.msg = messageOf(*reply);
  // A failed code still carries the server's message, but no order is read.
  if (!succeeded(*reply)) return answer;
  answer.success = true;
  answer.order = QZModel::modelWithDic<OrderInfoModel>(valueForKey(*reply, "result"));
  return answer;
}

OrderInfoManager::CancelReply OrderInfoManager::readCancel(const Json* reply) {
  if (!reply || !reply->is_object()) return {};
  // As with the info reply, the message is kept whether or not the code succeeds.
  return {succeeded(*reply), messageOf(*reply)};
}

void OrderInfoManager::getOrderInfoWithOrderId(const std::string& orderId,
                                               const std::optional<std::string>& venderId,
                                               InfoCompletion completion) {
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = "order/infon";
  setup->params = infoParams(orderId, venderId);
  // The info request sends its parameters in params and an empty object as specialParams, whereas
  // the cancel request puts orderId in specialParams.
  setup->specialParams = Json::object();
  net_->startWithSetup(
      setup,
      [completion](const sys::Result<Json>& outcome) {
        const Json* reply = objectOf(outcome);
        auto answer = readOrderInfo(reply);
        // A null completion is allowed; the reply is still read and logged.
        if (completion) completion(answer.success, answer.msg, answer.order);
        logCode("order/infon", reply);
      },
      [] {});
}

void OrderInfoManager::cancelOrder(const std::string& orderId, CancelCompletion completion) {
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = "order/orderCancel";
  setup->specialParams = Json{{"orderId", orderId}};
  net_->startWithSetup(
      setup,
      [completion](const sys::Result<Json>& outcome) {
        const Json* reply = objectOf(outcome);
        const auto answer = readCancel(reply);
        if (completion) completion(answer.success, answer.msg);
        logCode("order/orderCancel", reply);
      },
      [] {});
}

void OrderInfoManager::startTestRequest(const char* functionId, Json params, Json specialParams,
                                        std::function<void(const Json& reply)> onReply) {
  // With an empty pin the request returns before any setup is built, so onReply never runs.
  if (kOrderTestPin.value().empty()) return;
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = functionId;
  setup->params = std::move(params);
  setup->specialParams = std::move(specialParams);
  net_->startWithSetup(
      setup,
      [functionId, onReply](const sys::Result<Json>& outcome) {
        const Json* reply = objectOf(outcome);
        logCode(functionId, reply);
        // Every reply is logged, but onReply runs only for an object reply.
        if (reply && onReply) onReply(*reply);
      },
      [] {});
}

void OrderInfoManager::getCurrentSettlement() {
  // When the device IP is unknown it is sent as an empty string.
  Json params{{"cartUuid", commonUtilityTable.sharedDeviceId()},
              {"addressId", kOrderTestAddressId.value()},
              {"fromSource", "1"},
              {"ip", SystemInfoManager::sharedManager().deviceIPAdress().value_or("")},
              {"aging", 5}};
  startTestRequest(
      "order/getCurrentSettlement", std::move(params),
      Json{{"client", "mrv"}, {"pin", kOrderTestPin.value()}}, [](const Json& reply) {
        const Json& result = valueForKey(reply, "result");
        // The settlement is parsed only when the code text is "0" and the result is a dictionary.
        if (order_fields::text(reply, "code") == "0" && commonUtilityTable.isDictionary(result)) {
          QZModel::modelWithDic<SettlementInfoModel>(result);
        }
      });
}

void OrderInfoManager::sumbitOrder(const SettlementInfoModel& settlement) {
  // Without an address model, the address id is sent as "0".
  const int64_t addressId = settlement.addressModel ? settlement.addressModel->addressID : 0;
  Json params{{"addressId", std::to_string(addressId)},
              {"deliveryType", 1},
              {"orderPayType", 1},
              {"orderBuyerRemark", "测试商品，请勿下单"}};
  // With no onReply, the reply is only logged.
  startTestRequest("order/submitOrder", std::move(params), Json(), nullptr);
}

void OrderInfoManager::getOrderList(int32_t startIndex) {
  startTestRequest("order/listn", Json{{"startIndex", startIndex}, {"dataSize", 100}},
                   Json{{"pin", kOrderTestPin.value()}}, [](const Json& reply) {
                     // A code other than "0", or a result that is not an array, ends the reply;
                     // otherwise each entry is parsed on its own.
                     if (order_fields::text(reply, "code") != "0") return;
                     const Json& result = valueForKey(reply, "result");
                     if (!result.is_array()) return;
                     for (const Json& entry : result) QZModel::modelWithDic<OrderInfoModel>(entry);
                   });
}

}  // namespace mirevo
