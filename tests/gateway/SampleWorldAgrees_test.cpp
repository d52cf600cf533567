// The sample world agrees with itself: one catalogue names and prices each
// goods the same in every operation, a promotion the cart applies is taken
// off by the settlements and orders too, only search results mark their
// names, every search sorts as asked, the category trees hold every goods
// type, the home's goods name their store's own shop, the home lists
// restaurants exactly where the takeaway serves, and the products screens
// open by fixed ids exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "tests/gateway/SampleOrderBodies.h"
#include "tests/gateway/sample/GoodsCatalogue.h"
#include "tests/gateway/sample/SamplePeers.h"
#include "tests/gateway/sample/TakeawayService.h"

namespace mirevo::testing {
namespace {

// The single cart uuid that these tests fill and read back. gtest builds a new fixture, and with
// it new peers, for each TEST_F.
constexpr const char* kAgreeingCart = "agreeing-device";

// Reads a price or coordinate that the reply may give as a JSON number or as text. "12.90" gives
// 12.9, and text with no leading number gives 0. Null, objects or missing keys give NaN, and any
// EXPECT_NEAR against NaN fails.
double numberOf(const Json& value) {
  if (value.is_number()) return value.get<double>();
  return value.is_string() ? std::strtod(value.get<std::string>().c_str(), nullptr) : NAN;
}

// An id as text, whether the operation gives it as a number or a text.
std::string idText(const Json& id) { return id.is_string() ? id.get<std::string>() : id.dump(); }

// A goods name as the screens read it: whether the express tag leads it,
// and the rest without the blanks around it (the home's floor writes one
// after the tag).
std::pair<bool, std::string> nameParts(const std::string& name) {
  // The tag is compared byte for byte as UTF-8, so it must lead the name exactly.
  static const std::string kTag = "[Korvo快点]";
  const bool tagged = name.starts_with(kTag);
  std::string rest = tagged ? name.substr(kTag.size()) : name;
  // For a name that is all blanks, find_first_not_of returns npos and the whole string is erased.
  rest.erase(0, rest.find_first_not_of(' '));
  // On an empty rest, npos + 1 wraps to 0, so erase(0) leaves it empty. Example: "[Korvo快点] 苹果 "
  // gives {true, "苹果"}.
  rest.erase(rest.find_last_not_of(' ') + 1);
  return {tagged, rest};
}

// Helpers that send operations to the sample peers. ask returns the whole reply, while result also
// checks the code and returns only the result.
class OneWorld : public ::testing::Test {
 protected:
  // The reply of a product-gateway operation for the sample account.
  Json ask(const std::string& operation, Json body, Fields fields = {}, const std::string& method = "POST") {
    // Fields default to none and method to POST. Fields travel apart from the body, as with
    // zone/getStore below.
    return accountReply(peers.productGateway, operation, std::move(body), method, std::move(fields));
  }
  Json result(const std::string& operation, Json body, Fields fields = {}, const std::string& method = "POST") {
    const Json reply = ask(operation, std::move(body), std::move(fields), method);
    // The code must be the string "0". EXPECT rather than ASSERT lets the test go on with whatever
    // result holds, null if it is missing.
    EXPECT_EQ(reply.value("code", Json()), "0") << operation << ": " << reply.dump();
    return reply.value("result", Json());
  }
  // The reply of a main-gateway operation sent as the synchronous facade
  // sends it.
  Json facade(const std::string& operation, Json body) {
    // The facade call is answered inside the main gateway rather than over a connection.
    MainGatewayCall call;
    call.operation = operation;
    call.facade = true;
    call.body = std::move(body);
    // The facade carries the account pin in the raw query, whereas confirmation puts the maker pin
    // in fields.
    call.raw.query = {{"pin", sample::kAccountPin}};
    const auto reply = peers.mainGateway.answerInternally(operation, call);
    EXPECT_TRUE(reply) << operation;
    // A missing reply has already failed above and yields null Json here.
    return reply ? Json::parse(reply->body) : Json();
  }
  // The order confirmation's answer to the maker account.
  Json confirmation(const std::string& operation) {
    MainGatewayCall call;
    call.operation = operation;
    // Every confirmation asks about order id "501" as the maker account.
    call.body = Json{{"id", "501"}};
    call.fields = {{"pin", sample::kMakerPin}};
    const auto reply = peers.mainGateway.answerInternally(operation, call);
    EXPECT_TRUE(reply) << operation;
    const Json answer = reply ? Json::parse(reply->body) : Json();
    EXPECT_EQ(answer.value("code", Json()), "0") << operation;
    return answer.value("result", Json());
  }
  void addToCart(const std::string& skuId, int count) {
    // Adds one sku per call via GET, sending the count as text: addToCart("100001", 2) sends num
    // "2".
    result("cart/addItem",
           Json{{"cartUuid", kAgreeingCart},
                {"skus", Json::array({Json{{"id", skuId}, {"num", std::to_string(count)}}})}},
           {}, "GET");
  }
  Json settle(const std::string& couponCode = "") {
    // fromSource, aging and the "mrv" client field are sent unchanged on every settlement.
    Json body{{"cartUuid", kAgreeingCart}, {"fromSource", "2"}, {"aging", 1}};
    // The coupon goes in only when one is named, so settle() prices the cart without one.
    if (!couponCode.empty()) body["couponCode"] = couponCode;
    return result("order/getCurrentSettlement", body, {{"client", "mrv"}});
  }

  SamplePeers peers;
};

// Every operation that lists, shows, carts or settles the supermarket's
// goods gives each one its catalogue name and price.
TEST_F(OneWorld, EveryOperationNamesAndPricesAGoodsAsTheCatalogueDoes) {
  // Goods are keyed by id inside each operation, so a goods listed twice by one operation counts
  // once.
  std::map<std::string, std::map<std::string, Json>> seen;  // operation -> skuId -> {name, price}
  const auto note = [&](const std::string& operation, const Json& id, const Json& name, const Json& price) {
    seen[operation][idText(id)] = Json{{"name", name}, {"price", numberOf(price)}};
  };
  // Only top-level categories (parentId 0) are searched, each with one page of up to 100 hits.
  for (const auto& category : categoriesOfVender(sample::kSupermarketVenderId)) {
    if (category.parentId != 0) continue;
    const Json found = result("searchmrv/searchByCatInShop4O2O",
                              Json{{"filtType", std::to_string(category.id)}, {"storeId", sample::kSupermarketStoreId},
                                   {"page", 1}, {"pagesize", 100}});
    for (const auto& hit : found["searchResultVOList"]) note("goods list", hit["skuId"], hit["skuName"], hit["dredisprice"]);
  }
  // This uses ask, so the code is not checked; the hits are the reply's "result" array itself.
  const Json shelf = ask("search/searchByCatInShop4O2O",
                         Json{{"key", sample::kSupermarketVenderId}, {"filtType", ""}, {"page", 1}, {"pagesize", 100}});
  for (const auto& hit : shelf["result"]) note("search results", hit["skuId"], hit["skuName"], hit["dredisprice"]);
  const Json floor = result("address/getMrvFloorInformation",
                            Json{{"floor", "2"}, {"latitude", "39.908823"}, {"longitude", "116.460556"}, {"page", "1"},
                                 {"pagesize", "100"}});
  for (const auto& hit : floor["goodsSearchResultList"]) note("home floor", hit["wareid"], hit["warename"], hit["dredisprice"]);
  const Json vender = facade("search/searchByVender", Json{{"key", sample::kSupermarketVenderId}, {"page", "1"}, {"pagesize", "100"}});
  for (const auto& hit : vender["result"]) note("facade search", hit["skuId"], hit["skuName"], hit["dredisprice"]);

  const auto shelfGoods = goodsSoldAt(sample::kSupermarketStoreId);
  for (const auto* goods : shelfGoods) {
    const Json page = result("product/info", Json{{"skuId", goods->skuId}, {"venderId", goods->storeId}, {"buyNum", "1"}});
    note("product page", goods->skuId, page["productBasicInfo"]["basicInfo"]["name"],
         page["productBasicInfo"]["jprice"]["value"]);
    // Only in-stock goods reach the cart, which is why the cart and settlement counts below expect
    // fewer goods.
    if (goods->inStock) addToCart(goods->skuId, 1);
  }
  const Json cart = result("cart/query", Json{{"cartUuid", kAgreeingCart}});
  for (const auto& line : cart["products"]) {
    note("cart", line["mainSku"]["id"], line["mainSku"]["name"], line["mainSku"]["marketPrice"]);
  }
  const Json settlement = settle();
  for (const auto& line : settlement["cartVO"]["productVOList"]) {
    note("settlement", line["mainSku"]["skuId"], line["mainSku"]["skuName"], line["mainSku"]["marketPrice"]);
  }

  // There are seven labels: goods list, search results, home floor, facade search, product page,
  // cart and settlement. seen gets a label only when note runs for it, so an operation that
  // returned nothing drops the count below seven.
  ASSERT_EQ(seen.size(), 7u);
  for (const auto& [operation, goods] : seen) {
    SCOPED_TRACE(operation);
    size_t expected = 0;
    // A bool adds 0 or 1. With 10 shelved goods of which 8 are in stock, cart and settlement
    // expect 8 and every other operation expects 10.
    for (const auto* shelved : shelfGoods) expected += operation == "cart" || operation == "settlement" ? shelved->inStock : 1;
    EXPECT_EQ(goods.size(), expected) << "every goods of the shelf";
    for (const auto& [skuId, shown] : goods) {
      const CatalogueGoods* catalogued = findGoods(skuId);
      ASSERT_TRUE(catalogued) << skuId;
      // numberOf has already turned text prices into numbers, so "12.90" and 12.9 both match a
      // 12.90 catalogue price.
      EXPECT_NEAR(shown["price"].get<double>(), catalogued->price, 0.001) << skuId;
      // The pairs compare the tag flag too, so only the surrounding blanks may differ. A tag on
      // one side and not the other still fails.
      EXPECT_EQ(nameParts(shown["name"]), nameParts(catalogued->name)) << skuId;
    }
  }
}

TEST_F(OneWorld, APromotionTheCartAppliesIsTakenOffBySettlementAndOrder) {
  addToCart("100001", 2);  // 12.90, 2.00 off each
  addToCart("200001", 1);  // 59.90
  const Json cart = result("cart/query", Json{{"cartUuid", kAgreeingCart}});
  // Goods 85.70 (2 × 12.90 + 59.90) minus the 2 × 2.00 promotion gives 81.70.
  EXPECT_EQ(cart["totalPrice"], "81.70");
  EXPECT_EQ(cart["totalDiscount"], "4.00");
  EXPECT_EQ(cart["products"][0]["promotion"]["discount"], "2.00");

  // The settlement shows the goods before promotion (85.70) and the discount apart, and pay adds
  // freight to the cart's total.
  const Json fee = settle()["feeVO"];
  EXPECT_NEAR(fee["goodsPrice"].get<double>(), 85.70, 0.001);
  EXPECT_NEAR(fee["discountAmount"].get<double>(), 4.00, 0.001);
  EXPECT_NEAR(fee["pay"].get<double>(), 81.70 + fee["freight"].get<double>(), 0.001) << "the cart's total and the freight";
  const Json withCoupon = settle(sample::kCouponCode);
  // The coupon's discount adds on top of the 4.00 promotion, not in place of it.
  EXPECT_NEAR(withCoupon["feeVO"]["discountAmount"].get<double>(), 4.00 + sample::kCouponDiscount, 0.001);

  const Json book = result("addressmrv/getAddressList", Json::object());
  // The order uses the account's first address, passed as its JSON text, and the settlement's
  // unique token taken with the coupon.
  const Json placed = result("order/submitOrder",
                             supermarketOrderBody(book[0]["id"].dump(), withCoupon["unique"],
                                                  kAgreeingCart, sample::kCouponCode),
                             {}, "GET");
  const Json order = result("order/infon", Json{{"orderId", placed["orderId"].dump()}});
  // Order amounts are whole cents: 85.70 reads 8570 and the 4.00 promotion 400, with the coupon's
  // part added to the discount.
  EXPECT_EQ(order["price"], 8570);
  EXPECT_EQ(order["discount"], 400 + 1000);
  // What is due is goods plus freight (totalfee) minus the 1400 of discounts.
  EXPECT_EQ(order["shouldpay"], 8570 + order["totalfee"].get<long long>() - 1400);
  long long lines = 0;
  // Line prices are undiscounted cents: 1290 × 2 + 5990 = 8570.
  for (const auto& line : order["orderProductList"]) lines += line["price"].get<long long>() * line["num"].get<long long>();
  EXPECT_EQ(lines, order["price"]) << "the lines add up to the goods amount";
}

TEST_F(OneWorld, TheOlderConfirmationsGoodsAddUpToItsGoodsAmount) {
  const Json price = confirmation("order/getCurrentOrder")["orderPrice"];
  // The goods amount is the primitive price minus the promotion discount.
  const double goodsAmount = price["orderPrimitivePrice"].get<double>() - price["orderPromotionDiscount"].get<double>();
  EXPECT_GT(price["orderPromotionDiscount"].get<double>(), 0) << "a promoted goods is among them";
  double lines = 0;
  size_t count = 0;
  for (const auto& seller : confirmation("order/getSkuList")) {
    // Each seller splits its wares into two packs, and both count toward the total.
    for (const char* pack : {"anHourPack", "commonPack"}) {
      for (const auto& ware : seller["pack"][pack]) {
        const CatalogueGoods* goods = findGoods(idText(ware["id"]));
        ASSERT_TRUE(goods) << ware.dump();
        EXPECT_EQ(ware["name"], goods->name);
        EXPECT_NEAR(ware["price"].get<double>(), goods->price, 0.001);
        // Each line adds its price after promotion times its count, which must sum to the goods
        // amount.
        lines += (ware["price"].get<double>() - ware["promotionDiscount"].get<double>()) * ware["buyNum"].get<int>();
        ++count;
      }
    }
  }
  // Five wares across all sellers and both packs.
  EXPECT_EQ(count, 5u);
  EXPECT_NEAR(lines, goodsAmount, 0.001) << "商品金额 is what the lines show";
}

TEST_F(OneWorld, OnlySearchResultsMarkTheirNames) {
  std::vector<std::string> names;
  const auto collect = [&](const Json& list, const char* key) {
    // A missing key pushes "", which passes the '<' check below.
    for (const auto& entry : list) names.push_back(entry.value(key, ""));
  };
  collect(result("searchmrv/searchByKeyInShop4O2O",
                 Json{{"key", "苹果"}, {"storeId", sample::kSupermarketStoreId}, {"page", 1}, {"pagesize", 10}})["searchResultVOList"],
          "skuName");
  collect(result("address/getMrvFloorInformation",
                 Json{{"floor", "2"}, {"latitude", "39.908823"}, {"longitude", "116.460556"}, {"page", "1"}, {"pagesize", "100"}})
              ["goodsSearchResultList"],
          "warename");
  // One goods is put in the cart so that the cart contributes at least one line.
  addToCart("100001", 1);
  const Json cart = result("cart/query", Json{{"cartUuid", kAgreeingCart}});
  for (const auto& line : cart["products"]) names.push_back(line["mainSku"]["name"]);
  for (const auto& order : result("order/listn", Json{{"startIndex", 0}, {"dataSize", 100}})) {
    // Orders without a product list add no names.
    collect(order.value("orderProductList", Json::array()), "name");
  }
  const Json page = result("product/info", Json{{"skuId", "100001"}, {"venderId", sample::kSupermarketStoreId}, {"buyNum", "1"}});
  names.push_back(page["productBasicInfo"]["basicInfo"]["name"]);
  // More than 50 names ensures the lists were really filled, since an empty list would pass the
  // check with nothing checked.
  ASSERT_GT(names.size(), 50u);
  for (const auto& name : names) EXPECT_EQ(name.find('<'), std::string::npos) << name;

  // The older product-gateway keyword search, with the vender id in filtType, is the one that
  // wraps a match in a <font> mark.
  const Json hits = ask("search/searchByKeyInShop4O2O",
                        Json{{"filtType", sample::kSupermarketVenderId}, {"key", "苹果"}, {"page", 1}, {"pagesize", 10}})["result"];
  ASSERT_FALSE(hits.empty());
  for (const auto& hit : hits) EXPECT_NE(hit["skuName"].get<std::string>().find("<font"), std::string::npos) << hit.dump();
}

// One search to check: its operation, whether it goes through the facade, the body without sorting
// or paging, and where its hits lie.
struct SearchCase {
  const char* operation;
  bool onMainGateway;
  Json body;
  const char* listKey;  // where the hits are ("" for "result" itself)
};

// Every search is run with each of the three sort orders below.
TEST_F(OneWorld, EverySearchSortsByPriceUpAndDownAndBySales) {
  const char* kKey = "果";
  const Json storeIds{{"storeId", sample::kSupermarketStoreId}};
  const SearchCase cases[] = {
      {"searchmrv/searchByCatInShop4O2O", false, Json{{"filtType", "201"}, {"storeId", sample::kSupermarketStoreId}}, "searchResultVOList"},
      {"searchmrv/searchByKeyInShop4O2O", false, Json{{"key", kKey}, {"storeId", sample::kSupermarketStoreId}}, "searchResultVOList"},
      {"search/searchByCatInShop4O2O", false, Json{{"key", sample::kSupermarketVenderId}, {"filtType", ""}}, ""},
      {"search/searchByKeyInShop4O2O", false, Json{{"filtType", sample::kSupermarketVenderId}, {"key", kKey}}, ""},
      {"search/searchGoods", true, Json{{"key", kKey}}, ""},
      {"search/searchByCat", true, Json{{"key", "201"}}, ""},
      {"search/searchByVender", true, Json{{"key", sample::kSupermarketVenderId}}, ""},
      {"search/searchByKeyInVender", true, Json{{"filtType", sample::kSupermarketVenderId}, {"key", kKey}}, ""},
      {"search/searchByCatInVender", true, Json{{"key", sample::kSupermarketVenderId}, {"filtType", "201"}}, ""},
      {"search/searchAnHourGoods", true, Json{{"radius", "3000"}}, ""},
  };
  // A sort value paired with a check on two neighbours. The checks are non-strict, so equal prices
  // or sales may stand in either order.
  struct Order {
    const char* sortType;
    bool (*inOrder)(const CatalogueGoods&, const CatalogueGoods&);
  };
  const Order orders[] = {
      {"sort_dredisprice_asc", [](const CatalogueGoods& a, const CatalogueGoods& b) { return a.price <= b.price; }},
      {"sort_dredisprice_desc", [](const CatalogueGoods& a, const CatalogueGoods& b) { return a.price >= b.price; }},
      {"sort_redissale15_desc", [](const CatalogueGoods& a, const CatalogueGoods& b) { return a.sales >= b.sales; }},
  };
  for (const auto& c : cases) {
    for (const auto& order : orders) {
      SCOPED_TRACE(std::string(c.operation) + " " + order.sortType);
      Json body = c.body;
      body["sortType"] = order.sortType;
      // The main gateway takes page and pagesize as text, the product gateway as numbers.
      body["page"] = c.onMainGateway ? Json("1") : Json(1);
      body["pagesize"] = c.onMainGateway ? Json("100") : Json(100);
      // The reply codes are not checked here; only the hits are.
      const Json reply = c.onMainGateway ? facade(c.operation, body) : ask(c.operation, body);
      const Json& found = reply["result"];
      // An empty listKey means the hits are the result array itself.
      const Json& hits = *c.listKey ? found[c.listKey] : found;
      // At least three hits are needed for the order to mean something. ASSERT leaves the whole
      // test, so the cases after this one are not run.
      ASSERT_GE(hits.size(), 3u) << reply.dump();
      for (size_t i = 1; i < hits.size(); ++i) {
        // Order is judged by the catalogue's price and sales for each sku, not by what the reply
        // shows.
        const CatalogueGoods* before = findGoods(idText(hits[i - 1]["skuId"]));
        const CatalogueGoods* after = findGoods(idText(hits[i]["skuId"]));
        ASSERT_TRUE(before && after);
        EXPECT_TRUE(order.inOrder(*before, *after)) << before->name << " before " << after->name;
      }
    }
  }
}

TEST_F(OneWorld, TheCategoryPanelListsEveryGoodsTypeAndEveryGoodsHasOne) {
  // Both the supermarket and the flower store must keep these rules.
  for (const auto* store : {sample::kSupermarketStoreId, sample::kFlowerStoreId}) {
    SCOPED_TRACE(store);
    // The store id is sent as a field with an empty body, and the vender id is read from the
    // store's record.
    const Json record = result("zone/getStore", Json::object(), {{"storeId", store}});
    const std::string vender = record["venderId"];
    const Json tree = result("eshop/getWareCategory", Json{{"venderId", vender}});
    std::set<std::string> panel;
    std::set<std::string> types;
    // panel holds every category id in the tree and types only those at the top, both as JSON
    // text.
    for (const auto& entry : tree) {
      panel.insert(entry["id"].dump());
      // numberOf accepts a parentId of 0 or "0" alike.
      if (numberOf(entry["parentId"]) == 0) types.insert(entry["id"].dump());
    }
    std::set<std::string> rows;
    // Each home row is taken by its first category id, and the set must equal the tree's top
    // categories exactly.
    for (const auto& type : result("zone/getListByZone", Json{{"storeId", store}})) rows.insert(type["qzCateIds"][0].dump());
    EXPECT_EQ(rows, types) << "the store home's rows are the panel's goods types";
    for (const auto* goods : goodsSoldAt(store)) {
      // panel keys are JSON text, so this matches category ids that the tree gives as numbers.
      EXPECT_TRUE(panel.count(std::to_string(goods->category))) << goods->name << " is in no category of the panel";
      const Json found = result("searchmrv/searchByCatInShop4O2O",
                                Json{{"filtType", std::to_string(goods->category)}, {"storeId", store}, {"page", 1},
                                     {"pagesize", 100}});
      bool listed = false;
      // A goods must appear among the first 100 hits of its own category.
      for (const auto& hit : found["searchResultVOList"]) listed = listed || idText(hit["skuId"]) == goods->skuId;
      EXPECT_TRUE(listed) << goods->name << " is found under its category";
    }
  }
}

// The takeaway service keeps one list of restaurants: each in one category
// with its spending per head, no category empty, whichever area asks; the
// home's nearby restaurants are among them, named alike.
TEST_F(OneWorld, TheTakeawayListHoldsEachRestaurantOnceUnderACategoryOfItsOwn) {
  // Gathered over every area. A restaurant listed in several areas keeps the name from the last
  // area.
  std::map<std::string, std::string> listed;  // id -> name
  for (const auto& area : takeawayAreas()) {
    SCOPED_TRACE(std::string("area ") + area.name);
    const Json list = result("meishiovra/restaurant/getRestaurantList",
                             Json{{"cityID", std::to_string(area.cityId)}, {"areaID", std::to_string(area.areaId)}});
    // Duplicates are looked for within one area's list only.
    std::set<std::string> seen;
    for (const auto& category : list["restaurantCatagoryItems"]) {
      const Json restaurants = category.value("restaurantItems", Json::array());
      EXPECT_FALSE(restaurants.empty()) << category["name"] << " lists no restaurant";
      for (const auto& restaurant : restaurants) {
        const std::string id = idText(restaurant["restaurantID"]);
        EXPECT_TRUE(seen.insert(id).second) << restaurant["name"] << " is listed twice";
        EXPECT_TRUE(restaurant.contains("perCapitaConsumption")) << restaurant["name"] << " has no spending per head";
        listed[id] = restaurant["name"];
      }
    }
  }
  // Floor 1 of the home at the sample coordinates carries the nearby restaurants.
  const Json floor = result("address/getMrvFloorInformation",
                            Json{{"floor", "1"}, {"latitude", "39.908823"}, {"longitude", "116.460556"}});
  ASSERT_FALSE(floor["restaurantItems"].empty());
  for (const auto& restaurant : floor["restaurantItems"]) {
    const std::string id = idText(restaurant["restaurantID"]);
    // Each restaurant on the home must appear in some area's list under the same name.
    ASSERT_TRUE(listed.count(id)) << restaurant["name"] << " is on the home but not in the list";
    EXPECT_EQ(listed[id], restaurant["name"]);
  }
}

// A place of the sample world a delivery can go to: what it is, the place
// name the finder sends for it, and its coordinates as the client sends them.
struct DeliveryPlace {
  std::string what;
  std::string name;
  std::string latitude;
  std::string longitude;
};

// Keeps a coordinate exactly as the reply wrote it, so the floor and the finder get the same text.
std::string degreesText(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// The restaurants a takeaway area lists, by id, keyed by "city/area".
using AreaLists = std::map<std::string, std::set<std::string>>;

// City 1 and area 2 give "1/2", whether the ids came as numbers or text.
std::string areaKey(const Json& city, const Json& area) { return idText(city) + "/" + idText(area); }

// A list missing either level yields no ids rather than failing.
std::set<std::string> restaurantIdsOf(const Json& list) {
  std::set<std::string> ids;
  for (const auto& category : list.value("restaurantCatagoryItems", Json::array())) {
    for (const auto& restaurant : category.value("restaurantItems", Json::array())) {
      ids.insert(idText(restaurant["restaurantID"]));
    }
  }
  return ids;
}

// Runs the home's nearby restaurants and the takeaway finder over the same set of places.
class TakeawayAtEveryPlace : public OneWorld {
 protected:
  // Where the sample account's addresses, the maker account's addresses
  // that have coordinates, the device's start, the single-area place and an
  // address naming no sample place lie.
  std::vector<DeliveryPlace> samplePlaces() {
    std::vector<DeliveryPlace> places;
    const auto add = [&](const std::string& what, const Json& address) {
      // Addresses lacking either coordinate are skipped.
      if (!address.contains("latitude") || !address.contains("longitude")) return;
      const std::string group = address.value("groupName", "");
      // The label gains the address's groupName when it has one, and the poi is sent as the place
      // name.
      places.push_back({group.empty() ? what : what + " " + group, address.value("poi", ""),
                        degreesText(address["latitude"]), degreesText(address["longitude"])});
    };
    for (const auto& address : result("addressmrv/getAddressList", Json::object())) add("the account's", address);
    for (const auto& address : result("addressmrv/getQZAddressList", Json{{"pin", sample::kMakerPin}})) {
      add("the maker account's", address);
    }
    const std::string start = sample::kSampleLocation;
    // kSampleLocation is read as "latitude,longitude" and split at the first comma.
    places.push_back({"the device's start", "国贸大厦", start.substr(0, start.find(',')), start.substr(start.find(',') + 1)});
    // std::to_string writes the coordinates with six decimals.
    places.push_back({"the single-area place", "天安门", std::to_string(sample::kSingleAreaLatitude),
                      std::to_string(sample::kSingleAreaLongitude)});
    // The coordinates of an address that names no sample place come from the local/getLL geocoder.
    const Json elsewhere = result("local/getLL", Json{{"address", "北京市某小区"}})["location"];
    places.push_back({"an address naming no sample place", "某小区", degreesText(elsewhere["lat"]),
                      degreesText(elsewhere["lng"])});
    return places;
  }

  // The areas the finder's lookup answers for a place, as the finder asks
  // (by its name first), with their restaurants; none when it is refused.
  AreaLists areasAnswered(const DeliveryPlace& place) {
    const Json reply = ask("meishiovra/restaurant/getRestaurantListByLL",
                           Json{{"longitude", place.longitude}, {"latitude", place.latitude}, {"coordType", "2"},
                                {"address", place.name}});
    AreaLists lists;
    // Any code but "0" is a refusal and yields no areas.
    if (reply.value("code", Json()) != "0") return lists;
    const Json answered = reply.value("result", Json::object());
    // A "restaurant" reply already holds one area's own list.
    if (reply.value("detail", "") == "restaurant") {
      lists[areaKey(answered["cityId"], answered["areaId"])] = restaurantIdsOf(answered);
      return lists;
    }
    // Otherwise the reply must be "address", listing candidate areas; each one's list is then
    // fetched by city and area.
    EXPECT_EQ(reply.value("detail", ""), "address") << reply.dump();
    for (const auto& area : answered.value("addressItems", Json::array())) {
      const Json list = result("meishiovra/restaurant/getRestaurantList",
                               Json{{"cityID", idText(answered["cityId"])}, {"areaID", idText(area["areaID"])}});
      lists[areaKey(answered["cityId"], area["areaID"])] = restaurantIdsOf(list);
    }
    return lists;
  }
};

// The home's 附近外卖 and the takeaway channel decide alike: wherever the
// home lists restaurants, the finder answers areas, and the area the home
// hands to a restaurant's menu is one of them and lists every restaurant
// the home shows; wherever the finder refuses, the home lists none.
TEST_F(TakeawayAtEveryPlace, TheHomeListsRestaurantsExactlyWhereTheFinderAnswersAreasHoldingThem) {
  size_t served = 0;
  size_t unserved = 0;
  for (const auto& place : samplePlaces()) {
    SCOPED_TRACE(place.what + " " + place.name + " at " + place.latitude + "," + place.longitude);
    const Json floor = result("address/getMrvFloorInformation",
                              Json{{"floor", "1"}, {"latitude", place.latitude}, {"longitude", place.longitude}});
    const Json onHome = floor.value("restaurantItems", Json::array());
    const AreaLists areas = areasAnswered(place);
    // The home lists restaurants exactly where the finder answers at least one area.
    EXPECT_EQ(onHome.empty(), areas.empty()) << "the home lists " << onHome.size() << " restaurants, the finder "
                                             << areas.size() << " areas";
    // A mismatch has already failed above; both kinds are counted as unserved.
    if (onHome.empty() || areas.empty()) {
      ++unserved;
      continue;
    }
    ++served;
    // The home's area comes from the floor reply; missing ids give "null/null", which matches no
    // finder area.
    const std::string homeKey = areaKey(floor.value("cityId", Json()), floor.value("areaId", Json()));
    const auto homeArea = areas.find(homeKey);
    if (homeArea == areas.end()) {
      ADD_FAILURE() << "the home's area " << homeKey << " is not among the finder's";
      continue;
    }
    for (const auto& restaurant : onHome) {
      EXPECT_TRUE(homeArea->second.count(idText(restaurant["restaurantID"])))
          << restaurant["name"] << " is on the home but not in its area's list";
    }
  }
  // The sample places must cover both sides: more than one served place and at least one unserved.
  EXPECT_GT(served, 1u) << "places the takeaway serves";
  EXPECT_GT(unserved, 0u) << "places it does not";
}

// The home hands a floor entry's shop id to the product page, whose
// recommendations ask for that shop: each entry names the shop of its
// store's own record, which the recommendations know.
TEST_F(OneWorld, EachHomeFloorEntryNamesTheShopItsStoreAnswers) {
  const Json floor = result("address/getMrvFloorInformation",
                            Json{{"floor", "2"}, {"latitude", "39.908823"}, {"longitude", "116.460556"}, {"page", "1"},
                                 {"pagesize", "100"}})["goodsSearchResultList"];
  ASSERT_FALSE(floor.empty());
  std::map<std::string, Json> stores;  // storeId -> its record
  std::vector<std::string> wrongShop;
  std::vector<std::string> refused;
  for (const auto& entry : floor) {
    const std::string storeId = idText(entry["storeId"]);
    // Each store's record is fetched once and reused for its other entries.
    if (!stores.count(storeId)) stores[storeId] = result("zone/getStore", Json::object(), {{"storeId", storeId}});
    const Json& store = stores[storeId];
    const std::string ware = idText(entry["wareid"]);
    // The ids are compared as text, so a number and a string with the same digits agree.
    if (idText(entry.value("shopId", Json())) != idText(store.value("shopId", Json()))) {
      wrongShop.push_back(ware + " names shop " + entry.value("shopId", Json()).dump() + ", its store " +
                          store.value("shopId", Json()).dump());
    }
    // The entry's shopId is the key and the store's venderId goes in the fields, as the product
    // page would ask.
    const Json recommended = ask("searchmrv/getRecommendSkus",
                                 Json{{"key", entry.value("shopId", Json())}, {"storeId", storeId}, {"skuId", ware},
                                      {"pagesize", "20"}},
                                 {{"venderId", store.value("venderId", "")}});
    // A failing code or an empty result counts as refused, with the message or "no goods".
    if (recommended.value("code", Json()) != "0" || recommended.value("result", Json()).empty()) {
      const std::string why = recommended.value("msg", "");
      refused.push_back(ware + ": " + (why.empty() ? "no goods" : why));
    }
  }
  // Comparing with empty vectors prints every offending entry at once.
  EXPECT_EQ(wrongShop, std::vector<std::string>{});
  EXPECT_EQ(refused, std::vector<std::string>{}) << "the recommendations of a floor entry's shop";
}

TEST_F(OneWorld, TheProductThePrototypeHomeOpensCanBeShownAndBought) {
  // The fixed store id must lead to the fixed vender.
  const Json record = result("zone/getStore", Json::object(), {{"storeId", sample::kSampleProductStoreId}});
  EXPECT_EQ(record["venderId"], sample::kSampleProductVenderId);
  const Json page = result("product/info", Json{{"skuId", sample::kSampleProductId},
                                                {"venderId", sample::kSampleProductStoreId},
                                                {"buyNum", "1"}});
  EXPECT_EQ(page["stock"]["StockState"], "33");
  // The recommendations are asked with the shopId from the store's own record.
  const Json recommended = result("searchmrv/getRecommendSkus",
                                  Json{{"key", record["shopId"]},
                                       {"storeId", sample::kSampleProductStoreId},
                                       {"skuId", sample::kSampleProductId},
                                       {"pagesize", "10"}},
                                  {{"venderId", sample::kSampleProductVenderId}});
  EXPECT_FALSE(recommended.empty());
  addToCart(sample::kSampleProductId, 1);
  const Json line = result("cart/query", Json{{"cartUuid", kAgreeingCart}})["products"][0];
  // The cart line must carry the product's store in popInfo.
  EXPECT_EQ(line["mainSku"]["popInfo"]["storeId"], sample::kSampleProductStoreId);
}

}  // namespace
}  // namespace mirevo::testing
