#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Order/OrderWareModel.h"
#include "Common/NetworkCommon/QZModel.h"

namespace mirevo {

// One order as "order/listn" and "order/infon" return it. Amounts arrive in
// cents and are kept in yuan; the service type is derived from the
// channel tag.
class OrderInfoModel : public QZModel {
 public:
  // Service types by channel tag.
  enum ServiceType : int32_t {
    kUnknown = 0,
    kDingshida = 1,
    kFlower = 2,
    kSupermarket = 3,
    kConvenience = 4,
    kFresh = 5,
    kTakeaway = 6,
    kMedicine = 7,
  };
  // The track values below the steps.
  static constexpr int32_t kTrackCancelled = -1;
  static constexpr int32_t kTrackLocked = -2;
  static constexpr int32_t kTrackUnknown = -3;
  static constexpr int32_t kPaymentCashOnDelivery = 1;
  static constexpr int32_t kPaymentOnline = 4;

  int64_t orderId = 0;
  std::string address;
  std::string customerName;
  std::string mobile;
  std::string servicePhone;
  int32_t shipmentType = 0;
  int32_t paymentType = 0;
  int32_t orderState = 0;
  std::string orderStateName;
  std::string dateSubmit;
  double totalfee = 0;
  std::string deliveryTime;
  double price = 0;
  double shouldPay = 0;
  double discountPrice = 0;
  int32_t venderId = 0;
  int32_t storeId = 0;
  std::string trackList;
  int32_t curTrack = 0;
  double packagingCost = 0;
  std::string specialServiceTag;
  int32_t serviceType = kUnknown;
  std::string remark;
  bool cancelSwitch = false;
  // Never null once filled; empty for an order without goods lines.
  std::vector<std::shared_ptr<OrderWareModel>> wareList;

  void setDataWithDic(const Json& dic) override;

  // Exact, case-sensitive; anything else (or nothing) is kUnknown.
  static int32_t getTypeWithSpecialServiceTag(const std::string& tag);
  // The step names of `trackList`, cut at every ",", untrimmed, empty
  // pieces kept; none for an empty list.
  std::vector<std::string> trackPieces() const;
  // Payment type 4 at the first step: the order awaits online payment.
  bool isPayable() const { return paymentType == kPaymentOnline && curTrack == 0; }
  // The channel name the order list shows for a service type.
  static std::string serviceTypeName(int32_t serviceType);
};

// The readers of order fields: a text or number reads as itself, while an
// object or list where a scalar is expected reads as empty, 0 or off.
namespace order_fields {
std::string text(const Json& dic, const char* key);
long long integer(const Json& dic, const char* key);
// Cents to yuan.
double yuan(const Json& dic, const char* key);
bool flag(const Json& dic, const char* key);
}  // namespace order_fields

}  // namespace mirevo
