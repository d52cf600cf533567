// The coupon list models: the buyer's coupons, a store's coupons and the
// title, price and count item.
#include "Classes/Settlement/CouponGiftItemModel.h"
#include "Classes/Settlement/EshopCouponModel.h"
#include "Classes/Settlement/MyCouponModel.h"

#include <gtest/gtest.h>

namespace mirevo::testing {
namespace {

// couponDateText keeps at most the first ten characters, counted as characters and not bytes, and
// turns each '-' into '.'. The Chinese case has exactly ten characters up to 十, and "2014-9-1" is
// short enough to stay whole.
TEST(CouponListModels, DateTextsKeepTheDayWithDots) {
  const std::pair<const char*, const char*> cases[] = {
      {"2014-09-10 12:00:00", "2014.09.10"},
      {"2014-9-1", "2014.9.1"},
      {"", ""},
      {"二〇一四-九-一-十二点整", "二〇一四.九.一.十"},
  };
  for (const auto& [server, shown] : cases) EXPECT_EQ(couponDateText(server), shown) << server;
}

TEST(CouponListModels, MyCouponReadsTextsIntegersAndDates) {
  // A numeric id reads as couponId text, and both dates go through couponDateText. couponType
  // reads from text as its integer, while quota stays text.
  const auto coupon = MyCouponModel::initWithJsonDictionary(Json::parse(
      R"({"id":9001,"key":"K1","batchId":"B","venderId":"7","beginTime":"2014-9-1","endTime":"2014-10-01 00:00:00",
          "couponType":"1","couponLimitType":2,"couponLimitInfo":"限超市","discount":"5","quota":"99"})"));
  EXPECT_EQ(coupon->couponId, "9001");
  EXPECT_EQ(coupon->key, "K1");
  EXPECT_EQ(coupon->beginTime, "2014.9.1");
  EXPECT_EQ(coupon->endTime, "2014.10.01");
  EXPECT_EQ(coupon->couponType, 1) << "a text reads as its integer";
  EXPECT_EQ(coupon->couponLimitType, 2);
  EXPECT_EQ(coupon->state, 0) << "a missing number is 0";
  EXPECT_EQ(coupon->couponLimitInfo, "限超市");
  EXPECT_EQ(coupon->quota, "99");
}

TEST(CouponListModels, StoreCouponDescribesItselfByIdAndReadsItsFields) {
  // description() shows only couponId, and num reads from its text. A null batchKey, like an empty
  // entry's couponId, becomes an empty text.
  const auto coupon = EshopCouponModel::initWithJsonDictionary(Json::parse(
      R"({"couponId":"C1","ruleId":"R","name":"满99减5","num":"3","beginTime":"2014-09-10","batchKey":null})"));
  EXPECT_EQ(coupon->description(), "couponId:C1 \n");
  EXPECT_EQ(coupon->name, "满99减5");
  EXPECT_EQ(coupon->num, 3);
  EXPECT_EQ(coupon->beginTime, "2014.09.10");
  EXPECT_EQ(coupon->batchKey, "") << "null is no text";
  EXPECT_EQ(EshopCouponModel::initWithJsonDictionary(Json())->description(), "couponId: \n");
}

TEST(CouponListModels, GiftItemReadsItsThreeTexts) {
  // The numeric price 50 is kept as the text "50".
  const auto item = QZModel::modelWithDic<CouponGiftItemModel>(Json::parse(R"({"title":"卡","price":50,"count":"2"})"));
  EXPECT_EQ(item->title, "卡");
  EXPECT_EQ(item->price, "50");
  EXPECT_EQ(item->count, "2");
}

}  // namespace
}  // namespace mirevo::testing
