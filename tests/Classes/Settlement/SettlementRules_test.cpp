// The checkout's rules as tables: request fields, reply kinds, the coupon
// state table, the 300 m rule, the address comparison, the remark cut and
// emoji rule, remark composition and carrying, and the order's fields.
#include "Classes/Settlement/SettlementRules.h"

#include <gtest/gtest.h>

#include "Common/codec/Utf8.h"

namespace mirevo {
namespace {

using namespace SettlementRules;
using Phase = CouponState::Phase;

// Builds one ware line for the tables below; isRemark follows whether a remark was passed at all,
// so an empty string still sets it, as the "面包" line in the composition test shows.
std::shared_ptr<SettlementWareInfoModel> line(int64_t skuId, const std::string& name,
                                              std::optional<std::string> remark = std::nullopt) {
  auto ware = std::make_shared<SettlementWareInfoModel>();
  ware->skuId = skuId;
  ware->skuName = name;
  ware->isRemark = remark.has_value();
  ware->remarkText = remark;
  return ware;
}

// The dumps are compared as exact strings, so both the keys and their order are checked; an empty
// address id, an empty store id and an absent coupon code each drop their key, while fromSource
// "1" and aging 5 are always present.
TEST(SettlementRequest, FieldsCarryTheCodeOnlyWhenGivenAndLeaveEmptyOnesOut) {
  const Json full = settlementParams({"uuid-1", "1001", "2001", "MRV10"});
  EXPECT_EQ(full.dump(),
            R"({"cartUuid":"uuid-1","addressId":"1001","fromSource":"1","aging":5,"storeId":"2001","couponCode":"MRV10"})");
  const Json bare = settlementParams({"uuid-1", std::string(), "", std::nullopt});
  EXPECT_EQ(bare.dump(), R"({"cartUuid":"uuid-1","fromSource":"1","aging":5})");
  EXPECT_EQ(settlementSpecialParams().dump(), R"({"client":"mrv"})");
}

// Only an object counts as a reply. Its code must be the string "0" to pass, so a numeric 0 is
// Refused with its msg. A passing code with a missing or non-object result is NoResult, and msg is
// "" whenever the body has none.
TEST(SettlementRequest, RepliesAreClassifiedAndNonObjectsCountAsNone) {
  struct Case {
    const char* body;
    ReplyKind kind;
    const char* msg;
  };
  const Case cases[] = {
      {"null", ReplyKind::NoReply, ""},
      {R"([{"code":"0"}])", ReplyKind::NoReply, ""},
      {R"("text")", ReplyKind::NoReply, ""},
      {R"({"code":"1","msg":"购物车为空"})", ReplyKind::Refused, "购物车为空"},
      {R"({"code":0,"msg":"数字","result":{}})", ReplyKind::Refused, "数字"},
      {R"({"code":"0","result":[1]})", ReplyKind::NoResult, ""},
      {R"({"code":"0"})", ReplyKind::NoResult, ""},
      {R"({"code":"0","msg":"ok","result":{"unique":"u"}})", ReplyKind::Accepted, "ok"},
  };
  for (const auto& c : cases) {
    const Json body = Json::parse(c.body);
    // A parsed JSON null is handed over as a null pointer, so the "null" row tests the
    // absent-reply path, not a JSON null value.
    const auto reply = classifySettlementReply(body.is_null() ? nullptr : &body);
    EXPECT_EQ(reply.kind, c.kind) << c.body;
    EXPECT_EQ(reply.msg, c.msg) << c.body;
  }
}

// Each row feeds one state and reply to afterReply. From None, only adoption varies. A Checking
// code is adopted only with an Accepted reply and service code 9, which disables the row and shows
// the code; code 2 clears the text. Any failed reply re-enables the row without an alert. An
// Accepted code survives a failed re-request but is dropped by code 0.
TEST(CouponStates, EveryPhaseAndReplyGivesItsOutcome) {
  const CouponState none{};
  const CouponState checking{Phase::Checking, "MRV10"};
  const CouponState accepted{Phase::Accepted, "MRV10"};
  struct Case {
    const char* name;
    CouponState state;
    ReplyKind kind;
    int32_t serviceCode;
    Phase next;
    bool adopt;
    std::optional<bool> enabled;
    std::optional<std::string> text;
    bool alert;
  };
  const Case cases[] = {
      {"plain settlement", none, ReplyKind::Accepted, 0, Phase::None, true, {}, {}, false},
      {"plain failure", none, ReplyKind::NoReply, 0, Phase::None, false, {}, {}, false},
      {"check accepted", checking, ReplyKind::Accepted, 9, Phase::Accepted, true, false, "MRV10", true},
      {"check refused", checking, ReplyKind::Accepted, 2, Phase::None, false, {}, "", true},
      {"check without reply", checking, ReplyKind::NoReply, 0, Phase::None, false, true, {}, false},
      {"check refused by code", checking, ReplyKind::Refused, 0, Phase::None, false, true, {}, false},
      {"check without result", checking, ReplyKind::NoResult, 0, Phase::None, false, true, {}, false},
      {"re-request keeps the code", accepted, ReplyKind::Accepted, 9, Phase::Accepted, true, {}, {}, true},
      {"re-request drops the code", accepted, ReplyKind::Accepted, 0, Phase::None, true, true, "", true},
      {"re-request fails", accepted, ReplyKind::NoReply, 0, Phase::Accepted, false, {}, {}, false},
  };
  for (const auto& c : cases) {
    // The last argument is the alert text; the table checks only whether an alert is produced,
    // never its wording.
    const auto out = afterReply(c.state, c.kind, c.serviceCode, "优惠码使用成功");
    EXPECT_EQ(out.next.phase, c.next) << c.name;
    EXPECT_EQ(out.adoptSettlement, c.adopt) << c.name;
    EXPECT_EQ(out.rowEnabled, c.enabled) << c.name;
    EXPECT_EQ(out.rowText, c.text) << c.name;
    EXPECT_EQ(out.alert.has_value(), c.alert) << c.name;
  }
}

// requestCode is present in both Checking and Accepted, but discountCode only in Accepted. The
// default None state carries neither, and startCheck refuses an empty code.
TEST(CouponStates, OnlyTheCheckedOrAcceptedCodeTravels) {
  EXPECT_EQ(startCheck({}, ""), std::nullopt) << "an empty code starts nothing";
  const auto checking = startCheck({}, "MRV10");
  ASSERT_TRUE(checking);
  EXPECT_EQ(checking->requestCode(), "MRV10");
  EXPECT_EQ(checking->discountCode(), std::nullopt) << "a code under check is no discount yet";
  const CouponState accepted{Phase::Accepted, "MRV10"};
  EXPECT_EQ(accepted.requestCode(), "MRV10");
  EXPECT_EQ(accepted.discountCode(), "MRV10");
  EXPECT_EQ(CouponState{}.requestCode(), std::nullopt) << "a typed, unapplied code never travels";
}

// The fake records its first argument, the starting latitude. With isFromGps false it must be
// 39.9, the fourth ReferencePoint field; with true it must be 40.1, the second. 300.0 is still
// near and 300.1 is far. A distance that cannot be measured counts as far.
TEST(AddressDistance, ThreeHundredMetresIsNearAndTheDevicePositionCountsWhenChosen) {
  // A distance function that reports what the case says, and records the points.
  struct Case {
    const char* name;
    bool fromGps;
    std::optional<double> metres;
    bool far;
    double expectedFromLat;
  };
  const Case cases[] = {
      {"exactly the limit", false, 300.0, false, 39.9},
      {"a tenth beyond", false, 300.1, true, 39.9},
      {"the device position", true, 10.0, false, 40.1},
      {"not measurable", false, std::nullopt, true, 39.9},
  };
  SettlementAddressModel address;
  address.latitude = "39.91";
  address.longitude = "116.46";
  ReferencePoint reference{false, "40.1", "116.3", "39.9", "116.4"};
  for (const auto& c : cases) {
    reference.isFromGps = c.fromGps;
    double fromLat = 0;
    // Only the starting latitude is recorded; the other three coordinates are ignored, and the
    // case's metres, including nullopt, are returned unchanged.
    const auto distance = [&](double lat, double, double, double) {
      fromLat = lat;
      return c.metres;
    };
    EXPECT_EQ(isAddressTooFar(kAddressDistanceLimit, &address, reference, distance), c.far) << c.name;
    EXPECT_DOUBLE_EQ(fromLat, c.expectedFromLat) << c.name;
  }
  // With no address there is nothing to measure, so the rule reports near even with the real
  // platform measure.
  EXPECT_FALSE(isAddressTooFar(kAddressDistanceLimit, nullptr, reference, platformDistance()));
}

// Real coordinates: the first pair lies about 1 km apart (0.0047° of latitude and 0.0101° of
// longitude), well past 300 m. The mall lies about 140 m from the reference, so it is near.
TEST(AddressDistance, ThePlatformMeasuresTheSamplePlaces) {
  SettlementAddressModel soho;
  soho.latitude = "39.904100";
  soho.longitude = "116.470700";
  const ReferencePoint guomao{false, "", "", "39.908823", "116.460556"};
  EXPECT_TRUE(isAddressTooFar(kAddressDistanceLimit, &soho, guomao, platformDistance()));
  SettlementAddressModel mall;
  mall.latitude = "39.909600";
  mall.longitude = "116.459300";
  EXPECT_FALSE(isAddressTooFar(kAddressDistanceLimit, &mall, guomao, platformDistance()));
  SettlementAddressModel nowhere;  // a missing position measures from (0, 0)
  EXPECT_TRUE(isAddressTooFar(kAddressDistanceLimit, &nowhere, guomao, platformDistance()));
}

// copyAddress turns the string id "1001" into the integer 1001 and copies the name. addressDiffers
// treats a null shown address as changed and otherwise compares only id, latitude and longitude.
TEST(AddressUpdate, OnlyAChangedIdOrPositionCounts) {
  AddressModel current;
  current.addressId = "1001";
  current.latitude = "39.9";
  current.longitude = "116.4";
  current.name = "张三";
  SettlementAddressModel shown;
  copyAddress(current, shown);
  EXPECT_EQ(shown.addressID, 1001);
  EXPECT_EQ(shown.name, "张三");
  EXPECT_FALSE(addressDiffers(current, &shown));
  EXPECT_TRUE(addressDiffers(current, nullptr));
  // Member pointers let one loop change each compared field in turn, leaving the other two as in
  // current.
  for (auto change : {&AddressModel::addressId, &AddressModel::latitude, &AddressModel::longitude}) {
    AddressModel moved = current;
    moved.*change = "1002";
    EXPECT_TRUE(addressDiffers(moved, &shown));
  }
  AddressModel renamed = current;
  renamed.name = "李四";
  EXPECT_FALSE(addressDiffers(renamed, &shown)) << "a redraw of the same address sends nothing";
}

// The limit is counted in UTF-16 units, 30 here, and nullopt means the text stays as typed. Marked
// text under zh-Hans is left alone until committed; other languages cut it at once. A surrogate
// pair is never split: 29 'a' plus U+20000 makes 31 units, so the whole pair goes and 29 'a'
// remain.
TEST(RemarkRules, TheCutWaitsForAChineseCompositionAndEndsOnACodePoint) {
  const std::string thirty(30, 'a');
  const std::string extB = "\xF0\xA0\x80\x80";  // U+20000, two UTF-16 units
  struct Case {
    const char* name;
    std::string text;
    const char* language;
    bool marked;
    std::optional<std::string> cut;
  };
  const Case cases[] = {
      {"thirty units stay", thirty, "en-US", false, std::nullopt},
      {"thirty-one are cut", thirty + "b", "en-US", false, thirty},
      {"forty pasted", std::string(40, 'x'), "en-US", false, std::string(30, 'x')},
      {"composing in zh-Hans waits", thirty + "ni", "zh-Hans", true, std::nullopt},
      {"committed in zh-Hans is cut", thirty + "你", "zh-Hans", false, thirty},
      {"another keyboard cuts marked text", thirty + "ni", "en-US", true, thirty},
      {"a pair ending at unit 30 stays", std::string(28, 'a') + extB, "en-US", false, std::nullopt},
      {"a pair at units 30-31 is left out", std::string(29, 'a') + extB, "en-US", false, std::string(29, 'a')},
      {"a pair past the limit goes", std::string(29, 'a') + "b" + extB, "en-US", false, std::string(29, 'a') + "b"},
      {"a pair across the limit", std::string(29, 'a') + extB + "c", "en-US", false, std::string(29, 'a')},
      {"thirty CJK", std::string() + "你好你好你好你好你好你好你好你好你好你好你好你好你好你好你好" + "多", "en-US", false,
       "你好你好你好你好你好你好你好你好你好你好你好你好你好你好你好"},
  };
  // Any cut text is also checked to fit within kRemarkLimit UTF-16 units, whatever the expected
  // string.
  for (const auto& c : cases) {
    const auto out = remarkAfterEdit(c.text, c.language, c.marked);
    EXPECT_EQ(out, c.cut) << c.name;
    if (out) {
      EXPECT_LE(codec::utf16Units(*out).size(), kRemarkLimit) << c.name;
    }
  }
}

// remarkChangeAllowed judges the replacement text as a whole, so one emoji refuses all of it. An
// empty replacement, which is what a deletion sends, and a newline both pass.
TEST(RemarkRules, AnEmojiRefusesTheWholeReplacementAndDeletionsPass) {
  struct Case {
    const char* text;
    bool allowed;
  };
  const Case cases[] = {
      {"", true},          {"少放辣", true},           {"多加\xF0\x9F\x98\x80辣", false},
      {"\xE2\x98\x80", false},  // U+2600
      {"\xF0\x9F\x98\x80\xE2\x9E\x8B", false},  // 😀➋: the emoji is refused all the same
      {"line\nbreak", true},
  };
  for (const auto& c : cases) EXPECT_EQ(remarkChangeAllowed(c.text), c.allowed) << c.text;
}

// Each line with a non-empty remark becomes "name:remark", with the leading bracketed tag taken
// off the name; lines without a remark or with an empty one are skipped. The order remark comes
// first, and CRLF is added only when both sides are non-empty.
TEST(RemarkComposition, LinesJoinByCrlfAfterTheOrderRemark) {
  const SettlementWareList lines{line(1, "[Korvo快点]苹果", "洗干净"), line(2, "香蕉"), line(3, "牛奶", "常温"),
                                 line(4, "面包", "")};
  EXPECT_EQ(getProductRemark(lines), "苹果:洗干净\r\n牛奶:常温");
  EXPECT_EQ(composeOrderRemark("下午送", getProductRemark(lines)), "下午送\r\n苹果:洗干净\r\n牛奶:常温");
  EXPECT_EQ(composeOrderRemark("", "香蕉:少放"), "香蕉:少放");
  EXPECT_EQ(composeOrderRemark("下午送", ""), "下午送");
  EXPECT_EQ(composeOrderRemark("", ""), "");
  EXPECT_EQ(displayName("果汁[Korvo快点]"), "果汁[Korvo快点]") << "the tag counts only at the start";
}

// Remarks are matched by sku id and by position among lines with the same id. The first old 7 goes
// to fresh[1] and the second to fresh[3], even though sku 9 now sits between them; lines that had
// no remark stay without one.
TEST(RemarkCarrying, RemarksFollowTheirSkuAndPositionAmongEqualIds) {
  const SettlementWareList old{line(7, "a", "first seven"), line(8, "b"), line(7, "a", "second seven")};
  SettlementWareList fresh{line(8, "b"), line(7, "a"), line(9, "c"), line(7, "a")};
  carryRemarksOver(old, fresh);
  EXPECT_EQ(fresh[1]->remarkText, "first seven");
  EXPECT_EQ(fresh[3]->remarkText, "second seven");
  EXPECT_FALSE(fresh[0]->isRemark);
  EXPECT_FALSE(fresh[2]->isRemark);

  // The ordinal is zero-based: index 2 is the second line with sku 7, hence ordinal 1. An index
  // past the end gives no key, and lineFor returns the same shared pointer or null when no such
  // line exists.
  const auto key = lineKeyAt(old, 2);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->skuId, 7);
  EXPECT_EQ(key->ordinal, 1u);
  EXPECT_EQ(lineFor(fresh, *key), fresh[3]);
  EXPECT_EQ(lineFor(SettlementWareList{line(8, "b")}, *key), nullptr) << "a vanished line is none";
  EXPECT_EQ(lineKeyAt(old, 3), std::nullopt);
}

// An order is allowed only when the address exists, has a non-zero addressID and is still shown by
// the checkout.
TEST(OrderAddress, AnOrderGoesOnlyToAnAddressTheCheckoutShows) {
  SettlementAddressModel placed;
  placed.addressID = 1001;
  SettlementAddressModel none;
  struct Case {
    const char* what;
    const SettlementAddressModel* address;
    bool shown;
    bool may;
  };
  const Case cases[] = {
      {"an address shown", &placed, true, true},
      {"an address the distance rule hid", &placed, false, false},
      {"an id of 0", &none, true, false},
      {"no address", nullptr, true, false},
  };
  for (const auto& c : cases) EXPECT_EQ(mayOrderWithAddress(c.address, c.shown), c.may) << c.what;
}

// The integer address id is sent as the string "1001", the store id goes out as produceStationNo,
// and the cart uuid as signatureKey. unique is passed as the Json it was given, here the number 7.
// deliveryType, orderPayType, orderAgingType and orderInvoiceOpenMark are fixed values in every
// order.
TEST(OrderFields, TypesAndOptionalFieldsAreAsTheGatewayReadsThem) {
  OrderInputs inputs{1001, "2001", "下午送", Json(7), "uuid-1", std::nullopt};
  Json params = submitOrderParams(inputs);
  EXPECT_EQ(params.dump(),
            R"({"addressId":"1001","produceStationNo":"2001","deliveryType":1,"orderPayType":1,)"
            R"("orderBuyerRemark":"下午送","unique":7,"signatureKey":"uuid-1","orderAgingType":0,"orderInvoiceOpenMark":2})");
  // An empty remark drops orderBuyerRemark entirely, and discountCode appears only when a code is
  // given.
  inputs.remark.clear();
  inputs.discountCode = "MRV10";
  params = submitOrderParams(inputs);
  EXPECT_FALSE(params.contains("orderBuyerRemark"));
  EXPECT_EQ(params["discountCode"], "MRV10");
}

// Placed needs both code "0" and success, given either as true or as "true". A missing success,
// false, or any other code is Refused, and a non-object body is NoReply.
TEST(OrderFields, OnlyCodeZeroWithSuccessPlacesTheOrder) {
  struct Case {
    const char* body;
    OrderReplyKind kind;
  };
  const Case cases[] = {
      {R"({"code":"0","success":true,"result":{"orderId":2147484648}})", OrderReplyKind::Placed},
      {R"({"code":"0","success":"true","result":{"orderId":1}})", OrderReplyKind::Placed},
      {R"({"code":"0","success":false,"msg":"库存不足"})", OrderReplyKind::Refused},
      {R"({"code":"0","result":{"orderId":1}})", OrderReplyKind::Refused},
      {R"({"code":"1","success":true,"msg":"请勿重复提交订单"})", OrderReplyKind::Refused},
      {R"([{"code":"0","success":true}])", OrderReplyKind::NoReply},
  };
  for (const auto& c : cases) {
    const Json body = Json::parse(c.body);
    EXPECT_EQ(classifyOrderReply(&body).kind, c.kind) << c.body;
  }
  const Json placed = Json::parse(cases[0].body);
  // 2147484648 is above the 32-bit signed maximum of 2147483647, so this checks the order id comes
  // back whole.
  EXPECT_EQ(classifyOrderReply(&placed).orderId.get<long long>(), 2147484648LL);
  EXPECT_EQ(classifyOrderReply(nullptr).kind, OrderReplyKind::NoReply);
}

}  // namespace
}  // namespace mirevo
