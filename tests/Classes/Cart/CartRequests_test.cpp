/*
 * Tests the cart's request and reply helpers without any network. A parameterised table checks the
 * exact JSON body written for each cart operation. Further tests feed hand-written replies through
 * readCartReply and the count and sum readers, group the lines they produce by vendor, build
 * request items from those lines and format display texts. Results are compared as dumped strings,
 * so key order and whether an id is a number or a string both count.
 */
#include "Classes/Cart/CartRequests.h"

#include <gtest/gtest.h>

#include "Classes/Cart/CartRules.h"

namespace mirevo {
namespace {

// Builds a pack of quantity "1" with the given id, sType and member skus, which are moved in.
std::shared_ptr<PackModel> pack(const char* id, const char* kind, SKUModelList skus) {
  auto made = std::make_shared<PackModel>();
  made->packId = id;
  made->number = "1";
  made->sType = kind;
  made->theSkus = std::move(skus);
  return made;
}

// One table row: the operation, its items, the place it is sent from and the exact serialized body
// expected; name becomes the test's suffix.
struct BodyCase {
  const char* name;
  CartOperation operation;
  CartItems items;
  CartPlace place;
  const char* body;
};

class CartBodies : public ::testing::TestWithParam<BodyCase> {};

// The fixed uuid and ip go to every call, yet only the query row's expected body contains "ip";
// the other operations leave it out.
TEST_P(CartBodies, EachOperationWritesItsFieldsInOrder) {
  const auto& c = GetParam();
  EXPECT_EQ(cartRequestBody(c.operation, "uuid", c.place, c.items, "10.0.0.2").dump(), c.body);
}

// Longitude, latitude, store id and isReturnCart, shared by most rows.
const CartPlace kHere{"116.46", "39.90", std::string("1001"), true};
const SKUModelList kOne{SKUModel::make("11", "1")};

// The rows pin down differences between operations: changePack writes its packs under "Packs"
// where add and check write "packs", sum drops lng and lat even with a place given, and check
// sends singles and packs side by side.
INSTANTIATE_TEST_SUITE_P(
    Table, CartBodies,
    ::testing::Values(
        BodyCase{"query", CartOperation::Query, {}, kHere,
                 R"({"cartUuid":"uuid","lng":"116.46","lat":"39.90","positionType":"2","storeId":"1001","isReturnCart":true,"ip":"10.0.0.2"})"},
        BodyCase{"add", CartOperation::AddItem, {kOne, {}, false}, kHere,
                 R"({"cartUuid":"uuid","lng":"116.46","lat":"39.90","positionType":"2","skus":[{"id":"11","num":"1"}],"storeId":"1001","isReturnCart":true})"},
        BodyCase{"addPackWithoutStore", CartOperation::AddItem, {{}, {pack("9", "11", kOne)}, true},
                 CartPlace{"", "", std::nullopt, false},
                 R"({"cartUuid":"uuid","positionType":"2","packs":[{"id":"9","num":"1","sType":"11","theSkus":[{"id":"11","num":"1"}]}],"isReturnCart":false})"},
        BodyCase{"changePack", CartOperation::ChangeItemNum, {{}, {pack("9", "13", kOne)}, true}, kHere,
                 R"({"cartUuid":"uuid","lng":"116.46","lat":"39.90","positionType":"2","Packs":[{"id":"9","num":"1","sType":"13","theSkus":[{"id":"11","num":"1"}]}],"storeId":"1001","isReturnCart":true})"},
        BodyCase{"checkSinglesAndPacks", CartOperation::CheckItem, {kOne, {pack("9", "11", kOne)}, true}, kHere,
                 R"({"cartUuid":"uuid","lng":"116.46","lat":"39.90","positionType":"2","skus":[{"id":"11","num":"1"}],"packs":[{"id":"9","num":"1","sType":"11","theSkus":[{"id":"11","num":"1"}]}],"storeId":"1001","isReturnCart":true})"},
        BodyCase{"removeChecked", CartOperation::RemoveCheckedItem, {}, kHere,
                 R"({"cartUuid":"uuid","lng":"116.46","lat":"39.90","positionType":"2","storeId":"1001","isReturnCart":true})"},
        BodyCase{"sumHasNoPosition", CartOperation::Sum, {}, kHere,
                 R"({"cartUuid":"uuid","positionType":"2","storeId":"1001","isReturnCart":true})"},
        BodyCase{"emptyStoreIsLeftOut", CartOperation::UncheckAllItems, {}, CartPlace{"1", "2", std::string(""), true},
                 R"({"cartUuid":"uuid","lng":"1","lat":"2","positionType":"2","isReturnCart":true})"}),
    [](const auto& info) { return std::string(info.param.name); });

// Item fields are written in the order id, num, sType, and writing stops at the first one absent,
// so a missing id yields {} even though num is set.
TEST(CartItems, WritingStopsAtTheFirstMissingField) {
  EXPECT_EQ(SKUModel::make(std::nullopt, "2")->requestItem().dump(), "{}");
  EXPECT_EQ(SKUModel::make("5", std::nullopt)->requestItem().dump(), R"({"id":"5"})");
  PackModel noKind;
  noKind.packId = "9";
  noKind.number = "1";
  EXPECT_EQ(noKind.requestItem().dump(), R"({"id":"9","num":"1"})");
}

// Of the four product entries, the non-object "junk" is dropped, leaving three lines. 0.065 rounds
// to "0.07", the name loses its bracketed tag and surrounding whitespace, and the unit price comes
// from marketPrice (12.50), not price. The quantity total is 2 + 3 = 5, the two lines without num
// adding nothing.
TEST(CartReplies, LinesAndTotalsComeOnlyFromAnAcceptedReply) {
  const Json reply = Json::parse(R"({"code":0,"msg":"ok","result":{"totalPrice":0.065,"totalDiscount":"131072.01",
    "products":[{"num":"2","checkType":1,"mainSku":{"id":7,"name":" [Korvo快点] 苹果 \n","marketPrice":12.5,"price":99}},
                {"num":"3"},{"mainSku":null},"junk"]}})");
  const CartReply read = readCartReply(sys::Result<Json>(reply));
  ASSERT_TRUE(read.success);
  ASSERT_EQ(read.lines.size(), 3u);
  EXPECT_EQ(read.totals.totalPrice, "0.07") << "money is read in double precision";
  EXPECT_EQ(read.totals.totalDiscount, "131072.01");
  EXPECT_EQ(read.totals.totalRePrice, "0.00");
  EXPECT_EQ(read.totals.totalShopCarNumber, 5);
  EXPECT_TRUE(read.lines[0]->isChecked());
  EXPECT_EQ(read.lines[0]->mainSku->name, "苹果");
  EXPECT_EQ(read.lines[0]->mainSku->price, "12.50");
  EXPECT_FALSE(read.lines[2]->mainSku);
  EXPECT_FALSE(read.lines[1]->checkType) << "absent, never a placeholder";

  // A string code "00", a missing code and a top-level array are each refused.
  for (const char* refused : {R"({"code":"00","msg":"x"})", R"({"msg":"x"})", "[]"}) {
    const CartReply failed = readCartReply(sys::Result<Json>(Json::parse(refused)));
    EXPECT_FALSE(failed.success) << refused;
  }
  // A transport error gives a failed reply with an empty message.
  EXPECT_EQ(readCartReply(sys::Result<Json>(sys::Error{"d", 1, "down"})).message, "");
}

// Three lines of 2147483647 total 6442450941, more than 32 bits can hold, so the total must be
// summed in a wider type.
TEST(CartReplies, HugeQuantitiesDoNotWrapAround) {
  Json products = Json::array();
  for (int i = 0; i < 3; ++i) products.push_back(Json{{"num", "2147483647"}});
  const auto read = readCartReply(sys::Result<Json>(Json{{"code", "0"}, {"result", {{"products", products}}}}));
  EXPECT_EQ(read.totals.totalShopCarNumber, 3LL * 2147483647LL);
}

// Code 0 is accepted as a number or as "0", and the result is read from a number or from a string.
TEST(CartReplies, ProductCountNeedsAnExplicitCodeZero) {
  EXPECT_EQ(readSkuCountReply(sys::Result<Json>(Json::parse(R"({"code":0,"result":4})"))), 4);
  EXPECT_EQ(readSkuCountReply(sys::Result<Json>(Json::parse(R"({"code":"0","result":"2"})"))), 2);
  EXPECT_FALSE(readSkuCountReply(sys::Result<Json>(Json::parse(R"({"result":4})"))));
  EXPECT_FALSE(readSkuCountReply(sys::Result<Json>(Json::parse(R"({"code":1,"result":4})"))));
  EXPECT_FALSE(readSkuCountReply(sys::Result<Json>(sys::Error{"d", 1, "down"})));
}

// A failed sum carries no message at all rather than an empty one; a success returns the count as
// text.
TEST(CartReplies, SumFailsWithoutAMessageWhenNothingCame) {
  const auto failed = readCartSumReply(sys::Result<Json>(sys::Error{"d", 1, "down"}));
  EXPECT_FALSE(failed.success);
  EXPECT_FALSE(failed.message);
  const auto counted = readCartSumReply(sys::Result<Json>(Json::parse(R"({"code":0,"result":7})")));
  EXPECT_TRUE(counted.success);
  EXPECT_EQ(counted.count, "7");
}

// Parses a reply and keeps only its lines, dropping the success flag and totals.
ShopCarLines linesOf(const char* json) {
  const auto read = readCartReply(sys::Result<Json>(Json::parse(json)));
  return read.lines;
}

// Vendor A appears first and gathers lines one and three. A group's suit promotion comes from its
// first line, so A has none and B has P. The selected quantity counts only checked lines: 2 + 3 =
// 5, skipping B's unchecked 5.
TEST(CartGroups, VendorsKeepTheirFirstAppearanceAndTheirLinesTheReplyOrder) {
  const auto groups = groupShopCarLines(linesOf(R"({"code":"0","result":{"products":[
    {"num":"2","checkType":"1","suitType":"0","mainSku":{"id":1,"popInfo":{"venderId":"A"}}},
    {"num":"5","checkType":"0","suitType":"1","suitPromotion":{"promoId":"P"},"mainSku":{"id":2,"popInfo":{"venderId":"B"}}},
    {"num":"3","checkType":"1","suitType":"1","suitPromotion":{"promoId":"Q"},"mainSku":{"id":3,"popInfo":{"venderId":"A"}}}]}})"));
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0]->popInfoModel->venderId, "A");
  EXPECT_EQ(groups[0]->productsArray.size(), 2u);
  EXPECT_FALSE(groups[0]->suitPromotion) << "its first line is a single";
  EXPECT_EQ(groups[1]->suitPromotion->promoId, "P");
  EXPECT_EQ(selectedQuantity(groups), 5);
  EXPECT_TRUE(groups[0]->allChecked());
  EXPECT_FALSE(groups[1]->allChecked());
}

// The single (suitType 0) goes out as a sku. The two suitType 1 lines merge into one pack of sType
// "11" that takes the later promoId P2 and both skus. suitType 2 becomes its own pack of sType
// "13", and suitType 9 is left out. Quantities come from mainSku.num.
TEST(CartGroups, SelectAllSendsSinglesAndOnePackOfEachKind) {
  const auto groups = groupShopCarLines(linesOf(R"({"code":"0","result":{"products":[
    {"suitType":"0","mainSku":{"id":1,"num":"2","popInfo":{"venderId":"A"}}},
    {"suitType":"1","suitPromotion":{"promoId":"P1"},"mainSku":{"id":2,"num":"1","popInfo":{"venderId":"A"}}},
    {"suitType":"1","suitPromotion":{"promoId":"P2"},"mainSku":{"id":3,"num":"4","popInfo":{"venderId":"A"}}},
    {"suitType":"2","suitPromotion":{"promoId":"P3"},"mainSku":{"id":4,"num":"1","popInfo":{"venderId":"A"}}},
    {"suitType":"9","mainSku":{"id":5,"num":"1","popInfo":{"venderId":"A"}}}]}})"));
  const CartItems items = vendorSelectAllItems(*groups[0]);
  EXPECT_TRUE(items.isPack);
  EXPECT_EQ(skuItemsOf(items.skus).dump(), R"([{"id":1,"num":"2"}])");
  EXPECT_EQ(packItemsOf(items.packs).dump(),
            R"([{"id":"P2","num":"1","sType":"11","theSkus":[{"id":2,"num":"1"},{"id":3,"num":"4"}]},)"
            R"({"id":"P3","num":"1","sType":"13","theSkus":[{"id":4,"num":"1"}]}])");
}

// Each id goes back as the cart gave it: a number stays a number.
TEST(CartLines, EachKindBuildsItsRequestItem) {
  // suitType 0 gives a sku with the quantity passed in. suitType 2 gives a pack of num "1" whose
  // sku carries that quantity. An unknown suitType gives nothing.
  const auto lines = linesOf(R"({"code":"0","result":{"products":[
    {"suitType":"0","mainSku":{"id":1}},{"suitType":"2","suitPromotion":{"promoId":"P"},"mainSku":{"id":2}},
    {"suitType":"7","mainSku":{"id":3}},{"suitType":"0","mainSku":{"id":"8"}},{"suitType":"0","mainSku":{}}]}})");
  EXPECT_EQ(skuItemsOf(lineRequestItems(*lines[0], "4")->skus).dump(), R"([{"id":1,"num":"4"}])");
  const auto pack = lineRequestItems(*lines[1], "3");
  ASSERT_TRUE(pack && pack->isPack);
  EXPECT_EQ(packItemsOf(pack->packs).dump(), R"([{"id":"P","num":"1","sType":"13","theSkus":[{"id":2,"num":"3"}]}])");
  EXPECT_FALSE(lineRequestItems(*lines[2], "1"));
  EXPECT_EQ(skuItemsOf(lineRequestItems(*lines[3], "1")->skus).dump(), R"([{"id":"8","num":"1"}])");
  // A sku with no id writes an empty object.
  EXPECT_EQ(skuItemsOf(lineRequestItems(*lines[4], "1")->skus).dump(), "[{}]") << "no id, nothing after it";
}

// The discount is subtracted from the price to two decimals, even below zero, and unparsable
// values count as 0. Failure reasons keep only the text before the first colon. An empty argument
// to emptyCartText yields the login prompt, and any other value yields the plain empty-cart text.
TEST(CartTexts, UnitPriceFailureReasonAndEmptyCart) {
  EXPECT_EQ(unitPriceText("12.90", std::nullopt), "￥12.90");
  EXPECT_EQ(unitPriceText("12.90", std::string("2.00")), "￥10.90");
  EXPECT_EQ(unitPriceText("1.00", std::string("2.00")), "￥-1.00");
  EXPECT_EQ(unitPriceText("abc", std::string("")), "￥0.00");
  EXPECT_EQ(quantityFailureText("库存不足:失败:10001"), "库存不足");
  EXPECT_EQ(quantityFailureText("超出限购"), "超出限购");
  EXPECT_EQ(emptyCartText(""), "购物车内暂时没有商品！登录后，去首页挑选喜欢的商品！");
  EXPECT_EQ(emptyCartText("ab"), "您的购物车还空空如也，赶紧去购物吧！");
}

}  // namespace
}  // namespace mirevo
