// Any reply body through the order submission's reading of its reply.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Classes/Settlement/SettlementRules.h"
#include "Common/NetworkCommon/BrisaNetWorkBase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mirevo;
  const std::string body(reinterpret_cast<const char*>(data), size);
  std::optional<sys::Error> error;
  const auto value = BrisaNetWorkBase::parserJsonWithData(body, error);
  const auto reply = SettlementRules::classifyOrderReply(value ? &*value : nullptr);
  // Only an object with "code" "0" places an order.
  if (reply.kind == SettlementRules::OrderReplyKind::Placed && (!value || !value->is_object())) std::abort();
  if (reply.kind != SettlementRules::OrderReplyKind::Placed && !reply.orderId.is_null()) std::abort();
  return static_cast<int>(reply.msg.size() & 0);
}
