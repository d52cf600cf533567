/*
 * Runs the QZNetService facade operations for search, store, cart, address and account against the
 * sample world's gateway, each through FacadeTest::offMain on a worker thread. listSummary reduces
 * a list reply to the items read and the total count, so each case compares one text. Scripted
 * replies then show how the facade treats codes, non-JSON bodies, top-level lists and dead
 * transports. Models come only from usable replies, lists fall back to empty, and Json calls fall
 * back to a fixed object. The road tests chain calls and check the gateway state they leave.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

#include "Classes/NetService/QZNetServiceAccount.h"
#include "Classes/NetService/QZNetServiceAddress.h"
#include "Classes/NetService/QZNetServiceCart.h"
#include "Classes/NetService/QZNetServiceSearch.h"
#include "Classes/NetService/QZNetServiceStore.h"
#include "Classes/WareInfoB/WareBImageView.h"
#include "platform/sys/DispatchQueue.h"
#include "platform/sys/RunLoop.h"
#include "tests/Classes/NetService/FacadeFixture.h"
#include "tests/gateway/sample/FacadeService.h"
#include "tests/gateway/sample/OrderService.h"

namespace mirevo::testing {
namespace {

using C = QZNetServiceCart;
using S = QZNetServiceSearch;

// 999 marks a list whose item array is absent, to tell it apart from an empty one. For example, 2
// items with totalNum 52 give "2 of 52".
template <class Model>
std::string listSummary(const QZNetJsonResponse<Model>& list) {
  return std::to_string(list.itemArray ? list.itemArray->size() : 999) + " of " +
         std::to_string(list.totalNum);
}

// ---------------------------------------------------------------- item-list texts

std::shared_ptr<PackModel> pack(OptionalText id, OptionalText number, OptionalText sType,
                                SKUModelList skus) {
  // Each part is optional, so a row can leave any of them out.
  auto made = std::make_shared<PackModel>();
  made->packId = std::move(id);
  made->number = std::move(number);
  made->sType = std::move(sType);
  made->theSkus = std::move(skus);
  return made;
}

// Both serializers write fields in a fixed order and stop at the first absent one. A SKU without
// an id writes {} even when its number is present, and a pack without sType stops before theSkus.
// Slashes and quotes are escaped.
TEST(FacadeItemLists, WriteEveryItemUpToItsFirstMissingValue) {
  const struct {
    const char* name;
    SKUModelList skus;
    const char* text;
  } skuRows[] = {
      {"empty", {}, "[]"},
      {"one", {SKUModel::make("100", "2")}, R"([{"id":"100","num":"2"}])"},
      {"no number", {SKUModel::make("100", std::nullopt)}, R"([{"id":"100"}])"},
      {"no id", {SKUModel::make(std::nullopt, "2")}, R"([{}])"},
      {"in order, marks escaped",
       {SKUModel::make("a/b", "1"), SKUModel::make("\"9\"", "3")},
       R"([{"id":"a\/b","num":"1"},{"id":"\"9\"","num":"3"}])"},
  };
  for (const auto& row : skuRows)
    EXPECT_EQ(C::skuModelArrayToString(row.skus), row.text) << row.name;

  const struct {
    const char* name;
    PackModelList packs;
    const char* text;
  } packRows[] = {
      {"empty", {}, "[]"},
      {"two products in order",
       {pack("p1", "1", "11", {SKUModel::make("100", "1"), SKUModel::make("200", "2")})},
       R"([{"id":"p1","num":"1","sType":"11","theSkus":[{"id":"100","num":"1"},{"id":"200","num":"2"}]}])"},
      {"no products",
       {pack("p1", "2", "13", {})},
       R"([{"id":"p1","num":"2","sType":"13","theSkus":[]}])"},
      {"no kind stops before the products",
       {pack("p1", "2", std::nullopt, {SKUModel::make("100", "1")})},
       R"([{"id":"p1","num":"2"}])"},
      {"no number", {pack("p1", std::nullopt, "11", {})}, R"([{"id":"p1"}])"},
      {"no id", {pack(std::nullopt, "1", "11", {})}, R"([{}])"},
  };
  for (const auto& row : packRows)
    EXPECT_EQ(C::packModelArrayToString(row.packs), row.text) << row.name;
}

// ---------------------------------------------------------------- results from the sample world

struct ResultCase {
  const char* name;
  std::function<std::string()> run;
  const char* expected;
};

// gtest prints a case by its name alone.
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

// The expected texts follow the sample world's fixed data.
const ResultCase kResults[] = {
    {"KeywordSearchFindsByName",
     [] {
       // The single hit's name follows the count.
       const auto list = S::searchGoodsByKeyword("菠菜", "", "qq", "0", 1, 10);
       return listSummary(list) + " " + list.itemArray->front()->nameText();
     },
     "1 of 1 [Korvo快点]有机菠菜 300g"},
    {"CategorySearchPagesTheShelf",
     [] { return listSummary(S::searchByCat("11", "", "qq", "0", 6, 10)); }, "2 of 52"},
    {"VenderSearch", [] { return listSummary(S::searchByVender("1001", "", "qq", "0", 1, 10)); },
     "10 of 52"},
    {"PopularGoodsOfTheStore",
     [] {
       const auto list = S::searchPopularGoodsByVender(sample::kSupermarketVenderId, "", "qq", "2");
       return listSummary(list) + " " + list.itemArray->front()->skuId.value_or("");
     },
     "2 of 3 10201101"},
    {"NearestStores",
     [] {
       const auto list = S::searchNearestStoresByRadius("3000", "", "qq");
       return listSummary(list) + " " + list.itemArray->front()->stationName.value_or("");
     },
     "2 of 2 Ovra超市国贸店"},
    {"StoreRecordWhenTheCodeIsZero",
     [] {
       // A record comes back only for a reply with code zero; vender 404 gets none.
       const auto store =
           QZNetServiceStore::getEshopInfoByStoreId("2001", sample::kSupermarketVenderId);
       return store ? store->storeName.value_or("") + " " + store->shopId.value_or("") : "none";
     },
     "Ovra超市国贸店 5001"},
    {"NoStoreRecordOtherwise",
     [] { return QZNetServiceStore::getEshopInfoByStoreId("1", "404") ? "a record" : "none"; },
     "none"},
    {"StoreCategoriesAsTheReplyValue",
     [] {
       // The category call hands back the reply Json itself, so the test indexes its result
       // directly.
       return QZNetServiceStore::getEshopCategoryByVenderId(
                  sample::kSupermarketVenderId)["result"][0]
           .dump();
     },
     R"({"catId":"201","catName":"新鲜水果"})"},
    {"ReceivedCouponIsTheUsers",
     [] {
       // Receiving a coupon for mrv_user01 makes it appear in that pin's coupon list, read right
       // after.
       const Json taken = QZNetServiceStore::ReceiveCouponsByKey(
           sample::kFacadeCouponKey, sample::kFacadeCouponRuleId, "mrv_user01");
       const auto mine = QZNetServiceStore::getMyCouponsByPin("mrv_user01");
       return taken["code"].get<std::string>() + " " + listSummary(mine) + " " +
              mine.itemArray->front()->key;
     },
     "0 1 of 1 MRVQ8"},
    {"VenderCouponsOfTheSupermarket",
     [] {
       // Vender coupons come back as an optional list.
       const auto coupons = QZNetServiceStore::getEshopCouponsByVenderId(sample::kSupermarketVenderId, 1, 20);
       return coupons ? listSummary(*coupons) + " " + coupons->itemArray->front()->name + " " +
                            coupons->itemArray->front()->beginTime
                      : "none";
     },
     "1 of 1 满59减8 2014.06.01"},
    {"NoVenderCouponsIsNoList",
     [] { return QZNetServiceStore::getEshopCouponsByVenderId("404", 1, 20) ? "a list" : "none"; },
     "none"},
    {"TransportCostReadsBothCopies",
     [] {
       // The whole reply Json is returned and compared as text.
       return QZNetServiceStore::getProductTransportCostBySkuId("100", "1001", "1", "72", "5", "1")
           .dump();
     },
     R"({"code":"0","result":{"transportCost":0.0,"tip":"满5件免运费"}})"},
    {"AddressBookOfThePin",
     [] {
       const auto list = QZNetServiceAddress::getAddressManagerListWithPin(sample::kAccountPin);
       return listSummary(list) + " " + list.itemArray->front()->name.value_or("");
     },
     "2 of 2 张三"},
    {"Regions",
     [] {
       // Provinces, then the first city of province 1, then the counties of area 72.
       return listSummary(QZNetServiceAddress::getProvincesList()) + ", " +
              QZNetServiceAddress::getCityListWtihProvincesId("1").itemArray->front()->areaName +
              ", " + listSummary(QZNetServiceAddress::getCountyListWtihProvincesId("72"));
     },
     "2 of 2, 北京市, 2 of 2"},
    {"UserFigures",
     [] {
       const auto user = QZNetServiceAccount::getUserInfoByPin(sample::kAccountPin);
       // to_string prints the balance with six decimals.
       return user->userQzName + " " + std::to_string(user->userBalance);
     },
     "小明 56.500000"},
    {"FeedbackTaken",
     [] {
       return QZNetServiceAccount::addFeedBackByPin(sample::kAccountPin, "配送很快", "")["msg"]
           .get<std::string>();
     },
     "感谢您的反馈"},
    {"NewerVersion",
     [] { return std::string(QZNetServiceAccount::updateVersion() ? "newer" : "none"); }, "newer"},
};

class FacadeResults : public FacadeTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(FacadeResults, ShapeTheSampleWorldsReplies) {
  // offMain runs the case on a worker thread, where facade callers run it.
  EXPECT_EQ(offMain([&] { return GetParam().run(); }), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Operations, FacadeResults, ::testing::ValuesIn(kResults),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- replies the gateway scripts

TEST_F(FacadeTest, ReplyRulesOfTheModelOperations) {
  auto& gateway = peers.mainGateway;
  // Each row answers the store, user and version operations with the same reply. A missing code
  // counts as success, and code 0 may be text or a number. With code 5 or an unparsable body there
  // is no store and no newer version, yet the user figures still read from the reply object.
  struct Row {
    const char* name;
    Reply reply;
    const char* store;    // the store record's name, or "none"
    const char* version;  // what the version check says
    const char* user;     // the user's name as read from the whole reply
  } rows[] = {
      {"code 0 without a result", Reply::json(R"({"code":"0"})"), "", "none", ""},
      {"no code at all",
       Reply::json(R"({"result":{"storeName":"店"},"detail":true,"userQzName":"甲"})"), "店",
       "newer", "甲"},
      {"code 0 as a number", Reply::json(R"({"code":0,"result":{"storeName":"店"},"detail":"1"})"),
       "店", "newer", ""},
      {"a server error",
       Reply::json(R"({"code":"5","result":{"storeName":"店"},"detail":true,"userQzName":"乙"})"),
       "none", "none", "乙"},
      {"html", Reply::text("<html>busy</html>"), "none", "none", ""},
      {"an empty body", Reply::text(""), "none", "none", ""},
      {"a list at the top", Reply::json(R"([{"code":"0"}])"), "", "none", ""},
  };
  for (auto& row : rows) {
    // The same reply serves all three operations.
    for (const char* operation : {"eshop/storeinfo", "user/info", sample::kUpdateVersionAddress})
      gateway.answerRaw(operation, row.reply);
    // All three calls run in one worker run.
    const auto [store, newer, user] = offMain([] {
      const auto record = QZNetServiceStore::getEshopInfoByStoreId("2001", "1001");
      return std::tuple{record ? record->storeName.value_or("") : std::string("none"),
                        QZNetServiceAccount::updateVersion(),
                        QZNetServiceAccount::getUserInfoByPin("mrv_user01")};
    });
    EXPECT_EQ(store, row.store) << row.name;
    EXPECT_EQ(newer ? "newer" : "none", std::string(row.version)) << row.name;
    // getUserInfoByPin returns a model in every row, even for HTML or an empty body.
    ASSERT_TRUE(user) << row.name << ": the figures are made whatever the reply";
    EXPECT_EQ(user->userQzName, row.user) << row.name;
  }
}

TEST_F(FacadeTest, FailuresGiveTheFallbackEmptyListsAndNoModels) {
  auto& gateway = peers.mainGateway;
  // Json-returning operations give this object when the reply cannot be used.
  const Json fallback = Json::parse(R"({"code":1,"reason":"网络问题"})");
  for (const Reply& reply :
       {Reply::text("<html>busy</html>"), Reply::text(""), Reply::text("{\"code\":")}) {
    for (const char* operation : {"cart/sum", "search/searchGoods", "address/getAddressList",
                                  "coupon/receiveCoupon", "local/getAddress", "eshop/storeinfo",
                                  "coupon/getVenderCoupons", "coupon/getMyCoupons", "order/info", "order/list"})
      gateway.answerRaw(operation, reply);
    // offMain needs a result value, so the lambda returns 0.
    offMain([&] {
      EXPECT_EQ(C::shopCarGetTotalNumSkuByIp("i", "p", "c-1"), fallback);
      EXPECT_EQ(QZNetServiceStore::ReceiveCouponsByKey("k", "r", "p"), fallback);
      EXPECT_EQ(QZNetServiceAddress::getAddressByLongitude("1", "2", "3"), fallback);
      EXPECT_EQ(listSummary(S::searchGoodsByKeyword("x", "", "qq", "0", 1, 10)), "0 of 0");
      EXPECT_EQ(listSummary(QZNetServiceAddress::getAddressManagerListWithPin("p")), "0 of 0");
      EXPECT_FALSE(QZNetServiceStore::getEshopInfoByStoreId("2001", "1001"));
      EXPECT_FALSE(QZNetServiceStore::getEshopCouponsByVenderId(sample::kSupermarketVenderId, 1, 20));
      EXPECT_EQ(listSummary(QZNetServiceStore::getMyCouponsByPin("p")), "0 of 0");
      EXPECT_FALSE(QZNetServiceAccount::getOrderInfoByOrderId("1", "p"));
      EXPECT_EQ(listSummary(QZNetServiceAccount::getOrderListByPin("p", 1, 10)), "0 of 0");
      return 0;
    });
  }
  // Nothing listens any more: the transport fails.
  peers.mainGateway.stop();
  offMain([&] {
    EXPECT_EQ(QZNetServiceCart::shopCarListByIp("i", "p", "c-1", "1", "2"), fallback);
    EXPECT_FALSE(QZNetServiceAccount::updateVersion());
    return 0;
  });
}

// The order list reads its entries a level down, but its count at the top.
TEST(FacadeOrderList, ReadsEntriesUnderResultAndTheTopLevelCount) {
  // Entries come from result.orderListInfos only when the code is 0 and that value is a list. The
  // count always comes from the top-level count, text or number, whatever the code, and is 0 when
  // it is missing; a count inside result is ignored.
  const struct {
    const char* reply;
    const char* expected;
  } rows[] = {
      {R"({"code":"0","result":{"orderListInfos":[{"orderId":"42"}],"count":"3"},"count":"7"})", "1 of 7"},
      {R"({"code":"0","result":{"orderListInfos":[{"orderId":"42"}]}})", "1 of 0"},
      {R"({"code":"2","result":{"orderListInfos":[{"orderId":"42"}]},"count":5})", "0 of 5"},
      {R"({"code":"0","result":[{"orderId":"42"}],"count":1})", "0 of 1"},
      {R"({"code":"0","result":{"orderListInfos":"none"}})", "0 of 0"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(listSummary(QZNetServiceAccount::orderListOf(Json::parse(row.reply))), row.expected) << row.reply;
  }
  const auto list = QZNetServiceAccount::orderListOf(Json::parse(rows[0].reply));
  // The text "42" is read as the number 42.
  EXPECT_EQ(list.itemArray->front()->orderId, 42);
}

TEST_F(FacadeTest, VenderCouponsNeedACountOfOneOrMore) {
  // A list exists only when count is one or more, whatever the code or the size of result. A
  // missing count means zero, and "2" given as text is accepted.
  const struct {
    const char* reply;
    bool listed;
  } rows[] = {
      {R"({"code":"0","result":[],"count":0})", false},
      {R"({"code":"0","result":[{"couponId":"1"}]})", false},
      {R"({"code":"0","result":[],"count":"2"})", true},
      {R"({"code":"5","result":[{"couponId":"1"}],"count":1})", true},
  };
  for (const auto& row : rows) {
    peers.mainGateway.answerRaw("coupon/getVenderCoupons", Reply::json(row.reply));
    EXPECT_EQ(offMain([] { return QZNetServiceStore::getEshopCouponsByVenderId("1001", 1, 20).has_value(); }),
              row.listed)
        << row.reply;
  }
}

TEST_F(FacadeTest, ListsKeepTheTopLevelCountWhateverTheCode) {
  // Code 5 still yields the top-level count 3, but no items.
  peers.mainGateway.answerRaw("search/searchByCat",
                              Reply::json(R"({"code":"5","result":[{"wareid":"1"}],"count":3})"));
  peers.mainGateway.answerRaw(
      "search/searchGoods",
      Reply::json(R"({"code":"0","result":[{"wareid":"1"},{"wareid":"2"}],"count":"25"})"));
  EXPECT_EQ(offMain([] { return listSummary(S::searchByCat("1", "", "qq", "0", 1, 10)); }),
            "0 of 3");
  EXPECT_EQ(offMain([] { return listSummary(S::searchGoodsByKeyword("1", "", "qq", "0", 1, 10)); }),
            "2 of 25");
}

// ---------------------------------------------------------------- roads over the sample world

TEST_F(FacadeTest, CartRoadAddsChecksCountsAndRemoves) {
  const auto run = [](const std::function<Json()>& call) { return offMain(call); };
  const auto place = std::pair{std::string("116.46"), std::string("39.90")};
  // Adds 10201101 twice and 10201102 once, three pieces in all.
  run([&] {
    return C::shopCarAddSkuByIp("10.0.0.7", "mrv_user01", "road",
                                {SKUModel::make("10201101", "2"), SKUModel::make("10201102", "1")},
                                {}, place.first, place.second);
  });
  run([&] {
    return C::shopCarDeselectOneSkuByIp("10.0.0.7", "mrv_user01", "road",
                                        {SKUModel::make("10201102", "1")}, {}, place.first,
                                        place.second, false);
  });
  // After deselecting 10201102 the total is still 3, so deselected items still count.
  EXPECT_EQ(run([] {
              return C::shopCarGetTotalNumSkuByIp("10.0.0.7", "mrv_user01", "road");
            })["result"]["num"],
            3);
  run([&] {
    return C::shopCarSelectAllSkuByIp("10.0.0.7", "mrv_user01", "road", place.first, place.second);
  });
  // Sets 10201101 to five pieces.
  run([&] {
    return C::shopCarChangeNumSkuByIp("10.0.0.7", "mrv_user01", "road",
                                      {SKUModel::make("10201101", "5")}, {}, place.first,
                                      place.second, false);
  });
  run([&] {
    return C::shopCarDeleteSkuByIp("10.0.0.7", "mrv_user01", "road",
                                   {SKUModel::make("10201102", "1")}, {}, place.first, place.second,
                                   false);
  });
  const Json cart = run([&] {
    return C::shopCarListByIp("10.0.0.7", "mrv_user01", "road", place.first, place.second);
  });
  // Only 10201101 is left, with its five pieces.
  EXPECT_EQ(cart["result"]["items"].size(), 1u);
  EXPECT_EQ(cart["result"]["items"][0]["skuName"], "[Korvo快点]有机菠菜 300g");
  EXPECT_EQ(cart["result"]["totalNum"], 5);
  // Removes the selected items, which leaves the cart at zero.
  run([&] {
    return C::shopCarDeleteSelectSkuByIp("10.0.0.7", "mrv_user01", "road", place.first,
                                         place.second);
  });
  EXPECT_EQ(run([] {
              return C::shopCarGetTotalNumSkuByIp("10.0.0.7", "mrv_user01", "road");
            })["result"]["num"],
            0);
  // Every request of the road must have passed the gateway's checks.
  for (const auto& call : peers.mainGateway.calls())
    EXPECT_THAT(call.problems, ::testing::IsEmpty()) << call.operation;
}

TEST_F(FacadeTest, AddressBookRoadSavesWhatTheListThenShows) {
  AddressModel address;
  address.name = "李四";
  address.mobile = "13800000000";
  address.fullAddress = "北京市朝阳区三里屯SOHO";
  address.selected = true;
  const Json saved = offMain([&] {
    return QZNetServiceAddress::addDeliveryAddressWithAddressModel(address, sample::kAccountPin);
  });
  ASSERT_EQ(saved["code"], "0") << saved.dump();
  // The id returned by the save is what the update addresses.
  address.addressId = saved["result"]["id"].dump();
  address.mobile = "13800000001";
  EXPECT_EQ(offMain([&] {
              return QZNetServiceAddress::updateDeliveryAddressWithAddressModel(
                  address, sample::kAccountPin);
            })["code"],
            "0");
  const auto book = offMain(
      [] { return QZNetServiceAddress::getAddressManagerListWithPin(sample::kAccountPin); });
  // The sample book holds two addresses, so the saved one is third and last.
  ASSERT_EQ(book.totalNum, 3);
  const auto& added = book.itemArray->back();
  EXPECT_EQ(added->name, "李四");
  EXPECT_EQ(added->mobile, "13800000001");
  EXPECT_TRUE(added->selected);
}

TEST_F(FacadeTest, ProductPagerAsksTheFacadeForItsStore) {
  auto pager =
      WareBImageView::initWithFrame({0, 0, 320, 214}, sample::kSupermarketVenderId, "2001");
  // Without a store id the pager still asks the facade, sending an empty storeId.
  pager->setStoreWithStoreId(std::nullopt, sample::kSupermarketVenderId);
  // The request runs on a background queue; the run loop waits up to five seconds for it.
  ASSERT_TRUE(sys::RunLoop::main().runUntil(
      [&] { return !peers.mainGateway.calls("eshop/storeinfo").empty(); }, sys::Seconds(5)));
  const auto call = onlyCall("eshop/storeinfo");
  EXPECT_EQ(call.field("body"), R"({"storeId":"","venderId":"1001"})");
  // Drains the global queue so no pending work outlives the test.
  sys::DispatchQueue::global().drain();
}

TEST(FacadeVersionCheck, GoesToAnHttpsAddressByDefault) {
  // The default version address is the sample's own one and starts with https.
  EXPECT_EQ(kUpdateVersionUrl.fallback(), sample::kUpdateVersionAddress);
  EXPECT_EQ(kUpdateVersionUrl.fallback().rfind("https://", 0), 0u);
}

}  // namespace
}  // namespace mirevo::testing

namespace mirevo::testing {
namespace {

// What the older order list and detail read: the book's orders newest first
// under "result"."orderListInfos", the whole count at the top level.
TEST_F(FacadeTest, OrderBookServesTheOlderOrderReplies) {
  // The first page shows at most 10 of the book's orders, newest first, with the full count.
  const size_t held = sample::sampleOrders().size();
  const auto list =
      offMain([] { return QZNetServiceAccount::getOrderListByPin(sample::kAccountPin, 1, 10); });
  EXPECT_EQ(listSummary(list), std::to_string(std::min<size_t>(held, 10)) + " of " + std::to_string(held));
  ASSERT_TRUE(list.itemArray && !list.itemArray->empty());
  const auto newest = list.itemArray->front();
  // The newest order is the last one in the sample data.
  EXPECT_EQ(newest->orderId, sample::sampleOrders().back()["orderId"].get<long long>());

  const std::string id = std::to_string(newest->orderId);
  const auto detail =
      offMain([&] { return QZNetServiceAccount::getOrderInfoByOrderId(id, sample::kAccountPin); });
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->orderId, newest->orderId);
  // An id the book does not hold gives no model.
  EXPECT_FALSE(offMain([] { return QZNetServiceAccount::getOrderInfoByOrderId("1", sample::kAccountPin); }))
      << "an order the book does not hold";
}

}  // namespace
}  // namespace mirevo::testing
