/*
 * Checks, for each search, store, cart, address and account facade call, the request the gateway
 * receives: its function id, the exact body text and the query pairs. The kRequests table drives a
 * parameterized test. Each row's call runs through offMain, onlyCall fetches the call made under
 * the row's function id, and its body and extraQuery pairs are compared. Cart rows that send item
 * lists leave the body empty, so the parameterized test skips it. A second test compares those
 * bodies, built from the cart class's own list serializers, under the key each operation uses.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Classes/NetService/QZNetServiceAccount.h"
#include "Classes/NetService/QZNetServiceAddress.h"
#include "Classes/NetService/QZNetServiceCart.h"
#include "Classes/NetService/QZNetServiceSearch.h"
#include "Classes/NetService/QZNetServiceStore.h"
#include "tests/Classes/NetService/FacadeFixture.h"
#include "tests/gateway/sample/FacadeService.h"

namespace mirevo::testing {
namespace {

// One operation as the gateway must receive it: its function id, the body
// text as written (names in their casing, in order) and the pairs after it.
struct RequestCase {
  // Each name becomes the test's name through the lambda at the instantiation, so it must be
  // unique and made only of letters, digits and underscores, as gtest requires of parameter names.
  const char* name;
  // The facade call to make. It is captureless, so all its inputs are fixed in the table.
  std::function<void()> send;
  std::string functionId;
  // Only the empty string skips the comparison. A body of "{}" is still checked, as in the coupon,
  // address book and user rows.
  std::string body;  // empty: checked by the item-list test
  // Compared whole against extraQuery, so an empty list asserts that no extra pairs were sent at
  // all.
  Fields query;
};

// gtest finds this by argument-dependent lookup and uses it to print a parameter. Printing only
// the name keeps it from trying to print the std::function member.
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

// Builds the list in the given order with SKUModel::make. The order matters because the serialized
// text is compared exactly.
SKUModelList skus(std::initializer_list<std::pair<const char*, const char*>> items) {
  SKUModelList list;
  for (const auto& [id, num] : items) list.push_back(SKUModel::make(id, num));
  return list;
}

// One pack with two SKUs. Its serialized form must equal kPacks, which the item-list test checks.
PackModelList onePack() {
  auto pack = std::make_shared<PackModel>();
  pack->packId = "p9";
  pack->number = "1";
  pack->sType = "11";
  pack->theSkus = skus({{"100001", "1"}, {"100002", "2"}});
  return {pack};
}

// Shows that packId is written as "id" and number as "num", with the keys in the order id, num,
// sType, theSkus.
constexpr const char* kPacks =
    R"([{"id":"p9","num":"1","sType":"11","theSkus":[{"id":"100001","num":"1"},{"id":"100002","num":"2"}]}])";
// The extra query expected for every cart call except the cart query, which sends no pin and no
// query pairs.
const Fields kIpAndPin{{"ip", "10.0.0.7"}, {"pin", "mrv_user01"}};
const Fields kPin{{"pin", "mrv_user01"}};

std::string positioned(const std::string& tail) {
  return R"({"cartUuid":"c-1","lng":"116.46","lat":"39.90","positionType":"2")" + tail + "}";
}

// Sets only some fields. The insert and update bodies list exactly these, with addressId sent as
// "id" and selected as "true" or "false". The SaveAddress row shows that a default model yields
// only "selected".
AddressModel sampleAddress(bool selected) {
  AddressModel address;
  address.addressId = "12";
  address.name = "张三";
  address.provinceId = "1";
  address.cityId = "72";
  address.fullAddress = "北京市朝阳区国贸大厦";
  address.mobile = "13912345678";
  address.longitude = "116.46";
  address.selected = selected;
  return address;
}

using S = QZNetServiceSearch;
using C = QZNetServiceCart;

// Bodies are compared as text, so key order and casing are part of each case. For example,
// searches use "pagesize", vender coupons use "pageSize", and the popular-goods search adds
// "page":"1" after "pagesize" though no page is passed.
const RequestCase kRequests[] = {
    // Searches: "pagesize" in lower case, numbers as decimal text.
    {"SearchGoods",
     [] { S::searchGoodsByKeyword("菠菜", "39.9,116.4", "qq", "1", 2, 10); },
     "search/searchGoods",
     R"({"key":"菠菜","userLocation":"39.9,116.4","localType":"qq","sortType":"1","page":"2","pagesize":"10"})",
     {}},
    {"SearchWithoutLocation",
     [] { S::searchGoodsByKeyword("菠菜", std::nullopt, "qq", "1", 1, 10); },
     "search/searchGoods",
     R"({"key":"菠菜","localType":"qq","sortType":"1","page":"1","pagesize":"10"})",
     {}},
    {"SearchWithEmptyLocation",
     [] { S::searchGoodsByKeyword("菠菜", "", "qq", "1", 1, 10); },
     "search/searchGoods",
     R"({"key":"菠菜","userLocation":"","localType":"qq","sortType":"1","page":"1","pagesize":"10"})",
     {}},
    {"SearchWordOfMarks",
     [] { S::searchGoodsByKeyword(R"(苹果 "红" & #1 [礼盒])", "", "qq", "0", 1, 10); },
     "search/searchGoods",
     R"({"key":"苹果 \"红\" & #1 [礼盒]","userLocation":"","localType":"qq","sortType":"0","page":"1","pagesize":"10"})",
     {}},
    {"SearchByCat",
     [] { S::searchByCat("11", "l", "qq", "1", 1, 10); },
     "search/searchByCat",
     R"({"key":"11","userLocation":"l","localType":"qq","sortType":"1","page":"1","pagesize":"10"})",
     {}},
    {"SearchByVender",
     [] { S::searchByVender("1001", "l", "qq", "1", 1, 10); },
     "search/searchByVender",
     R"({"key":"1001","userLocation":"l","localType":"qq","sortType":"1","page":"1","pagesize":"10"})",
     {}},
    // The two vender searches take their first two arguments the other way round.
    {"SearchByKeyInVenderSendsTheFirstAsFiltType",
     [] { S::searchByKeyInVender("1001", "菠菜", "l", "qq", "1", 1, 10); },
     "search/searchByKeyInVender",
     R"({"filtType":"1001","key":"菠菜","userLocation":"l","localType":"qq","sortType":"1","page":"1","pagesize":"10"})",
     {}},
    {"SearchByCatInVenderSendsTheFirstAsKey",
     [] { S::searchByCatInVender("1001", "11", "l", "qq", "1", 1, 10); },
     "search/searchByCatInVender",
     R"({"key":"1001","filtType":"11","userLocation":"l","localType":"qq","sortType":"1","page":"1","pagesize":"10"})",
     {}},
    {"PopularGoods",
     [] { S::searchPopularGoodsByVender("1001", "l", "qq", "5"); },
     "search/searchPopularGoods",
     R"({"key":"1001","userLocation":"l","localType":"qq","pagesize":"5","page":"1"})",
     {}},
    {"AnHourGoods",
     [] { S::searchAnHourGoodsByRadius("3000", "l", "qq", "1", 1, 10); },
     "search/searchAnHourGoods",
     R"({"radius":"3000","userLocation":"l","localType":"qq","sortType":"1","page":"1","pagesize":"10"})",
     {}},
    {"NearestStores",
     [] { S::searchNearestStoresByRadius("3000", "l", "qq"); },
     "search/searchNearestStores",
     R"({"radius":"3000","userLocation":"l","localType":"qq"})",
     {}},
    // Store, coupons, product.
    {"StoreInfo",
     [] { QZNetServiceStore::getEshopInfoByStoreId("2001", "1001"); },
     "eshop/storeinfo",
     R"({"storeId":"2001","venderId":"1001"})",
     {}},
    {"StoreCategory",
     [] { QZNetServiceStore::getEshopCategoryByVenderId("1001"); },
     "eshop/getWareCategory",
     R"({"venderId":"1001"})",
     {}},
    {"VenderCouponsInTheirCasing",
     [] { QZNetServiceStore::getEshopCouponsByVenderId("1001", 1, 20); },
     "coupon/getVenderCoupons",
     R"({"venderId":"1001","page":"1","pageSize":"20"})",
     {}},
    {"MyCouponsPinOnlyInTheQuery", [] { QZNetServiceStore::getMyCouponsByPin("mrv_user01"); },
     "coupon/getMyCoupons", "{}", kPin},
    {"ReceiveCoupon", [] { QZNetServiceStore::ReceiveCouponsByKey("MRVQ8", "7701", "mrv_user01"); },
     "coupon/receiveCoupon", R"({"key":"MRVQ8","ruleId":"7701"})", kPin},
    {"TransportCostTwice",
     [] {
       // The arguments come in the order sku, vender, province, city, count, type. Both the body
       // and the query list venderId first, and the query repeats all six pairs.
       QZNetServiceStore::getProductTransportCostBySkuId("100001", "1001", "1", "72", "2", "1");
     },
     "info/queryProductTransportCost",
     R"({"venderId":"1001","skuId":"100001","provinceId":"1","cityId":"72","buyNum":"2","vType":"1"})",
     {{"venderId", "1001"},
      {"skuId", "100001"},
      {"provinceId", "1"},
      {"cityId", "72"},
      {"buyNum", "2"},
      {"vType", "1"}}},
    {"ProductSampleInItsCasing",
     [] { QZNetServiceStore::getProductInfo(); },
     "product/info",
     R"({"skuId":"10201153","provinceid":"2","cityid":"2811","areaid":"2860","townid":"0","buyNum":"1","longtitude":"90","latitude":"30","venderId":"78000","coordtype":"1"})",
     {}},
    // Cart: the ip in the body and no pin for the query, "cartUuid" alone for the sum.
    {"CartQuery",
     [] { C::shopCarListByIp("10.0.0.7", "mrv_user01", "c-1", "116.46", "39.90"); },
     "cart/query",
     positioned(R"(,"ip":"10.0.0.7")"),
     {}},
    {"CartAddNamesPacksWithACapital",
     [] {
       // Its body, with skus and a capitalized "Packs", is checked in the item-list test. Here
       // only the query pairs are compared.
       C::shopCarAddSkuByIp("10.0.0.7", "mrv_user01", "c-1", skus({{"100001", "2"}}), onePack(),
                            "116.46", "39.90");
     },
     "cart/addItem", "", kIpAndPin},
    {"CartRemovePacksOnly",
     [] {
       // The query pairs are the same whichever way the last flag is set. The item-list test shows
       // that with true only the packs are sent.
       C::shopCarDeleteSkuByIp("10.0.0.7", "mrv_user01", "c-1", skus({{"100001", "2"}}), onePack(),
                               "116.46", "39.90", true);
     },
     "cart/removeItem", "", kIpAndPin},
    {"CartRemoveSkus",
     [] {
       C::shopCarDeleteSkuByIp("10.0.0.7", "mrv_user01", "c-1", skus({{"100001", "2"}}), onePack(),
                               "116.46", "39.90", false);
     },
     "cart/removeItem", "", kIpAndPin},
    {"CartCheckPacksAndSkus",
     [] {
       C::shopCarSelectOneSkuByIp("10.0.0.7", "mrv_user01", "c-1", skus({{"100001", "2"}}),
                                  onePack(), "116.46", "39.90", true);
     },
     "cart/checkItem", "", kIpAndPin},
    {"CartCheckPacksAlone",
     [] {
       // An empty SKU list still sends ip and pin in the query.
       C::shopCarSelectOneSkuByIp("10.0.0.7", "mrv_user01", "c-1", {}, onePack(), "116.46", "39.90",
                                  true);
     },
     "cart/checkItem", "", kIpAndPin},
    {"CartUncheckEmptySkus",
     [] {
       C::shopCarDeselectOneSkuByIp("10.0.0.7", "mrv_user01", "c-1", {}, onePack(), "116.46",
                                    "39.90", false);
     },
     "cart/uncheckItem", "", kIpAndPin},
    {"CartCheckAll",
     [] { C::shopCarSelectAllSkuByIp("10.0.0.7", "mrv_user01", "c-1", "116.46", "39.90"); },
     "cart/checkAllItems", positioned(""), kIpAndPin},
    {"CartUncheckAll",
     [] { C::shopCarDeselectAllSkuByIp("10.0.0.7", "mrv_user01", "c-1", "116.46", "39.90"); },
     "cart/uncheckAllItems", positioned(""), kIpAndPin},
    {"CartRemoveChecked",
     [] { C::shopCarDeleteSelectSkuByIp("10.0.0.7", "mrv_user01", "c-1", "116.46", "39.90"); },
     "cart/removeCheckedItem", positioned(""), kIpAndPin},
    {"CartChangeNumberOfPacks",
     [] {
       // The body of the changeItemNum call with the flag false and no SKUs is checked in the
       // item-list test.
       C::shopCarChangeNumSkuByIp("10.0.0.7", "mrv_user01", "c-1", skus({{"100001", "2"}}),
                                  onePack(), "116.46", "39.90", true);
     },
     "cart/changeItemNum", "", kIpAndPin},
    {"CartSum", [] { C::shopCarGetTotalNumSkuByIp("10.0.0.7", "mrv_user01", "c-1"); }, "cart/sum",
     R"({"cartUuid":"c-1"})", kIpAndPin},
    // Places, addresses, regions.
    {"PlaceOfCoordinates",
     [] { QZNetServiceAddress::getAddressByLongitude("116.46", "39.90", "gcj02"); },
     "local/getAddress",
     R"({"longitude":"116.46","latitude":"39.90","coord_type":"gcj02"})",
     {{"longitude", "116.46"}, {"latitude", "39.90"}, {"coord_type", "gcj02"}}},
    {"CoordinatesOfPlace",
     [] { QZNetServiceAddress::getAddressLLByCity("北京市", "国贸大厦 A&B"); },
     "local/getLL",
     R"({"city":"北京市","address":"国贸大厦 A&B"})",
     {{"city", "北京市"}, {"address", "国贸大厦 A&B"}}},
    {"AddressBook", [] { QZNetServiceAddress::getAddressManagerListWithPin("mrv_user01"); },
     "address/getAddressList", "{}", kPin},
    {"InsertAddressOfSetFieldsNotSelected",
     [] {
       QZNetServiceAddress::addDeliveryAddressWithAddressModel(sampleAddress(false), "mrv_user01");
     },
     "address/insertAddress",
     R"({"id":"12","name":"张三","provinceId":"1","cityId":"72","fullAddress":"北京市朝阳区国贸大厦","mobile":"13912345678","longitude":"116.46","selected":"false"})",
     kPin},
    {"UpdateAddressSelected",
     [] {
       QZNetServiceAddress::updateDeliveryAddressWithAddressModel(sampleAddress(true),
                                                                  "mrv_user01");
     },
     "address/updateAddress",
     R"({"id":"12","name":"张三","provinceId":"1","cityId":"72","fullAddress":"北京市朝阳区国贸大厦","mobile":"13912345678","longitude":"116.46","selected":"true"})",
     kPin},
    {"SaveAddress",
     [] { QZNetServiceAddress::saveDeliveryAddressWithAddressModel(AddressModel(), "mrv_user01"); },
     "address/saveConsigneeAddress", R"({"selected":"false"})", kPin},
    {"Provinces",
     [] { QZNetServiceAddress::getProvincesList(); },
     "address/getProvinces",
     "{}",
     {}},
    {"Cities",
     [] { QZNetServiceAddress::getCityListWtihProvincesId("1"); },
     "address/getCitys",
     R"({"parentId":"1"})",
     {{"parentId", "1"}}},
    {"Counties",
     [] { QZNetServiceAddress::getCountyListWtihProvincesId("72"); },
     "address/getCountys",
     R"({"parentId":"72"})",
     {{"parentId", "72"}}},
    // Orders, user, feedback, version.
    {"OrderDetail", [] { QZNetServiceAccount::getOrderInfoByOrderId("3000000014", "mrv_user01"); },
     "order/info", R"({"orderId":"3000000014"})", kPin},
    {"OrderList", [] { QZNetServiceAccount::getOrderListByPin("mrv_user01", 2, 10); },
     "order/list", R"({"page":"2","size":"10"})", kPin},
    {"UserFigures", [] { QZNetServiceAccount::getUserInfoByPin("mrv_user01"); }, "user/info", "{}",
     kPin},
    {"FeedbackPinAsCreatePin",
     [] { QZNetServiceAccount::addFeedBackByPin("mrv_user01", "配送很快", "qq 12345"); },
     "user/addfeedback",
     R"({"contact":"qq 12345","content":"配送很快","createPin":"mrv_user01"})",
     {}},
    {"VersionCheckAtAWebAddress",
     [] { QZNetServiceAccount::updateVersion(); },
     sample::kUpdateVersionAddress,
     R"({"version":"1.0.0"})",
     {}},
};

// Joins the FacadeTest fixture with a RequestCase parameter, so each table row runs as its own
// test.
class FacadeRequests : public FacadeTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(FacadeRequests, ArriveAsTheGatewayReadsThem) {
  const auto& c = GetParam();
  // Set before every case so that the version check row's body reads "1.0.0", whichever order the
  // cases run in.
  sys::Settings::overrideForTesting("SHORT_VERSION", "1.0.0");
  // The call is made off the main thread and returns 0 as offMain's result. The recorded call is
  // read only after offMain returns.
  offMain([&] {
    c.send();
    return 0;
  });
  // Picks the call recorded under the row's function id. For the version check this is
  // sample::kUpdateVersionAddress, not a gateway function id.
  const auto call = onlyCall(c.functionId);
  // An empty body marks a cart row whose item lists are checked by the item-list test.
  if (!c.body.empty()) {
    EXPECT_EQ(call.field("body"), c.body);
  }
  // Always compared, even when the body was skipped.
  EXPECT_EQ(extraQuery(call), c.query);
}

// Gives test names such as Operations/FacadeRequests.ArriveAsTheGatewayReadsThem/SearchGoods.
INSTANTIATE_TEST_SUITE_P(Operations, FacadeRequests, ::testing::ValuesIn(kRequests),
                         [](const auto& info) { return std::string(info.param.name); });

// The item lists travel as lists, under the names each operation gives them.
TEST_F(FacadeTest, CartItemListsGoUnderTheirNames) {
  // Built with the cart class's own serializers, so the rows below check the key and position of
  // each list, not its inner format. That format is pinned by comparing the pack text with kPacks.
  const auto skuText = C::skuModelArrayToString(skus({{"100001", "2"}}));
  const auto packText = C::packModelArrayToString(onePack());
  struct Row {
    std::function<void()> send;
    const char* functionId;
    std::string body;
  };
  // Each row has a distinct function id, so each onlyCall looks up a different operation. The last
  // row, changeItemNum with the flag false and no SKUs, sends "skus":[] and no packs.
  const Row rows[] = {
      {[] {
         // addItem sends skus first, then the packs under a capitalized "Packs".
         C::shopCarAddSkuByIp("i", "p", "c-1", skus({{"100001", "2"}}), onePack(), "116.46",
                              "39.90");
       },
       "cart/addItem", positioned(R"(,"skus":)" + skuText + R"(,"Packs":)" + packText)},
      {[] {
         // With the flag true, removeItem sends only the packs and drops the SKUs passed.
         C::shopCarDeleteSkuByIp("i", "p", "c-1", skus({{"100001", "2"}}), onePack(), "116.46",
                                 "39.90", true);
       },
       "cart/removeItem", positioned(R"(,"packs":)" + packText)},
      {[] {
         // checkItem sends packs before skus, the reverse of addItem.
         C::shopCarSelectOneSkuByIp("i", "p", "c-1", skus({{"100001", "2"}}), onePack(), "116.46",
                                    "39.90", true);
       },
       "cart/checkItem", positioned(R"(,"packs":)" + packText + R"(,"skus":)" + skuText)},
      {[] {
         // With no SKUs given, uncheckItem sends only the packs.
         C::shopCarDeselectOneSkuByIp("i", "p", "c-1", {}, onePack(), "116.46", "39.90", true);
       },
       "cart/uncheckItem", positioned(R"(,"packs":)" + packText)},
      {[] { C::shopCarChangeNumSkuByIp("i", "p", "c-1", {}, onePack(), "116.46", "39.90", false); },
       "cart/changeItemNum", positioned(R"(,"skus":[])")},
  };
  // Ties the serializer to the literal expected text, including key names and order.
  EXPECT_EQ(packText, kPacks);
  for (const auto& row : rows) {
    offMain([&] {
      row.send();
      return 0;
    });
    // Streaming the function id names the failing row, since all rows share one test.
    EXPECT_EQ(onlyCall(row.functionId).field("body"), row.body) << row.functionId;
  }
}

}  // namespace
}  // namespace mirevo::testing
