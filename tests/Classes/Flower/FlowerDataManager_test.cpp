// The flower service calls: the reply readers as tables, the reflective
// filling, and the requests as the sample gateway receives them.
#include "Classes/Flower/FlowerDataManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/Address/AddressManager.h"
#include "Classes/Store/StoreManager.h"
#include "tests/Classes/Address/AddressTestSupport.h"
#include "tests/gateway/ServerClock.h"
#include "tests/gateway/sample/FlowerService.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/PassingMessages.h"

namespace mirevo::testing {
namespace {

// Parses JSON text; every reply fixture below goes through it.
Json parse(const char* text) { return Json::parse(text); }

TEST(FlowerRecords, TheFieldTablesFillByKeyAndTakeWhatFits) {
  FlowerBannerModel banner;
  // Shows how values are converted by key. The text "701" becomes the integer bannerId, 2.9 is cut
  // to 2, true becomes 1, and the number 5 becomes the text "5". A null is skipped, and a nested
  // dictionary sets nothing. The whole call still reports success.
  EXPECT_TRUE(banner.reflectDataFromDictionary(parse(
      R"({"id": "701", "url": "http://p/b.png", "seq": 2.9, "yn": true, "msg": 5, "imgwidth": null, "code": {"x": 1}})")));
  EXPECT_EQ(banner.bannerId, 701) << "the banner's id comes from \"id\"";
  EXPECT_EQ(banner.url, "http://p/b.png");
  EXPECT_EQ(banner.seq, 2);
  EXPECT_EQ(banner.yn, 1);
  EXPECT_EQ(banner.msg, "5") << "a number goes into a text as decimal text";
  EXPECT_EQ(banner.imgwidth, 0) << "null is skipped";
  EXPECT_EQ(banner.code, 0) << "a dictionary fits no plain field";

  FlowerCategoryModel category;
  // The text "1" reads as true for open. The return value is not checked here.
  category.reflectDataFromDictionary(parse(R"({"id": 601, "title": "玫瑰", "open": "1", "parentId": "0", "other": 1})"));
  EXPECT_EQ(category.categoryId, 601);
  EXPECT_EQ(category.title, "玫瑰");
  EXPECT_TRUE(category.open);
  // A plain text field names no record class, so the lookup gives an empty name.
  EXPECT_EQ(category.getClassName("title"), "");
  // Instances are built only for a known record name. An unknown name such as NSObject gives
  // nothing.
  EXPECT_TRUE(FlowerRecord::createInstanceByClassName("FlowerCategoryModel"));
  EXPECT_FALSE(FlowerRecord::createInstanceByClassName("NSObject"));

  FlowerListItemModel item;
  // A JSON array is accepted without error but fills no field, so skuId stays empty.
  EXPECT_TRUE(item.reflectDataFromDictionary(parse("[1, 2]")));
  EXPECT_FALSE(item.skuId);
}

// Each case pairs a raw reply with a reader and the expected list size. nullopt means no list at
// all. Both "0" and 0 count as success. A refusal, a missing code or a body that is an array give
// no list. For readCategoryList, a result that is not an array still gives an empty list.
TEST(FlowerReplies, ListsAreBuiltFromTheirPlaceInTheResult) {
  struct Case {
    const char* name;
    const char* reply;
    FlowerDataManager::ListReply<FlowerListItemModel> (*read)(const Json*);
    std::optional<size_t> count;
  };
  const Case cases[] = {
      {"recommended", R"({"code":"0","result":{"promotionSkuList":[{"skuId":"1","title":"a_b"}]}})",
       &FlowerDataManager::readRecommendedList, 1},
      {"recommended empty", R"({"code":0,"result":{"promotionSkuList":[]}})", &FlowerDataManager::readRecommendedList, 0},
      {"recommended refused", R"({"code":"1","msg":"no"})", &FlowerDataManager::readRecommendedList, std::nullopt},
      {"no code", R"({"result":{"promotionSkuList":[]}})", &FlowerDataManager::readRecommendedList, std::nullopt},
      {"list body", R"([{"code":"0"}])", &FlowerDataManager::readRecommendedList, std::nullopt},
      {"category", R"({"code":"0","result":[{"wprice":1,"wareid":2},{"wprice":3}]})", &FlowerDataManager::readCategoryList, 2},
      {"category result not a list", R"({"code":"0","result":{}})", &FlowerDataManager::readCategoryList, 0},
  };
  for (const auto& c : cases) {
    const Json reply = parse(c.reply);
    const auto out = c.read(&reply);
    // The optional list is mapped to its size, so a missing list (nullopt) and an empty one (0)
    // stay distinct.
    EXPECT_EQ(out.list ? std::optional<size_t>(out.list->size()) : std::nullopt, c.count) << c.name;
  }
  const Json refused = parse(R"({"code":"1","msg":"门店休息"})");
  // A refused banner reply still carries the server's msg through to the caller.
  EXPECT_EQ(FlowerDataManager::readBanner(&refused).msg, "门店休息");
}

TEST(FlowerReplies, CategoryEntriesCopyUntilTheFirstMissingName) {
  // Traces readCategoryList's copy order. Entry 0 has no wprice and gets nothing. Entry 1 has a
  // price and id but no imageurl, so its warename is never read. Entry 2 is complete.
  const Json reply = parse(R"({"code":"0","result":[
      {"wareid": "9", "imageurl": "p", "warename": "x_y"},
      {"wprice": 19.9, "wareid": 610001, "warename": "红玫瑰_热恋"},
      {"wprice": 1, "wareid": "2", "imageurl": "p", "warename": "a_b"}]})");
  const auto list = FlowerDataManager::readCategoryList(&reply).list;
  ASSERT_TRUE(list && list->size() == 3);
  EXPECT_FALSE((*list)[0]->skuId) << "no price: nothing is set";
  EXPECT_DOUBLE_EQ((*list)[0]->price, 0);
  // A numeric wareid such as 610001 is stored as the text "610001".
  EXPECT_EQ((*list)[1]->skuId, "610001");
  EXPECT_DOUBLE_EQ((*list)[1]->price, 19.9);
  EXPECT_FALSE((*list)[1]->iconUrl);
  EXPECT_FALSE((*list)[1]->title) << "the copy stops at the missing picture";
  EXPECT_EQ((*list)[2]->title, "a_b");
}

TEST(FlowerReplies, SlotsKeepDayOrderLetALaterSameDayWinAndSkipDaysWithoutText) {
  // A day without promiseDateText (06-19) is skipped. The other two days share the text 今天, so
  // days lists it twice. The slot map is keyed by that text, so 06-20's two slots replace the
  // 06-18 slot.
  const Json reply = parse(R"({"code":"0","msg":"ok","result":{"promiseRespItems":[
      {"promiseDate":"2014-06-18","promiseDateText":"今天","promiseTimeRespItems":[{"promiseTimeText":"9-12","dingshida":1}]},
      {"promiseDate":"2014-06-19","promiseTimeRespItems":[{"promiseTimeText":"lost"}]},
      {"promiseDate":"2014-06-20","promiseDateText":"今天","promiseTimeRespItems":[{"promiseTimeText":"a"},{"promiseTimeText":"b"}]}]}})");
  const auto slots = FlowerDataManager::readSlots(&reply);
  ASSERT_TRUE(slots);
  EXPECT_TRUE(slots->success);
  EXPECT_EQ(slots->days, (std::vector<std::string>{"今天", "今天"}));
  ASSERT_EQ(slots->slots.size(), 1u);
  ASSERT_EQ(slots->slots.at("今天").size(), 2u);
  EXPECT_EQ(slots->slots.at("今天")[0]->promiseDate, "2014-06-20");
  // A refused reply still returns a result, marked as failed. Only a null reply returns nothing.
  const Json refused = parse(R"({"code":"5","msg":"不支持"})");
  EXPECT_FALSE(FlowerDataManager::readSlots(&refused)->success);
  EXPECT_FALSE(FlowerDataManager::readSlots(nullptr)) << "no reply calls nothing back";
}

TEST(FlowerReplies, SignStoreRecordAndLookup) {
  // The sign reader accepts a numeric code 0 and hands back the result object. On a refusal it
  // drops the result even when the reply carries one. A null reply reads as failure.
  const Json sign = parse(R"({"code":0,"msg":"m","result":{"sign":"abc"}})");
  EXPECT_TRUE(FlowerDataManager::readPaySign(&sign).success);
  EXPECT_EQ(FlowerDataManager::readPaySign(&sign).result->value("sign", ""), "abc");
  const Json refusedSign = parse(R"({"code":"1","msg":"订单不存在","result":{"sign":"abc"}})");
  EXPECT_FALSE(FlowerDataManager::readPaySign(&refusedSign).result);
  EXPECT_FALSE(FlowerDataManager::readPaySign(nullptr).success);

  // This reply has no code at all, yet the store record reads as successful, unlike
  // readRecommendedList's nullopt for the same case.
  const Json store = parse(R"({"msg":"","result":{"storeId":"6001","venderId":6000}})");
  const auto record = FlowerDataManager::readStoreRecord(&store);
  EXPECT_TRUE(record.success) << "a missing code reads as 0";
  ASSERT_TRUE(record.store);
  EXPECT_EQ(record.store->storeId, "6001");

  // openXWIndustry matches both as the number 6 and as the text "6", and the last match wins, so
  // 6002 beats 6001. The entry with industry 1 is ignored.
  const auto lookup = FlowerDataManager::readLookup(
      parse(R"({"code":"0","result":[{"openXWIndustry":6,"storeId":"6001","venderId":"6000"},
                                     {"openXWIndustry":"6","storeId":"6002","venderId":"6000"},
                                     {"openXWIndustry":1,"storeId":"1001"}]})"));
  EXPECT_TRUE(lookup.success);
  EXPECT_EQ(lookup.storeId, "6002") << "the last flower store counts";
  // A success code with a null result counts as failure and asks for a dialog.
  const auto none = FlowerDataManager::readLookup(parse(R"({"code":"0","msg":"无门店","result":null})"));
  EXPECT_FALSE(none.success);
  EXPECT_TRUE(none.showsDialog);
  // A transport error passes its own description through as msg and shows no dialog.
  const auto transport = FlowerDataManager::readLookup(sys::Error{"NSURLErrorDomain", -1001, "timed out"});
  EXPECT_EQ(transport.msg, "timed out");
  EXPECT_FALSE(transport.showsDialog);
  // A body that is neither error nor object falls back to the fixed network-fault message.
  EXPECT_EQ(FlowerDataManager::readLookup(parse("[]")).msg, "网络故障");
}

TEST(FlowerRequests, CheckAndSignParametersLeaveMissingFieldsOut) {
  AddressModel candidate;
  candidate.latitude = "39.9";
  candidate.fullAddress = "国贸";
  // Only the set latitude and fullAddress (as address) appear; the unset longitude is left out.
  // The industry list and coordType are fixed. The expected text also fixes key order, so
  // insertion order matters to this check.
  EXPECT_EQ(FlowerDataManager::checkParams(candidate).dump(),
            R"({"openXWIndustryName":["1","2","3","4","5","6"],"latitude":"39.9","address":"国贸","coordType":"2"})");
  // orderNum is renamed merchantOrderNum and keeps its numeric type, and the device id is appended
  // last.
  EXPECT_EQ(FlowerDataManager::paySignParams(parse(R"({"tradeName":"t","orderNum":12,"tradeDescription":"d"})"), "dev")
                .dump(),
            R"({"tradeName":"t","tradeDescription":"d","merchantOrderNum":12,"deviceId":"dev"})");
}

// Against the sample gateway.
class FlowerService : public AddressScreenTest {
 protected:
  // The sample flower shop as a store record with vender 6000, passed to every request in these
  // tests.
  StoreInfoModel flowerShop() const {
    StoreInfoModel store;
    store.venderId = "6000";
    store.storeId = sample::kFlowerStoreId;
    return store;
  }
};

TEST_F(FlowerService, TheShopAnswersListsBannerCategoriesAndSlots) {
  // Before today's first slot, so that today is still offered.
  server_clock::SetForTesting shopMorning(server_clock::todayAt(8, 0));
  auto& manager = FlowerDataManager::sharedFlowerDataManager();
  std::optional<size_t> recommended, banners, categories, roses;
  std::vector<std::string> days;
  std::string firstTitle;
  // Each callback stores a count, with 0 for a missing list, so the wait below ends even on a
  // failed reply. firstTitle keeps the raw title with its underscore.
  manager.getFlowerList(flowerShop(), [&](auto&, auto&, const auto& list) {
    recommended = list ? list->size() : 0;
    if (list && !list->empty()) firstTitle = list->front()->title.value_or("");
  });
  manager.getFlowerBanner(flowerShop(), [&](auto&, auto&, const auto& list) { banners = list ? list->size() : 0; });
  manager.getFlowerCategory(flowerShop(), [&](auto&, auto&, const auto& list) { categories = list ? list->size() : 0; });
  // Days are only taken when a list arrives, so an empty days vector keeps the wait going.
  manager.getFlowerDelivetyTimeWithStoreId(sample::kFlowerStoreId, [&](bool, auto&, auto&, const auto& list) {
    if (list) days = *list;
  });
  ASSERT_TRUE(driver.waitFor([&] { return recommended && banners && categories && !days.empty(); }));
  EXPECT_EQ(*recommended, 5u);
  EXPECT_EQ(firstTitle, "红玫瑰 11枝_热恋");
  EXPECT_EQ(*banners, 2u);
  EXPECT_EQ(*categories, 4u);
  EXPECT_EQ(days.size(), 3u);
  // The recommended list is a POST whose bizType field is "2".
  EXPECT_EQ(calls("zone/getRecommendListByZone").back().field("bizType"), "2");
  EXPECT_EQ(calls("zone/getRecommendListByZone").back().raw.method, "POST");

  FlowerCategoryModel rose;
  rose.categoryId = 601;
  manager.getFlowerListFromCategoryModel(rose, flowerShop(), [&](auto&, auto&, const auto& list) {
    roses = list ? list->size() : 0;
  });
  ASSERT_TRUE(driver.waitFor([&] { return roses.has_value(); }));
  EXPECT_EQ(*roses, 2u);
  // The category id 601 travels as the text filtType "601".
  EXPECT_EQ(calls("search/searchByCatInShop4O2O").back().body->value("filtType", ""), "601");
}

TEST_F(FlowerService, ACategoryListReplacesARecommendedListStillLoading) {
  // The held reply carries an empty but valid list. So the recommended callback would run if it
  // were delivered.
  peers.productGateway.answerRaw("zone/getRecommendListByZone",
                                 ProductGatewayServer::envelope("0", "", Json{{"promotionSkuList", Json::array()}}));
  peers.productGateway.hold("zone/getRecommendListByZone");
  auto& manager = FlowerDataManager::sharedFlowerDataManager();
  bool recommended = false, category = false;
  manager.getFlowerList(flowerShop(), [&](auto&, auto&, auto&) { recommended = true; });
  // Waits until the recommended request is parked at the gateway, so the category request really
  // overlaps it.
  ASSERT_TRUE(repliesWaiting("zone/getRecommendListByZone", 1));
  manager.getFlowerListFromCategoryModel(FlowerCategoryModel(), flowerShop(), [&](auto&, auto&, auto&) { category = true; });
  ASSERT_TRUE(driver.waitFor([&] { return category; }));
  // Releasing the held reply after the category list arrived must not reach the recommended
  // callback. waitForRest gives that reply time to be handled.
  peers.productGateway.release("zone/getRecommendListByZone");
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_FALSE(recommended);
}

TEST_F(FlowerService, ThePaySignIsAGetForTheCallersOrderWhoseQueryNeverReachesTheLog) {
  // Signs in the test user and flushes, so the world's order list for kUserPin belongs to the
  // caller.
  AccountManager::shareInstance().writeTable({{"pin", kUserPin}, {"login", "1"}});
  AccountManager::shareInstance().flush();
  peers.world.locked([](Json& world) {
    // Paid online and not yet paid: the only kind the payment service signs.
    world["orders"][kUserPin] = Json::array(
        {Json{{"orderId", 2147484648LL}, {"shouldpay", 12350}, {"paymentType", 4}, {"curTrack", 0}}});
  });
  LogRecorder log;
  std::optional<Json> signed_;
  bool refused = false;
  auto& manager = FlowerDataManager::sharedFlowerDataManager();
  // Two requests: one for the seeded order with a store, and one for order "1" with neither order
  // nor store.
  manager.getPaySignWithDictionary(
      Json{{"tradeName", "红玫瑰"}, {"tradeDescription", "鲜花"}, {"orderNum", "2147484648"}, {"storeId", "6001"}},
      [&](bool success, auto&, const auto& result) {
        if (success) signed_ = result;
      });
  manager.getPaySignWithDictionary(Json{{"orderNum", "1"}}, [&](bool success, auto&, auto&) { refused = !success; });
  ASSERT_TRUE(driver.waitFor([&] { return signed_ && refused; }));
  // tradeAmount is the order's shouldpay, 12350, as text. The sign is checked against
  // webCashierSign over the signed reply.
  EXPECT_EQ(signed_->value("tradeAmount", ""), "12350");
  EXPECT_EQ(signed_->value("sign", ""), webCashierSign(*signed_));
  const auto sent = calls("webpay/pay/sign");
  ASSERT_EQ(sent.size(), 2u) << "never retried";
  EXPECT_EQ(sent[0].raw.method, "GET");
  // The two requests travel side by side and may arrive in either order.
  const auto storeless = std::find_if(sent.begin(), sent.end(), [](const auto& call) {
    return call.body->value("merchantOrderNum", "") == "1";
  });
  ASSERT_NE(storeless, sent.end());
  // No storeId was given, so no merchantUserId is sent.
  EXPECT_FALSE(storeless->body->contains("merchantUserId"));
  // LogRecorder collects every log line written while it lives. None may contain the order number,
  // the trade name or the parameter name.
  EXPECT_TRUE(secretsInLog(log.lines(), {"merchantOrderNum", "2147484648", "红玫瑰"}).empty())
      << "no log line carries the query";
}

TEST_F(FlowerService, TheRangeCheckCallsBackOnlyForTheCurrentStore) {
  PassingMessages shown;
  // The current store is the supermarket, so only a coordinate inside it passes.
  StoreManager::shareInstance().storeId = sample::kSupermarketStoreId;
  StoreManager::shareInstance().storeType = 1;
  auto host = std::make_shared<BaseViewController>();
  push(host);
  struct Case {
    const char* name;
    const char* latitude;
    const char* longitude;
    bool passes;
  };
  const Case cases[] = {
      {"国贸", "39.908823", "116.460556", true},
      {"中关村: another store", "39.983400", "116.316600", false},
  };
  for (const auto& c : cases) {
    AddressModel candidate;
    candidate.latitude = c.latitude;
    candidate.longitude = c.longitude;
    candidate.fullAddress = c.name;
    bool called = false;
    // The call count is taken before each check, so answered waits for this check's own reply.
    const size_t before = calls("address/getStroreIdInCoordinatorAndType").size();
    FlowerDataManager::sharedFlowerDataManager().checkStoreId(candidate, host, [&](bool success, auto&) {
      called = success;
    });
    ASSERT_TRUE(answered("address/getStroreIdInCoordinatorAndType", before + 1));
    EXPECT_EQ(called, c.passes) << c.name;
    // A pass shows nothing; a point in another store shows only the out-of-range message.
    EXPECT_EQ(shown.take(), c.passes ? std::vector<std::string>{} : std::vector<std::string>{kStoreOutOfRangeMessage})
        << c.name;
  }
  // With no current store, even the 国贸 point that passed above gets no callback at all.
  StoreManager::shareInstance().storeId.clear();
  bool called = false;
  AddressModel guomao;
  guomao.latitude = "39.908823";
  guomao.longitude = "116.460556";
  const size_t before = calls("address/getStroreIdInCoordinatorAndType").size();
  FlowerDataManager::sharedFlowerDataManager().checkStoreId(guomao, host, [&](bool, auto&) { called = true; });
  ASSERT_TRUE(answered("address/getStroreIdInCoordinatorAndType", before + 1));
  EXPECT_FALSE(called) << "no current store refuses";
}

}  // namespace
}  // namespace mirevo::testing
