/*
 * Turns order JSON into an OrderInfoModel and its OrderWareModel goods lines. Every field goes
 * through the order_fields readers, which read an object or list in a scalar key as a default Json
 * value. Amounts are read as integer cents and divided by 100. The order's service type is derived
 * from its channel tag once the tag has been read. trackPieces and serviceTypeName turn the stored
 * track list and service type into the strings the order views show.
 */
#include "Classes/Order/OrderInfoModel.h"

#include <array>
#include <utility>

#include "Common/CommonUtilityTable.h"

namespace mirevo {

namespace order_fields {
namespace {
// Returns a default-constructed Json in place of an object or array, so every reader below sees a
// structured value as absent.
const Json& scalar(const Json& dic, const char* key) {
  // Static, so the reference handed back stays valid after the call returns.
  static const Json kNone;
  const Json& value = valueForKey(dic, key);
  return value.is_structured() ? kNone : value;
}
}  // namespace

std::string text(const Json& dic, const char* key) { return textOfValue(scalar(dic, key)); }
long long integer(const Json& dic, const char* key) { return integerOfValue(scalar(dic, key)); }
// Integer cents divided by 100: 1999 reads as 19.99.
double yuan(const Json& dic, const char* key) {
  return static_cast<double>(integer(dic, key)) / 100.0;
}
bool flag(const Json& dic, const char* key) { return boolOfValue(scalar(dic, key)); }
}  // namespace order_fields

namespace {
// Matched in order by exact string comparison in getTypeWithSpecialServiceTag.
constexpr std::array<std::pair<const char*, int32_t>, 7> kServiceTags{{
    {"one_dingshida", OrderInfoModel::kDingshida},
    {"one_flower", OrderInfoModel::kFlower},
    {"vexo_cs", OrderInfoModel::kSupermarket},
    {"vexo_bld", OrderInfoModel::kConvenience},
    {"vexo_sx", OrderInfoModel::kFresh},
    {"vexo_wm", OrderInfoModel::kTakeaway},
    {"vexo_yy", OrderInfoModel::kMedicine},
}};
}  // namespace

void OrderWareModel::setDataWithDic(const Json& dic) {
  using namespace order_fields;
  skuId = integer(dic, "sku");
  name = text(dic, "name");
  price = yuan(dic, "price");
  imgPath = text(dic, "imgPath");
  buyNum = static_cast<int32_t>(integer(dic, "num"));
  shopId = text(dic, "shopId");
  orderId = integer(dic, "orderId");
}

void OrderInfoModel::setDataWithDic(const Json& dic) {
  using namespace order_fields;
  orderId = integer(dic, "orderId");
  address = text(dic, "address");
  customerName = text(dic, "customerName");
  mobile = text(dic, "mobile");
  servicePhone = text(dic, "servicePhone");
  shipmentType = static_cast<int32_t>(integer(dic, "shipmentType"));
  paymentType = static_cast<int32_t>(integer(dic, "paymentType"));
  orderState = static_cast<int32_t>(integer(dic, "orderState"));
  orderStateName = text(dic, "orderStateName");
  dateSubmit = text(dic, "dateSubmit");
  totalfee = yuan(dic, "totalfee");
  deliveryTime = text(dic, "deliveryTime");
  price = yuan(dic, "price");
  shouldPay = yuan(dic, "shouldpay");
  discountPrice = yuan(dic, "discount");
  venderId = static_cast<int32_t>(integer(dic, "venderId"));
  storeId = static_cast<int32_t>(integer(dic, "storeId"));
  trackList = text(dic, "trackList");
  curTrack = static_cast<int32_t>(integer(dic, "curTrack"));
  packagingCost = yuan(dic, "packagingCost");
  specialServiceTag = text(dic, "specialServiceTag");
  // Must follow the read of specialServiceTag, as the type is derived from the stored tag.
  serviceType = getTypeWithSpecialServiceTag(specialServiceTag);
  remark = text(dic, "remark");
  cancelSwitch = flag(dic, "cancelSwitch");
  std::vector<std::shared_ptr<OrderWareModel>> lines;
  const Json* source = nullptr;
  // The first key that holds a non-empty array wins, so "productList" is used only when
  // "orderProductList" is missing or empty.
  for (const char* key : {"orderProductList", "productList"}) {
    const Json& list = valueForKey(dic, key);
    if (commonUtilityTable.isNonEmptyArray(list)) {
      source = &list;
      break;
    }
  }
  if (source) {
    for (const Json& line : *source) lines.push_back(QZModel::modelWithDic<OrderWareModel>(line));
  }
  // Assigned even when no list was found, so a model filled again drops the goods lines of its
  // earlier order.
  wareList = std::move(lines);
}

int32_t OrderInfoModel::getTypeWithSpecialServiceTag(const std::string& tag) {
  // Linear scan over the seven tags: "vexo_wm" stops at the sixth pair and returns kTakeaway.
  for (const auto& [known, type] : kServiceTags) {
    if (tag == known) return type;
  }
  return kUnknown;
}

std::vector<std::string> OrderInfoModel::trackPieces() const {
  std::vector<std::string> pieces;
  // Only a completely empty string gives no pieces; "," gives two empty ones.
  if (trackList.empty()) return pieces;
  size_t start = 0;
  while (true) {
    // Each pass cuts up to the next comma. For "a,,b," the cuts are "a", "", "b", and then a final
    // "" once find returns npos.
    const size_t comma = trackList.find(',', start);
    pieces.push_back(
        trackList.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return pieces;
}

std::string OrderInfoModel::serviceTypeName(int32_t serviceType) {
  switch (serviceType) {
    case kDingshida:
      return "定时达";
    case kFlower:
      return "鲜花";
    case kSupermarket:
      return "超市";
    case kConvenience:
      return "便利店";
    case kFresh:
      return "生鲜";
    case kTakeaway:
      return "外卖";
    case kMedicine:
      return "医药";
    // Covers kUnknown and any number outside the enum.
    default:
      return "未知";
  }
}

}  // namespace mirevo
