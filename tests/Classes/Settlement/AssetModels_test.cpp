// The asset replies of the order confirmation: coupons, gift cards, beans,
// and what the assets page's rows sum up from them.
#include <gtest/gtest.h>

#include "Classes/Settlement/CouponGiftView.h"
#include "Classes/Settlement/CouponsModel.h"
#include "Classes/Settlement/GiftModel.h"
#include "Classes/Settlement/QZBeanModel.h"
#include "Classes/Settlement/QZBeanView.h"
#include "Classes/Settlement/SecurityPayModel.h"

namespace mirevo::testing {
namespace {

// Each case pairs a raw coupon entry with the kind, scope and id it reads as. couponType 0 or null
// reads as 0, and 2 or the text "1" reads as 1.
TEST(CouponsModel, ReadsKindScopeAndTimes) {
  struct Case {
    const char* entry;
    int64_t type;
    std::string scope;
    std::string id;
  };
  // If couponLimitType is 0 or absent, the scope is 全品类 whatever couponLimitInfo says. A limit
  // type of 1, as a number or as text, takes couponLimitInfo, so a null info gives an empty scope.
  // A numeric id reads as its text.
  const Case cases[] = {
      {R"({"id":9001,"couponType":0,"couponLimitType":0,"couponLimitInfo":"限超市"})", 0, "全品类", "9001"},
      {R"({"id":"C2","couponType":2,"couponLimitType":1,"couponLimitInfo":"限超市"})", 1, "限超市", "C2"},
      {R"({"couponType":"1"})", 1, "全品类", ""},
      {R"({"couponType":null,"couponLimitType":"1","couponLimitInfo":null})", 0, "", ""},
  };
  for (const auto& c : cases) {
    const auto coupon = QZModel::modelWithDic<CouponsModel>(Json::parse(c.entry));
    EXPECT_EQ(coupon->couponType, c.type) << c.entry;
    EXPECT_EQ(coupon->scope, c.scope) << c.entry;
    EXPECT_EQ(coupon->id, c.id) << c.entry;
  }
  // datePartOf keeps what comes before the space. A text with no space, an empty text, or an empty
  // date part all give an empty result.
  const std::pair<const char*, const char*> dates[] = {
      {"2015-03-01 00:00:00", "2015-03-01"}, {"2015-03-01", ""}, {"", ""}, {" 12:00", ""}};
  for (const auto& [time, date] : dates) EXPECT_EQ(datePartOf(time), date) << time;
}

TEST(CouponsModel, ListsSplitByKindWithPlaceholdersForEmptyOnes) {
  // couponType 0 goes to the first usable list and 1 to the second. The "junk" string entry is
  // skipped.
  const auto lists = CouponLists::read(Json::parse(R"({
      "couponList":[{"id":"1","couponType":0},{"id":"2","couponType":1,"selected":true},"junk"],
      "notCanUsedCouponList":[]})"));
  // Maps each entry to its coupon id, or to kText for a NoCouponFlag, so one vector compares both
  // kinds.
  const auto ids = [](const CouponEntries& entries) {
    std::vector<std::string> out;
    for (const auto& entry : entries) {
      out.push_back(std::holds_alternative<NoCouponFlag>(entry) ? NoCouponFlag::kText
                                                                 : std::get<std::shared_ptr<CouponsModel>>(entry)->id);
    }
    return out;
  };
  EXPECT_EQ(ids(lists.lists[CouponLists::UsableFirst]), std::vector<std::string>{"1"});
  EXPECT_EQ(ids(lists.lists[CouponLists::UsableSecond]), std::vector<std::string>{"2"});
  // An empty list holds exactly one placeholder rather than staying empty.
  EXPECT_EQ(ids(lists.lists[CouponLists::UnusableFirst]), std::vector<std::string>{"NO Data flag"});
  EXPECT_EQ(ids(lists.lists[CouponLists::UnusableSecond]), std::vector<std::string>{"NO Data flag"});
  // True because coupon 2, in a usable list, carries selected:true.
  EXPECT_TRUE(lists.anyUsableSelected());
  // A null reply gives four placeholder lists and nothing selected.
  const auto refused = CouponLists::read(Json());
  for (const auto& list : refused.lists) EXPECT_EQ(ids(list), std::vector<std::string>{"NO Data flag"});
  EXPECT_FALSE(refused.anyUsableSelected());
}

TEST(GiftModel, ReadsACard) {
  struct Case {
    const char* entry;
    std::optional<std::string> leaveMoney;
    bool selected;
    double used;
  };
  // leaveMoney stays text: the number 30 reads as "30", and a non-numeric or missing value reads
  // as no value. selected takes 1 as true, and a missing discountCurUsed reads as 0.
  const Case cases[] = {
      {R"({"id":"880001","leaveMoney":30,"selected":true,"discountCurUsed":12.5})", "30", true, 12.5},
      {R"({"leaveMoney":"12.50","selected":1})", "12.50", true, 0},
      {R"({"leaveMoney":"abc","selected":false})", std::nullopt, false, 0},
      {R"({})", std::nullopt, false, 0},
  };
  for (const auto& c : cases) {
    const auto card = QZModel::modelWithDic<GiftModel>(Json::parse(c.entry));
    EXPECT_EQ(card->leaveMoney, c.leaveMoney) << c.entry;
    EXPECT_EQ(card->selected, c.selected) << c.entry;
    EXPECT_DOUBLE_EQ(card->discountCurUsed, c.used) << c.entry;
  }
}

TEST(AppliedAssets, RowsSumUpWhatIsApplied) {
  // canUseNum counts all three cards. The description counts only the two selected, and discount
  // sums only theirs: 10 + 5.5 = 15.5, leaving out the unselected 9.
  const auto cards = AppliedAssets::fromGiftCards(Json::parse(R"({"giftCards":[
      {"selected":true,"discountCurUsed":10},{"selected":true,"discountCurUsed":5.5},{"selected":false,"discountCurUsed":9}]})"));
  EXPECT_EQ(cards.canUseNum, 3);
  EXPECT_EQ(cards.description, "已使用2张Kiro卡，抵用");
  EXPECT_DOUBLE_EQ(cards.discount, 15.5);

  const auto coupons = AppliedAssets::fromCoupons(Json::parse(R"({"couponList":[
      {"couponType":0},{"couponType":2,"selected":true,"discount":20},{"couponType":0,"selected":true,"discount":5}]})"));
  EXPECT_EQ(coupons.canUseNum, 3);
  EXPECT_EQ(coupons.description, "已使用1张Tavi券，抵用") << "only the first applied coupon is read";
  EXPECT_DOUBLE_EQ(coupons.discount, 20);

  // A missing list, an empty one, or a key holding a string all give 0 and no description, for
  // both readers.
  for (const char* none : {"{}", R"({"giftCards":[]})", R"({"couponList":"x"})"}) {
    const auto empty = AppliedAssets::fromGiftCards(Json::parse(none));
    EXPECT_EQ(empty.canUseNum, 0) << none;
    EXPECT_FALSE(empty.description) << none;
    EXPECT_FALSE(AppliedAssets::fromCoupons(Json::parse(none)).description) << none;
  }
}

TEST(BeanFigures, ReadsTheServersFiguresAndWhatATapSends) {
  struct Case {
    const char* reply;
    std::optional<int32_t> used;
    std::optional<std::string> discount;
    int32_t canUse;
  };
  // Figures read only when result holds an object. usedQzBeanCount reads from a number or its
  // text, and qzBeanDiscount becomes text. A missing canUseQzBeanCount reads as 0.
  const Case cases[] = {
      {R"({"code":"0","result":{"qzBeanVO":{"usedQzBeanCount":0,"canUseQzBeanCount":200,"qzBeanDiscount":0}}})", 0, "0", 200},
      {R"({"code":"0","result":{"qzBeanVO":{"usedQzBeanCount":"200","canUseQzBeanCount":200,"qzBeanDiscount":2}}})", 200, "2",
       200},
      {R"({"code":"0","result":{"qzBeanVO":{"usedQzBeanCount":10}}})", 10, std::nullopt, 0},
      {R"({"code":"0","result":[1]})", std::nullopt, std::nullopt, 0},
  };
  for (const auto& c : cases) {
    const auto figures = BeanFigures::read(Json::parse(c.reply));
    // A case with no expected used count expects no figures, so the field checks run only when
    // figures exist.
    ASSERT_EQ(figures.has_value(), c.used.has_value()) << c.reply;
    if (!figures) continue;
    EXPECT_EQ(figures->used, *c.used) << c.reply;
    EXPECT_EQ(figures->discount, c.discount) << c.reply;
    EXPECT_EQ(figures->canUse, c.canUse) << c.reply;
  }
  EXPECT_DOUBLE_EQ(QZBeanView::usedQzBeanFor(true, 200), 200.0);
  EXPECT_DOUBLE_EQ(QZBeanView::usedQzBeanFor(false, 200), 0.0);
  // QZBeanModel keeps canUseQzBeanCount as the text sent, unlike BeanFigures.
  const auto model = QZModel::modelWithDic<QZBeanModel>(Json::parse(R"({"rate":100,"canUseQzBeanCount":"200"})"));
  EXPECT_EQ(model->rate, 100);
  EXPECT_EQ(model->canUseQzBeanCount, "200") << "kept as sent";
  const auto security = QZModel::modelWithDic<SecurityPayModel>(Json::parse(R"({"url":"https://x","functionId":"f"})"));
  EXPECT_EQ(security->url, "https://x");
  EXPECT_FALSE(security->isOpen);
}

}  // namespace
}  // namespace mirevo::testing
