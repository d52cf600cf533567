// The paged lists offline, end to end against the sample world: the goods
// grid, the search results and the orders tab each ask for their next page
// once per drag past their end, never skip a page that failed and never
// show a goods or an order twice once the network is back.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string_view>

#include "Classes/App/BaseViewController.h"
#include "Classes/Order/MyOrderListVC.h"
#include "Classes/Store/GoodsListMainViewController.h"
#include "Classes/Store/SearchResultVC.h"
#include "tests/Classes/Order/OrderTestSupport.h"
#include "tests/gateway/sample/GoodsCatalogue.h"
#include "tests/support/PassingMessages.h"

namespace mirevo::testing {
namespace {

// One list as the table drives it: what scrolls, and the ids it shows.
struct PagedList {
  std::shared_ptr<ui::ScrollView> view;
  std::function<std::vector<std::string>()> shownIds;
  // The no-network page the list lays over itself, if it has one.
  std::shared_ptr<ui::View> cover;
};

class PagingRoad : public OrderScreenTest {
 protected:
  void SetUp() override {
    handed.install();
    OrderScreenTest::SetUp();
  }

  static std::vector<std::string> idsOf(const std::vector<std::shared_ptr<GoodsByKeywordModel>>& goods) {
    std::vector<std::string> ids;
    for (const auto& hit : goods) ids.push_back(hit->wareIdText().value_or("?"));
    return ids;
  }
  // A goods grid of the sample supermarket: a category, or a keyword.
  PagedList openGrid(int32_t type, const char* title, const char* category) {
    auto list = std::make_shared<GoodsListMainViewController>();
    list->searchType = type;
    list->searchTitle = title;
    if (category) list->catId = category;
    list->venderId = sample::kSupermarketVenderId;
    list->shopId = sample::kSupermarketShopId;
    list->storeId = sample::kSupermarketStoreId;
    push(list);
    auto grid = list->grid();
    EXPECT_TRUE(waitFor([grid] { return grid->resultArray.size() == 10 && !grid->isBlock; }));
    loadingEnds();
    return {grid->collectionView(), [grid] { return idsOf(grid->resultArray); }, grid->outNetView()};
  }
  PagedList openResults(int32_t type, const char* title) {
    auto screen = pushResults(type, title);
    EXPECT_TRUE(waitFor([screen] { return screen->resultArray.size() == 10 && !screen->isBlock; }));
    EXPECT_TRUE(driver.waitForRest());
    return {screen->tableView(), [screen] { return idsOf(screen->resultArray); }, nullptr};
  }
  PagedList openOrders() {
    signInAsSample();
    EXPECT_EQ(run("tab 1"), "ok");
    const auto stack = std::static_pointer_cast<ui::NavigationController>(app->tabbarController->viewControllers()[1]);
    auto orders = std::dynamic_pointer_cast<MyOrderListVC>(stack->viewControllers().front());
    EXPECT_TRUE(orders && waitFor([orders] { return orders->dataArray().size() == 10; }));
    EXPECT_TRUE(driver.waitForRest());
    return {orders->tableView(),
            [orders] {
              std::vector<std::string> ids;
              for (const auto& order : orders->dataArray()) ids.push_back(std::to_string(order->orderId));
              return ids;
            },
            nullptr};
  }

  // One drag, one stroke of many steps, from near the end of the list (the
  // list placed there without a drag) to well past it; then the list bounces
  // back, scrolling on past its end for a while.
  bool dragPastTheEnd(const PagedList& list) {
    const double height = list.view->bounds().height();
    list.view->setContentOffset({0, list.view->maximumContentOffset().y - height * 0.3});
    if (!driver.waitForRest()) return false;
    const bool dragged = driver.scroll(list.view, {0, height * 0.75});
    return driver.waitForRest() && dragged;
  }
  // The pages of `operation` a peer has served, from 1.
  std::vector<long long> servedPages(const std::string& operation, bool mainGateway) const {
    std::vector<Json> served;
    if (mainGateway) {
      for (const auto& call : peers.mainGateway.calls(operation)) served.push_back(call.body.value_or(Json()));
    } else {
      served = bodies(operation);
    }
    std::vector<long long> pages;
    for (const Json& body : served) {
      if (body.contains("startIndex")) {
        pages.push_back(body.value("startIndex", -1LL) / OrderListPaging::kPageSize + 1);
      } else {
        const Json& page = body.value("page", Json());
        pages.push_back(page.is_string() ? std::stoll(page.get<std::string>()) : page.get<long long>());
      }
    }
    return pages;
  }

  HandedRequests handed;
};

TEST_F(PagingRoad, OneDragPastTheEndAsksOnceAndTheFailedPageIsAskedAgainNeverSkipped) {
  const std::vector<std::string> kGridFailure{BaseViewController::kDefaultFailMessage};
  const std::vector<std::string> kOrdersFailure{"获取订单列表数据失败"};
  // The supermarket's goods whose names hold a "0": two pages of them.
  size_t keywordHits = 0;
  for (const auto* goods : goodsSoldAt(sample::kSupermarketStoreId)) {
    if (std::string_view(goods->name).find('0') != std::string_view::npos) ++keywordHits;
  }
  ASSERT_GT(keywordHits, 10u);
  ASSERT_LE(keywordHits, 20u);
  struct Case {
    const char* name;
    const char* operation;
    bool mainGateway;  // else the product gateway serves it
    std::function<PagedList()> open;
    // Shown after the failed drag, and after a further drag offline.
    std::vector<std::string> failureMessages;
    // Requests of a further drag offline; none where the no-network page
    // lies over the list then.
    std::optional<size_t> nextDragOffline;
    size_t onTheNetworksReturn;
    size_t dragOnline;  // once the network is back
    size_t shownAtTheEnd;
    std::vector<long long> pagesServed;
  };
  const Case cases[] = {
      {"goods grid of a category", "searchmrv/searchByCatInShop4O2O", false,
       [this] { return openGrid(1, "新鲜水果", "201"); }, kGridFailure, std::nullopt, 1, 0, 13,
       {1, 2}},
      {"goods grid of a keyword", "searchmrv/searchByKeyInShop4O2O", false,
       [this] { return openGrid(0, "0", nullptr); }, kGridFailure, 0, 1, 0, keywordHits, {1, 2}},
      {"search results over all stores", "search/searchGoods", true,
       [this] { return openResults(kSearchByKeyword, "0"); }, {}, 1, 0, 1, 14, {1, 2}},
      {"search results in a store", "search/searchByCatInShop4O2O", false,
       [this] { return openResults(kSearchByCategoryInStore, "全部商品"); }, {}, 1, 0, 1, 20, {1, 2}},
      {"orders", "order/listn", false, [this] { return openOrders(); }, kOrdersFailure, 1, 0, 1, 14,
       {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PagedList list = c.open();
    ASSERT_TRUE(list.view);
    ASSERT_EQ(run("network off"), "ok");
    PassingMessages messages;
    size_t sent = handed.count(c.operation);

    ASSERT_TRUE(dragPastTheEnd(list)) << driver.lastError();
    EXPECT_EQ(handed.count(c.operation) - sent, 1u) << "one drag, one request";
    EXPECT_EQ(messages.take(), c.failureMessages);
    EXPECT_EQ(list.shownIds().size(), 10u) << "the failure leaves the list";

    sent = handed.count(c.operation);
    if (c.nextDragOffline) {
      ASSERT_TRUE(dragPastTheEnd(list)) << driver.lastError();
      EXPECT_EQ(handed.count(c.operation) - sent, *c.nextDragOffline) << "the next drag, still offline";
      EXPECT_EQ(messages.take().size(), *c.nextDragOffline == 0 ? 0u : c.failureMessages.size());
    } else {
      ASSERT_TRUE(list.cover);
      EXPECT_FALSE(list.cover->isHidden()) << "the no-network page lies over the list";
    }

    sent = handed.count(c.operation);
    ASSERT_EQ(run("network wifi"), "ok");
    ASSERT_TRUE(driver.waitForRest());
    EXPECT_EQ(handed.count(c.operation) - sent, c.onTheNetworksReturn) << "the network's return";
    if (list.cover) {
      EXPECT_TRUE(list.cover->isHidden());
    }

    sent = handed.count(c.operation);
    ASSERT_TRUE(dragPastTheEnd(list)) << driver.lastError();
    EXPECT_EQ(handed.count(c.operation) - sent, c.dragOnline) << "a drag once the network is back";

    const auto shown = list.shownIds();
    EXPECT_EQ(shown.size(), c.shownAtTheEnd);
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), shown.size()) << "each shown once";
    EXPECT_EQ(servedPages(c.operation, c.mainGateway), c.pagesServed) << "no page skipped or served twice";
    EXPECT_TRUE(messages.take().empty());

    homeStack()->popToRootViewControllerAnimated(false);
    ASSERT_EQ(run("tab 0"), "ok");
    ASSERT_TRUE(driver.waitForRest());
  }
}

}  // namespace
}  // namespace mirevo::testing
