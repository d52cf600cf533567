#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Classes/Order/OrderInfoModel.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/sys/Settings.h"

namespace mirevo {

class SettlementInfoModel;

// The test account and address of the manager's test requests; empty by
// default, and while the pin is empty the test requests send nothing.
extern const sys::Setting kOrderTestPin;
extern const sys::Setting kOrderTestAddressId;

// The order service: fetches one order and cancels one on the product
// gateway, and hands the outcome to the caller once, on the main loop. A
// reply succeeds only with a "code" of 0 or "0"; replies are logged by
// their code alone, as orders carry names, phones and addresses.
class OrderInfoManager {
 public:
  using InfoCompletion = std::function<void(bool success, const std::optional<std::string>& msg,
                                            std::shared_ptr<OrderInfoModel> order)>;
  using CancelCompletion = std::function<void(bool success, const std::optional<std::string>& msg)>;

  static OrderInfoManager& shareInstance();
  OrderInfoManager();

  // "order/infon" with {"orderId", and "venderId" when non-empty}.
  void getOrderInfoWithOrderId(const std::string& orderId,
                               const std::optional<std::string>& venderId,
                               InfoCompletion completion);
  // "order/orderCancel" with "orderId" as a top-level field.
  void cancelOrder(const std::string& orderId, CancelCompletion completion);

  // Test requests, called by no screen.
  void getCurrentSettlement();
  void sumbitOrder(const SettlementInfoModel& settlement);
  void getOrderList(int32_t startIndex);

  // --- the readers of the replies (none: no reply object)
  struct InfoReply {
    bool success = false;
    std::optional<std::string> msg;
    std::shared_ptr<OrderInfoModel> order;
  };
  static InfoReply readOrderInfo(const Json* reply);
  struct CancelReply {
    bool success = false;
    std::optional<std::string> msg;
  };
  static CancelReply readCancel(const Json* reply);
  // A present "code" of the number 0 or the text "0".
  static bool succeeded(const Json& reply);
  static Json infoParams(const std::string& orderId, const std::optional<std::string>& venderId);

 private:
  void startTestRequest(const char* functionId, Json params, Json specialParams,
                        std::function<void(const Json& reply)> onReply);

  std::shared_ptr<BrisaNetWork> net_;
};

}  // namespace mirevo
