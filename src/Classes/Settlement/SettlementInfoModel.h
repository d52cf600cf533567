#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Settlement/SettlementAddressModel.h"
#include "Classes/Settlement/SettlementWareInfoModel.h"
#include "Common/NetworkCommon/QZModel.h"

namespace mirevo {

// A payment type the settlement offers ("paymentVO"."paymentTypeList").
class SettlementPayTypeModel : public QZModel {
 public:
  int32_t payID = 0;
  std::string payName;
};

// A delivery type the settlement offers ("deliveryVO"."deliveryTypeList").
class SettlementDeliveryModel : public QZModel {
 public:
  int32_t deliveryID = 0;
  std::string deliveryName;
};

// A list of choices and the one the server has checked; the list is absent
// when the reply gave none.
template <class Choice>
struct SettlementChoices {
  std::optional<std::vector<std::shared_ptr<Choice>>> list;
  int32_t checkedCode = 0;
};

using SettlementWareList = std::vector<std::shared_ptr<SettlementWareInfoModel>>;

// The parsed "result" of "order/getCurrentSettlement": the proposed address,
// the payment and delivery types, the goods lines, the amounts, the outcome
// of a coupon-code check and the token the submission sends back. The
// checkout builds a fresh one per accepted reply.
class SettlementInfoModel : public QZModel {
 public:
  static constexpr int32_t kCouponAccepted = 9;

  std::shared_ptr<SettlementAddressModel> addressModel;
  SettlementWareList wareList;
  std::optional<SettlementChoices<SettlementDeliveryModel>> deliveryDic;
  std::optional<SettlementChoices<SettlementPayTypeModel>> payTypeDic;
  // Amounts in yuan.
  double payPrice = 0;
  double goodsPrice = 0;
  double freightPrice = 0;
  double discountPrice = 0;
  std::string orderRemark;
  // Sent back with the order as it came: a text or a number; null when the
  // reply had none.
  Json unique;
  int32_t serviceCode = 0;
  std::string serviceMsg;

  void setDataWithDic(const Json& dic) override;
};

}  // namespace mirevo
