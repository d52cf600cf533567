// Any reply body through the main gateway's order records and coupon list
// entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Classes/Order/MyOrderInfoModel.h"
#include "Classes/Order/MyOrderListModel.h"
#include "Classes/Settlement/CouponGiftItemModel.h"
#include "Classes/Settlement/EshopCouponModel.h"
#include "Classes/Settlement/MyCouponModel.h"
#include "Common/codec/Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mirevo;
  // The parse is told not to throw, so text that is not JSON still yields a value (a discarded
  // one) and the readers below must take it too.
  const Json value = Json::parse(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size,
                                 nullptr, false);
  // An array is read element by element; any other value becomes a one-element array, so `[1,2]`
  // gives two records and `{"a":1}` or bad text gives one.
  const auto records = value.is_array() ? value : Json::array({value});
  for (const auto& record : records) {
    (void)MyOrderInfoModel::initWithJsonDictionary(record);
    (void)MyOrderListModel::initWithJsonDictionary(record);
    // Every record, whatever its type, goes through all five readers, and the coupon model's begin
    // time is then measured in characters, not bytes.
    const auto mine = MyCouponModel::initWithJsonDictionary(record);
    // A day text is never longer than ten characters.
    if (codec::countCharacters(mine->beginTime) > 10) std::abort();
    (void)EshopCouponModel::initWithJsonDictionary(record)->description();
    (void)QZModel::modelWithDic<CouponGiftItemModel>(record);
  }
  return 0;
}
