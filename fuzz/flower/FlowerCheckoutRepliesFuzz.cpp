// Any reply body through the flower checkout's readers: the delivery plan
// made from a slot reply, the settlement taken from a settlement reply, and
// the order reply's fields for the payment signature.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "Classes/Flower/FlowerDataManager.h"
#include "Classes/Flower/FlowerSettleRules.h"
#include "Classes/Settlement/SettlementInfoModel.h"
#include "Classes/Settlement/SettlementRules.h"
#include "Common/CommonFunction.h"
#include "Common/NetworkCommon/BrisaNetWorkBase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mirevo;
  std::optional<sys::Error> error;
  const auto value = BrisaNetWorkBase::parserJsonWithData(std::string(reinterpret_cast<const char*>(data), size), error);
  const Json* reply = value ? &*value : nullptr;

  if (const auto slots = FlowerDataManager::readSlots(reply)) {
    const auto plan = FlowerSettleRules::planFromReply(slots->days, slots->slots);
    // Each day once, each with its slot list: the picker's columns agree.
    if (std::set<std::string>(plan.days.begin(), plan.days.end()).size() != plan.days.size()) std::abort();
    if (plan.slots.size() != plan.days.size()) std::abort();
    for (int day = 0; day < static_cast<int>(plan.days.size()); ++day) {
      const auto& list = FlowerSettleRules::slotsOfDay(plan, day);
      for (int slot = 0; slot < static_cast<int>(list.size()); ++slot) {
        if (!FlowerSettleRules::slotAt(plan, day, slot)) std::abort();
      }
    }
  }

  const auto settlement = SettlementRules::classifySettlementReply(reply);
  if (settlement.kind == SettlementRules::ReplyKind::Accepted) {
    SettlementInfoModel model;
    model.setDataWithDic(settlement.result);
  }

  const auto order = SettlementRules::classifyOrderReply(reply);
  if (order.kind == SettlementRules::OrderReplyKind::Placed) {
    const Json fields = FlowerSettleRules::paySignDictionary(order.orderId, "6001", std::string("红玫瑰"));
    if (!order.orderId.is_null() && !fields.contains("orderNum")) std::abort();
  }
  return 0;
}
