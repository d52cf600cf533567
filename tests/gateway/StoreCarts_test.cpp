// One cart holds the lines of several stores: each store's cart screen,
// settlement and order see and take only that store's lines, and the other
// stores' lines stay in the cart for their own checkout.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/gateway/SampleOrderBodies.h"
#include "tests/gateway/sample/Replies.h"
#include "tests/gateway/sample/SamplePeers.h"

namespace mirevo::testing {
namespace {

constexpr const char* kCart = "two-stores-device";
constexpr const char* kRose = "60100001";
constexpr const char* kApples = "100001";

// An id as text, whether the operation gives it as a number or a text.
using replies::text;

class StoreCarts : public ::testing::Test {
 protected:
  void SetUp() override { fill(); }

  // A rose from the flower shop and apples from the supermarket, both
  // checked, and nothing else.
  void fill() {
    peers.world.locked([](Json& world) { world["carts"][kCart] = Json::array(); });
    add(kRose, sample::kFlowerStoreId);
    add(kApples, sample::kSupermarketStoreId);
  }

  Json ask(const std::string& operation, Json body, const std::string& method = "GET", Fields fields = {}) {
    return accountReply(peers.productGateway, operation, std::move(body), method, std::move(fields));
  }
  Json result(const std::string& operation, Json body, const std::string& method = "GET", Fields fields = {}) {
    const Json reply = ask(operation, std::move(body), method, std::move(fields));
    EXPECT_EQ(reply.value("code", Json()), "0") << operation << ": " << reply.dump();
    return reply.value("result", Json());
  }
  // A cart request's body, naming a store unless it is empty.
  static Json cartBody(const std::string& storeId, Json items = Json::object()) {
    Json body{{"cartUuid", kCart}, {"lng", "116.460556"}, {"lat", "39.908823"}, {"positionType", "2"}};
    body.update(items);
    if (!storeId.empty()) body["storeId"] = storeId;
    body["isReturnCart"] = true;
    return body;
  }
  static Json skus(const std::string& skuId, const std::string& num = "1") {
    return Json{{"skus", Json::array({Json{{"id", skuId}, {"num", num}}})}};
  }
  void add(const std::string& skuId, const std::string& storeId) {
    result("cart/addItem", cartBody(storeId, skus(skuId)));
  }
  // The lines of a cart reply as "<sku>x<num>", checked ones marked "+".
  static std::vector<std::string> linesOf(const Json& cart) {
    std::vector<std::string> lines;
    for (const auto& product : cart.value("products", Json::array())) {
      lines.push_back(text(product["mainSku"]["id"]) + "x" + product.value("num", "") +
                      (product.value("checkType", "") == "1" ? "+" : ""));
    }
    return lines;
  }
  std::vector<std::string> wholeCart() { return linesOf(result("cart/query", cartBody(""), "POST")); }
  // The settlement of the store named (of the whole cart for none).
  Json settle(const std::string& storeId) {
    Json body{{"cartUuid", kCart}, {"fromSource", "1"}, {"aging", 5}};
    if (!storeId.empty()) body["storeId"] = storeId;
    return result("order/getCurrentSettlement", body, "GET", {{"client", "mrv"}});
  }
  static std::vector<std::string> settledSkus(const Json& settlement) {
    std::vector<std::string> skus;
    for (const auto& line : settlement["cartVO"].value("productVOList", Json::array())) {
      skus.push_back(text(line["mainSku"]["skuId"]));
    }
    return skus;
  }
  std::string firstAddressId() {
    const Json book = result("addressmrv/getAddressList", Json::object(), "POST");
    return book.empty() ? "" : book[0]["id"].dump();
  }
  Json bookedOrder(long long orderId) {
    return peers.world.locked([&](Json& world) {
      for (const auto& order : world["orders"][sample::kAccountPin]) {
        if (order.value("orderId", 0LL) == orderId) return order;
      }
      return Json();
    });
  }

  SamplePeers peers;
};

TEST_F(StoreCarts, TheSupermarketOrderTakesOnlyItsOwnLinesAndTheRoseStaysInTheCart) {
  const Json settlement = settle(sample::kSupermarketStoreId);
  EXPECT_EQ(settledSkus(settlement), std::vector<std::string>{kApples});
  // The apples' 12.90, without the rose's 158.00.
  EXPECT_DOUBLE_EQ(settlement["feeVO"].value("goodsPrice", 0.0), 12.90);

  const Json placed = result("order/submitOrder",
                             supermarketOrderBody(firstAddressId(), settlement["unique"], kCart));
  const Json order = bookedOrder(placed.value("orderId", 0LL));
  ASSERT_TRUE(order.is_object()) << placed.dump();
  std::vector<std::string> ordered;
  for (const auto& line : order["orderProductList"]) ordered.push_back(line.value("sku", ""));
  EXPECT_EQ(ordered, std::vector<std::string>{kApples});
  EXPECT_EQ(wholeCart(), std::vector<std::string>{std::string(kRose) + "x1+"});
}

TEST_F(StoreCarts, EachCheckoutListsTheCheckedLinesOfItsStoreAndOneNamingNoStoreListsThemAll) {
  const struct {
    const char* storeId;
    std::vector<std::string> settled;
  } cases[] = {
      {sample::kSupermarketStoreId, {kApples}},
      {sample::kFlowerStoreId, {kRose}},
      // The second flower shop sells from the same shelf.
      {sample::kSecondFlowerStoreId, {kRose}},
      {"", {kRose, kApples}},
  };
  for (const auto& c : cases) EXPECT_EQ(settledSkus(settle(c.storeId)), c.settled) << "store " << c.storeId;
}

TEST_F(StoreCarts, ACartOperationNamingAStoreActsOnAndAnswersWithThatStoresLinesOnly) {
  const std::string rose = std::string(kRose) + "x1";
  const std::string apples = std::string(kApples) + "x1";
  const struct {
    const char* what;
    const char* operation;
    const char* storeId;
    Json items;
    std::vector<std::string> answered;
    std::vector<std::string> cartAfter;
  } cases[] = {
      {"the supermarket's cart", "cart/query", sample::kSupermarketStoreId, Json::object(), {apples + "+"},
       {rose + "+", apples + "+"}},
      {"the flower shop's cart", "cart/query", sample::kFlowerStoreId, Json::object(), {rose + "+"},
       {rose + "+", apples + "+"}},
      {"the whole cart", "cart/query", "", Json::object(), {rose + "+", apples + "+"}, {rose + "+", apples + "+"}},
      {"unchecking the flower shop's lines", "cart/uncheckAllItems", sample::kFlowerStoreId, Json::object(), {rose},
       {rose, apples + "+"}},
      {"removing the supermarket's checked lines", "cart/removeCheckedItem", sample::kSupermarketStoreId,
       Json::object(), {}, {rose + "+"}},
      {"a quantity in the supermarket", "cart/changeItemNum", sample::kSupermarketStoreId, skus(kApples, "3"),
       {std::string(kApples) + "x3+"}, {rose + "+", std::string(kApples) + "x3+"}},
      {"another apple added", "cart/addItem", sample::kSupermarketStoreId, skus(kApples),
       {std::string(kApples) + "x2+"}, {rose + "+", std::string(kApples) + "x2+"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fill();
    EXPECT_EQ(linesOf(result(c.operation, cartBody(c.storeId, c.items))), c.answered);
    EXPECT_EQ(wholeCart(), c.cartAfter);
  }
  // Another store's line is not the named store's to change, and the
  // counts are the named store's.
  fill();
  EXPECT_EQ(ask("cart/checkItem", cartBody(sample::kSupermarketStoreId, skus(kRose))).value("msg", ""),
            "购物车中没有该商品");
  EXPECT_EQ(text(result("cart/sum", cartBody(sample::kFlowerStoreId))), "1");
  EXPECT_EQ(text(result("cart/sum", cartBody(""))), "2");
  // The supermarket's total counts its own checked lines only.
  EXPECT_EQ(result("cart/query", cartBody(sample::kSupermarketStoreId), "POST").value("totalPrice", ""), "10.90");
}

}  // namespace
}  // namespace mirevo::testing
