// The order list's rules: paging by generation, the page reader, the
// scroll trigger, the pay dictionary and the web cashier address.
#include "Classes/Order/OrderListRules.h"

#include <gtest/gtest.h>

#include "Classes/Flower/WebCashier.h"
#include "platform/sys/Settings.h"

namespace mirevo {
namespace {

// Each further page starts ten rows past the last page that arrived: startIndex 10 after the first
// page, still 10 after a failure, then 20 once the 4-row page is in.
TEST(OrderListPaging, PagesAdvanceOnlyWhenAFurtherPageArrives) {
  OrderListPaging paging;
  paging.reload();
  auto first = paging.nextRequest();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->startIndex, 0);
  EXPECT_TRUE(paging.arrived(*first, 10)) << "the first page replaces the rows";

  paging.isGetMore = true;
  auto second = paging.nextRequest();
  EXPECT_EQ(second->startIndex, 10);
  // std::nullopt stands for a failed reply. It clears isGetMore and leaves currentPage at 0, so
  // the same page is asked for again. It also disarms the trigger until awaitsNewDrag is cleared
  // by a fresh drag.
  EXPECT_FALSE(paging.arrived(*second, std::nullopt)) << "a failure";
  EXPECT_EQ(paging.currentPage, 0) << "a failed page is asked for again";
  EXPECT_FALSE(paging.isGetMore);
  EXPECT_FALSE(paging.triggerArmed()) << "not by the drag that asked for it";
  paging.awaitsNewDrag = false;
  EXPECT_TRUE(paging.triggerArmed()) << "by the next one";

  paging.isGetMore = true;
  second = paging.nextRequest();
  EXPECT_EQ(second->startIndex, 10);
  // arrived returns true only for a first page, which replaces the rows. Further pages, even short
  // ones like these 4 rows, are appended and advance currentPage.
  EXPECT_FALSE(paging.arrived(*second, 4));
  EXPECT_EQ(paging.currentPage, 1);
  paging.isGetMore = true;
  const auto third = paging.nextRequest();
  EXPECT_EQ(third->startIndex, 20);
  paging.arrived(*third, 0);
  EXPECT_TRUE(paging.isGetAll) << "only an empty further page ends the list";
  EXPECT_FALSE(paging.nextRequest());

  // A reload starts a new generation: earlier requests stop being current, and paging begins again
  // at 0.
  paging.reload();
  EXPECT_FALSE(paging.isCurrent(*third)) << "a reload supersedes what ran before";
  EXPECT_EQ(paging.nextRequest()->startIndex, 0);
}

// Between a reload and the arrival of its first page, isGetMore yields no further request, because
// the shown rows and currentPage still belong to the earlier generation. A failed first page keeps
// paging closed until a later reload's first page arrives.
TEST(OrderListPaging, AReloadAsksForNoFurtherPageUntilItsFirstPageHasArrived) {
  OrderListPaging paging;
  paging.reload();
  auto first = paging.nextRequest();
  paging.arrived(*first, 10);
  paging.isGetMore = true;
  auto second = paging.nextRequest();
  paging.arrived(*second, 10);
  ASSERT_EQ(paging.currentPage, 1) << "twenty rows shown";

  paging.reload();
  const auto reloaded = paging.nextRequest();
  ASSERT_TRUE(reloaded);
  EXPECT_EQ(reloaded->startIndex, 0);
  paging.isGetMore = true;
  EXPECT_FALSE(paging.nextRequest()) << "the rows shown are the earlier generation's";
  EXPECT_FALSE(paging.isCurrent(*second));
  paging.arrived(*reloaded, std::nullopt);
  EXPECT_FALSE(paging.isGetMore);
  paging.isGetMore = true;
  EXPECT_FALSE(paging.nextRequest()) << "a failed first page leaves the earlier rows: still closed";

  paging.reload();
  const auto again = paging.nextRequest();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->startIndex, 0);
  EXPECT_TRUE(paging.arrived(*again, 10));
  paging.isGetMore = true;
  const auto further = paging.nextRequest();
  ASSERT_TRUE(further);
  EXPECT_EQ(further->startIndex, 10);
}

// Only a zero code gives a page. A missing or non-array "result" gives an empty page rather than
// none. A non-zero or missing code, an array reply or a null pointer gives none.
TEST(OrderListRules, APageIsReadOnlyFromAZeroCode) {
  struct Case {
    const char* reply;
    std::optional<size_t> orders;
  };
  const Case cases[] = {
      {R"({"code":"0","result":[{"orderId":1},{"orderId":2}]})", 2},
      {R"({"code":0,"result":[]})", 0},
      {R"({"code":"0","result":{"orderId":1}})", 0},
      {R"({"code":"0"})", 0},
      {R"({"code":"1","msg":"x","result":[{}]})", std::nullopt},
      {R"({"result":[{}]})", std::nullopt},
      {R"([{"code":"0"}])", std::nullopt},
  };
  for (const auto& c : cases) {
    const Json reply = Json::parse(c.reply);
    const auto page = OrderListRules::pageOrders(&reply);
    EXPECT_EQ(page ? std::optional(page->size()) : std::nullopt, c.orders) << c.reply;
  }
  EXPECT_FALSE(OrderListRules::pageOrders(nullptr));
}

// The cases load once the offset reaches content minus table height: 1150 − 405 = 745, so 745
// loads and 684 does not; 800 − 405 = 395, so 396 loads and 390 does not. They never load while
// more is true or when the content is empty.
TEST(OrderListRules, TheScrollTriggerNeedsTheEndAndALongEnoughList) {
  struct Case {
    double offset, content, table, view;
    bool more, loads;
  };
  const Case cases[] = {
      {745, 1150, 405, 455, false, true}, {684, 1150, 405, 455, false, false},
      {745, 1150, 405, 455, true, false}, {0, 0, 405, 455, false, false},
      {390, 800, 405, 455, false, false}, {396, 800, 405, 455, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OrderListRules::shouldLoadMore(c.offset, c.content, c.table, c.view, c.more), c.loads)
        << c.offset << " " << c.content;
  }
}

// storeId and orderNum go as text. tradeName and tradeDescription are added only when a first
// goods line exists with a non-empty name, and that name is kept whole with its bracketed tag.
TEST(OrderListRules, ThePayDictionaryNamesTheTradeOnlyWithANamedFirstLine) {
  OrderInfoModel order;
  order.storeId = 2001;
  order.orderId = 3000000014LL;
  EXPECT_EQ(OrderListRules::payDictionary(order),
            (Json{{"storeId", "2001"}, {"orderNum", "3000000014"}}));
  order.wareList.push_back(std::make_shared<OrderWareModel>());
  EXPECT_EQ(OrderListRules::payDictionary(order).size(), 2u) << "a nameless first line";
  order.wareList[0]->name = "[Korvo快点]牛奶";
  const Json named = OrderListRules::payDictionary(order);
  EXPECT_EQ(named["tradeName"], "[Korvo快点]牛奶") << "the tag stays";
  EXPECT_EQ(named["tradeDescription"], "[Korvo快点]牛奶");
}

// Keys keep the JSON's own order rather than being sorted, so b_key comes before a. Values are
// percent-encoded, including UTF-8 bytes, and true becomes 1. An empty object leaves a bare
// trailing "?".
TEST(WebCashier, TheQueryKeepsKeysAndEscapesValuesInTheirOrder) {
  sys::Settings::overrideForTesting("WEB_CASHIER_URL", "https://pay.example.test");
  struct Case {
    const char* result;
    const char* address;
  };
  const Case cases[] = {
      {R"({"sign":"abc"})", "https://pay.example.test/fenlo/web/pay?sign=abc"},
      {R"({"b_key":"a b&c=d","a":1,"sign":"x/y"})",
       "https://pay.example.test/fenlo/web/pay?b_key=a%20b%26c%3Dd&a=1&sign=x%2Fy"},
      {R"({"tradeName":"牛奶","on":true})",
       "https://pay.example.test/fenlo/web/pay?tradeName=%E7%89%9B%E5%A5%B6&on=1"},
      {R"({})", "https://pay.example.test/fenlo/web/pay?"},
  };
  for (const auto& c : cases) {
    const Json result = Json::parse(c.result);
    EXPECT_EQ(webCashierAddress(result), c.address) << c.result;
  }
  // With no override, the built-in cashier base is used.
  sys::Settings::clearOverridesForTesting();
  EXPECT_EQ(webCashierAddress(Json::object()), "https://pay.mirevo.com/fenlo/web/pay?");
}

}  // namespace
}  // namespace mirevo
