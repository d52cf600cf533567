// Goods lines of the order's goods list and their grouping by seller.
#include "Classes/Settlement/OrderListWareModel.h"

#include <gtest/gtest.h>

namespace mirevo::testing {
namespace {

// Name and imgUrl are kept only when they are JSON strings, and buyNum becomes text from a number
// or a string. The unit price is price less promotionDiscount with two decimals: 12.5 − 2.5 gives
// "10.00". "8.8x" still reads as 8.80, and a null entry gives "0.00".
TEST(OrderListWareModel, ReadsTextsOnlyAsTextAndPricesAsNumbers) {
  struct Case {
    const char* entry;
    std::optional<std::string> name;
    std::optional<std::string> imageUrl;
    std::string buyNum;
    std::string unitPrice;
  };
  const Case cases[] = {
      {R"({"id":"1","name":"奶","imgUrl":"http://x/1.png","buyNum":2,"price":12.5})", "奶", "http://x/1.png", "2", "12.50"},
      {R"({"name":5,"imgUrl":7,"buyNum":"3","price":12.5,"promotionDiscount":2.5})", std::nullopt, std::nullopt, "3",
       "10.00"},
      {R"({"price":"8.8x"})", std::nullopt, std::nullopt, "", "8.80"},
      {"null", std::nullopt, std::nullopt, "", "0.00"},
  };
  for (const auto& c : cases) {
    const auto ware = QZModel::modelWithDic<OrderListWareModel>(Json::parse(c.entry));
    EXPECT_EQ(ware->name, c.name) << c.entry;
    EXPECT_EQ(ware->imageUrl, c.imageUrl) << c.entry;
    EXPECT_EQ(ware->buyNum, c.buyNum) << c.entry;
    EXPECT_EQ(ware->unitPriceText(), c.unitPrice) << c.entry;
  }
  EXPECT_FALSE(QZModel::modelWithDic<OrderListWareModel>(Json::parse(R"({"id":12})"))->id) << "a number id is no text";
}

// Each seller's rows are marker 1 before its one-hour goods and marker 2 before its express goods.
// A pack that is absent adds no marker. Non-object goods ("junk") and sellers (7) are dropped, and
// a seller with an empty pack keeps its name with no rows.
TEST(OrderListWareModel, SellersGroupOneHourGoodsBeforeExpressGoods) {
  const auto sections = readOrderWareSections(Json::parse(R"([
      {"venderName":"甲","pack":{"anHourPack":[{"id":"1"},{"id":"2"}],"commonPack":[{"id":"3"},"junk"]}},
      {"venderName":"乙","pack":{"commonPack":[{"id":"4"}]}},
      {"venderName":"丙","pack":{}},
      7])"));
  ASSERT_TRUE(sections);
  ASSERT_EQ(sections->size(), 3u);
  // Each goods row maps to 0 and each marker to its value, so the row order can be compared as
  // numbers.
  const auto kinds = [](const OrderWareSection& section) {
    std::vector<int> out;
    for (const auto& row : section.rows) {
      out.push_back(std::holds_alternative<OrderWareMarker>(row) ? static_cast<int>(std::get<OrderWareMarker>(row)) : 0);
    }
    return out;
  };
  EXPECT_EQ(kinds((*sections)[0]), (std::vector<int>{1, 0, 0, 2, 0}));
  EXPECT_EQ(kinds((*sections)[1]), (std::vector<int>{2, 0}));
  EXPECT_TRUE((*sections)[2].rows.empty());
  EXPECT_EQ((*sections)[2].venderName, "丙");
  // An empty array, an object, null or a string yields no sections at all.
  for (const char* none : {"[]", "{}", "null", "\"x\""}) EXPECT_FALSE(readOrderWareSections(Json::parse(none))) << none;
}

}  // namespace
}  // namespace mirevo::testing
