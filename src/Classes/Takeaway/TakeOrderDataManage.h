#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/sys/Error.h"
#include "platform/sys/Json.h"

namespace mirevo {

class FoodCatagoryModel;
class TakewayModel;

// The takeaway order manager: asks the product gateway for a restaurant's
// menu and for the price of the user's local dish selection, and hands the
// caller (error, the server's message, the payload) once, on the main loop.
// A cancelled request calls nothing.
class TakeOrderDataManage {
 public:
  // error: the transport's; message: the reply's "msg" (none when absent);
  // payload: present on success only.
  using Completion = std::function<void(const std::optional<sys::Error>& error,
                                        const std::optional<std::string>& message,
                                        const std::optional<Json>& payload)>;

  static TakeOrderDataManage& sharedTakeOrderDataManage();

  // "ovrameishi/address/foodlist": the payload is the reply's
  // result.body.foodCatagoryItems.
  void getFoodList(const TakewayModel& restaurant, Completion completion);
  // "ovrameishi/order/account": the payload is the reply's "result".
  void takeOrderCommit(const Json& foodItemList, const TakewayModel& restaurant, Completion completion);

  static Json foodListParams(const TakewayModel& restaurant);
  static Json takeOrderParams(const Json& foodItemList, const TakewayModel& restaurant);
  // One entry per dish counted at least once, in menu order; a value the
  // dish lacks leaves its key out.
  static Json foodItemList(const std::vector<std::shared_ptr<FoodCatagoryModel>>& categories);

  struct Reply {
    std::optional<sys::Error> error;
    std::optional<std::string> message;
    std::optional<Json> payload;
  };
  enum class Call { kFoodList, kTakeOrder };
  static Reply readReply(const sys::Result<Json>& outcome, Call call);
  // The reply's "code" as "%@" writes it: the number 0 and the text "0"
  // both give "0"; none gives the empty text.
  static std::string codeText(const Json& reply);

 private:
  void start(const std::shared_ptr<BrisaNetWork>& net, const char* functionId, Json params, Call call,
             Completion completion);

  std::shared_ptr<BrisaNetWork> foodlistNet_;
  std::shared_ptr<BrisaNetWork> takeOrderNet_;
};

}  // namespace mirevo
