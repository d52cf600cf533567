// The search roads end to end: the search entry screen with its history
// and the results screen's six kinds of search, sort bar, paging, floating
// cart count and product page, against the sample world on the virtual clock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "Classes/Cart/ShoppingCarVC.h"
#include "Classes/Store/CategoryVC.h"
#include "Classes/Store/ResultCell.h"
#include "Classes/Store/SearchInfoVC.h"
#include "Classes/Store/SearchResultVC.h"
#include "Classes/WareInfoB/WareBDetailView.h"
#include "Classes/WareInfoB/WareInfoBVC.h"
#include "OpenableScreens.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/sys/UserDefaults.h"
#include "tests/Classes/Store/StoreTestSupport.h"
#include "tests/gateway/sample/GoodsCatalogue.h"

namespace mirevo::testing {
namespace {

constexpr const char* kByCategory = "search/searchByCatInShop4O2O";
constexpr const char* kByKeyword = "search/searchByKeyInShop4O2O";

SearchHistoryList storedHistory() {
  return readSearchHistory(sys::UserDefaults::standardUserDefaults().objectForKey(kSearchHistoryKey));
}

class SearchRoad : public StoreScreenTest {
 protected:
  std::shared_ptr<SearchInfoVC> openSearch() {
    EXPECT_EQ(console::openScreen("SearchInfoVC", homeStack()), "ok");
    // As at the prompt: the screen has slid in before the user types.
    EXPECT_TRUE(driver.waitForRest());
    return std::dynamic_pointer_cast<SearchInfoVC>(top());
  }
  // Types `text` into the entry screen's box and presses return.
  void search(const SearchInfoVC& screen, const std::string& text) {
    const bool typed = text.empty() ? driver.tap(screen.searchBox()->searchTextField)
                                    : driver.type(screen.searchBox()->searchTextField, text);
    ASSERT_TRUE(typed) << driver.lastError();
    ASSERT_TRUE(driver.pressReturn()) << driver.lastError();
    driver.settle();
  }
  std::shared_ptr<SearchResultVC> results() const { return std::dynamic_pointer_cast<SearchResultVC>(top()); }
  std::shared_ptr<SearchResultVC> openResults(int32_t type, const std::optional<std::string>& title = "全部商品",
                                              const std::optional<std::string>& catId = std::nullopt) {
    return pushResults(type, title, catId);
  }
  void tapBack() {
    // The screen has slid in before the user goes back.
    ASSERT_TRUE(driver.waitForRest());
    const auto backs = driver.findAllByImage("actions_back_default");
    ASSERT_FALSE(backs.empty());
    ASSERT_TRUE(driver.tap(backs.front())) << driver.lastError();
    ASSERT_TRUE(driver.waitForRest());
  }
  // Waits for the screen's list to hold `count` hits and nothing to run.
  bool shows(const SearchResultVC& screen, size_t count) {
    const bool ok = waitFor([&] { return screen.resultArray.size() == count && !screen.isBlock; });
    driver.advance(1);
    return ok;
  }
  std::vector<Json> inStoreBodies(const char* operation) const { return bodies(operation); }
  // Drags the results past their end, beside the floating cart: the next
  // page is asked for when there is one. The strokes stop once a page has
  // gone out, and the page waits at the gateway until the drag has come to
  // rest, so its reply cannot let the drag's last moves ask for another.
  void scrollToEnd(const SearchResultVC& screen) {
    peers.productGateway.hold(kByCategory);
    const bool wasBusy = screen.isBlock;
    for (int stroke = 0; stroke < 5 && (wasBusy || !screen.isBlock); ++stroke) {
      ASSERT_TRUE(driver.drag(screen.tableView(), {40, 400}, {40, 20})) << driver.lastError();
      ASSERT_TRUE(driver.release()) << driver.lastError();
    }
    driver.advance(1);
    peers.productGateway.release(kByCategory);
  }
  // The number of supermarket goods in the shared catalogue.
  static size_t storeGoodsCount() { return goodsOfStore(sample::kSupermarketStoreId).size(); }
};

TEST_F(SearchRoad, EntryScreenSearchesKeepsTheHistoryAndClearsIt) {
  auto screen = openSearch();
  ASSERT_TRUE(screen);
  EXPECT_TRUE(driver.findByText(SearchCell::kNoHistoryText));

  // As at the prompt.
  EXPECT_EQ(run("type @搜索 牛奶"), "ok");
  EXPECT_EQ(run("return"), "ok");
  driver.settle();
  EXPECT_EQ(screen->history(), SearchHistoryList{"牛奶"});
  EXPECT_EQ(storedHistory(), SearchHistoryList{"牛奶"}) << "written at once";
  auto found = results();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->searchType, kSearchByKeyword);
  ASSERT_TRUE(shows(*found, 3)) << "鲜牛奶, the milk and yoghurt pair, 蒙牛纯牛奶";
  const auto calls = peers.mainGateway.calls("search/searchGoods");
  ASSERT_EQ(calls.size(), 1u);
  const Json body = calls.back().body.value_or(Json());
  EXPECT_EQ(body.value("key", ""), "牛奶");
  EXPECT_EQ(body.value("localType", ""), "qq");
  EXPECT_EQ(body.value("sortType", ""), kSortByDistance);
  EXPECT_EQ(body.value("page", ""), "1");
  EXPECT_EQ(body.value("pagesize", ""), "10");
  EXPECT_EQ(body.value("userLocation", ""), "116.460556_39.908823");
  EXPECT_TRUE(driver.findByText("[Korvo快点]鲜牛奶 950ml"));
  EXPECT_TRUE(driver.findByText("￥13.50"));

  // Back: the history row and the clear row; the row searches again and
  // leaves the history as it is.
  tapBack();
  ASSERT_EQ(top(), screen);
  EXPECT_TRUE(driver.findByText("牛奶"));
  EXPECT_TRUE(driver.findByText(SearchCell::kClearTitle));
  ASSERT_TRUE(driver.selectRow(screen->tableView(), {0, 0})) << driver.lastError();
  driver.settle();
  ASSERT_TRUE(results());
  EXPECT_EQ(results()->searchTitle, "牛奶");
  tapBack();
  // The clear row itself opens nothing.
  ASSERT_TRUE(driver.selectRow(screen->tableView(), {0, 1})) << driver.lastError();
  driver.settle();
  EXPECT_EQ(top(), screen);
  EXPECT_EQ(screen->history(), SearchHistoryList{"牛奶"});

  // An empty box searches nothing; a known text keeps its place.
  search(*screen, "");
  EXPECT_EQ(top(), screen);
  search(*screen, "苹果");
  tapBack();
  search(*screen, "牛奶");
  tapBack();
  EXPECT_EQ(screen->history(), (SearchHistoryList{"苹果", "牛奶"}));

  // Twenty-one searches keep the twenty newest, newest first.
  for (int i = 1; i <= 18; ++i) {
    search(*screen, "第" + std::to_string(i) + "件");
    tapBack();
  }
  ASSERT_EQ(screen->history().size(), kSearchHistoryLimit);
  EXPECT_EQ(screen->history().front(), "第18件");
  EXPECT_EQ(screen->history().back(), "牛奶");
  search(*screen, "第19件");
  tapBack();
  ASSERT_EQ(storedHistory().size(), kSearchHistoryLimit);
  EXPECT_EQ(storedHistory().front(), "第19件");
  EXPECT_EQ(storedHistory().back(), "苹果") << "the oldest goes";
  EXPECT_EQ(screen->history(), storedHistory());

  // 清空当前历史: the no-history line, also on a new screen.
  screen->tableView()->scrollToRowAtIndexPath({0, static_cast<int>(kSearchHistoryLimit)},
                                              ui::TableViewScrollPosition::Bottom, false);
  driver.settle();
  ASSERT_TRUE(driver.tapText(SearchCell::kClearTitle)) << driver.lastError();
  driver.settle();
  EXPECT_TRUE(screen->history().empty());
  EXPECT_TRUE(driver.findByText(SearchCell::kNoHistoryText));
  EXPECT_TRUE(storedHistory().empty());
  ASSERT_TRUE(driver.tapText(SearchInfoVC::kCancelTitle)) << driver.lastError();
  driver.settle();
  EXPECT_NE(top(), screen);
  auto reopened = openSearch();
  ASSERT_TRUE(reopened);
  EXPECT_TRUE(reopened->history().empty());
  EXPECT_TRUE(driver.findByText(SearchCell::kNoHistoryText));
}

// Paged to its end and then sorted again, the list holds one page: it shows
// that page down to the bottom of the screen, not blank space past its end.
TEST_F(SearchRoad, AListPagedFarAndSortedAgainShowsRowsDownToItsBottom) {
  auto screen = openSearch();
  ASSERT_TRUE(screen);
  search(*screen, "0");
  auto found = results();
  ASSERT_TRUE(found);
  ASSERT_TRUE(shows(*found, 10));
  ASSERT_EQ(found->currentTotal, 14) << "two pages of goods whose names hold a 0";
  scrollToEnd(*found);
  ASSERT_TRUE(shows(*found, 14));
  const auto table = found->tableView();
  ASSERT_TRUE(driver.scroll(table, {0, 2000})) << driver.lastError();
  driver.advance(1);
  const double farDown = table->contentOffset().y;
  ASSERT_DOUBLE_EQ(farDown, table->maximumContentOffset().y);

  ASSERT_TRUE(driver.tapText("按价格")) << driver.lastError();
  ASSERT_TRUE(shows(*found, 10));
  ASSERT_GT(farDown, table->maximumContentOffset().y) << "the new list ends above where the old one was left";
  EXPECT_DOUBLE_EQ(table->contentOffset().y, table->maximumContentOffset().y);
  const auto rows = table->indexPathsForVisibleRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back().row, 9) << "the last row shows";
  EXPECT_GE(table->rectForRowAtIndexPath(rows.back()).maxY(), table->contentOffset().y + table->bounds().height())
      << "rows reach the bottom of the list";
}

TEST_F(SearchRoad, AStoredHistoryThatIsNoListOfTextsReadsAsEmpty) {
  sys::UserDefaults::standardUserDefaults().setObject(kSearchHistoryKey, Json::array({"牛奶", 7}));
  auto screen = openSearch();
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->history().empty());
  EXPECT_TRUE(driver.findByText(SearchCell::kNoHistoryText));
  search(*screen, "面包");
  EXPECT_EQ(storedHistory(), SearchHistoryList{"面包"});
}

TEST_F(SearchRoad, StoreResultsSortPageCountCartAndProductPage) {
  seedSampleCart(peers, cartUuid());
  auto screen = openResults(kSearchByCategoryInStore);
  ASSERT_TRUE(answered(kByCategory));
  ASSERT_TRUE(shows(*screen, 10));
  EXPECT_EQ(screen->currentTotal, static_cast<int64_t>(storeGoodsCount()));
  EXPECT_EQ(screen->titleLabel()->text(), "全部商品");
  // The body of the in-store search, and nothing beside it.
  const Json first = inStoreBodies(kByCategory).front();
  EXPECT_EQ(first, (Json{{"deliveryType", "all"},
                         {"key", sample::kSupermarketVenderId},
                         {"localType", "phone"},
                         {"sortType", kSortByDistance},
                         {"page", 1},
                         {"pagesize", 10},
                         {"userLocation", "116.460556_39.908823"}}))
      << "no category: no filtType";
  EXPECT_FALSE(calls(kByCategory).front().field("cartUuid"));

  // The floating count is the cart's sum; the cart's lines add to 5.
  ASSERT_TRUE(waitFor([&] { return screen->shopCarView()->productNum()->text() == "5"; }));

  // Ten at a time until the count is reached; then scrolling asks nothing.
  size_t pages = 1;
  while (screen->resultArray.size() < storeGoodsCount()) {
    scrollToEnd(*screen);
    ASSERT_TRUE(answered(kByCategory, ++pages));
    ASSERT_TRUE(shows(*screen, std::min(pages * 10, storeGoodsCount())));
    EXPECT_EQ(inStoreBodies(kByCategory).back().value("page", 0), static_cast<int>(pages));
  }
  scrollToEnd(*screen);
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(calls(kByCategory).size(), pages);

  // 按价格 three times: ascending, descending, ascending, each from page 1.
  std::vector<std::string> sorts;
  for (int tap = 0; tap < 3; ++tap) {
    ASSERT_TRUE(driver.tapText("按价格")) << driver.lastError();
    ASSERT_TRUE(answered(kByCategory, pages + tap + 1));
    ASSERT_TRUE(shows(*screen, 10));
    sorts.push_back(inStoreBodies(kByCategory).back().value("sortType", ""));
    EXPECT_EQ(inStoreBodies(kByCategory).back().value("page", 0), 1);
  }
  EXPECT_EQ(sorts, (std::vector<std::string>{kSortByPriceAscending, kSortByPriceDescending, kSortByPriceAscending}));
  ASSERT_TRUE(driver.tapText("默认")) << driver.lastError();
  ASSERT_TRUE(answered(kByCategory, pages + 4));
  EXPECT_EQ(inStoreBodies(kByCategory).back().value("sortType", ""), kSortByDistance);
  ASSERT_TRUE(shows(*screen, 10));

  // The floating cart opens the cart screen; coming back closes paging.
  EXPECT_EQ(run("tap @购物车"), "ok");
  driver.settle();
  auto cart = std::dynamic_pointer_cast<ShoppingCarVC>(top());
  ASSERT_TRUE(cart);
  EXPECT_EQ(cart->title(), ShoppingCarVC::kTitle);
  homeStack()->popViewControllerAnimated(false);
  driver.settle();
  ASSERT_EQ(top(), screen);
  EXPECT_EQ(screen->currentPage, 1);
  EXPECT_EQ(screen->currentTotal, 0);
  EXPECT_EQ(screen->resultArray.size(), 10u) << "the hits stay";
  const size_t before = calls(kByCategory).size();
  scrollToEnd(*screen);
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(calls(kByCategory).size(), before) << "no page after a reappearance";

  // A category choice restarts page 1 of that category and replaces the list.
  sys::NotificationCenter::defaultCenter().post(kShopCategorySetNotification, Json{{"id", 201}, {"name", "新鲜水果"}});
  ASSERT_TRUE(answered(kByCategory, before + 1));
  const Json chosen = inStoreBodies(kByCategory).back();
  EXPECT_EQ(chosen.value("filtType", ""), "201");
  EXPECT_EQ(chosen.value("page", 0), 1);
  EXPECT_EQ(screen->searchType, kSearchByCategoryInStore);
  EXPECT_EQ(screen->titleLabel()->text(), "新鲜水果");
  ASSERT_TRUE(waitFor([&] { return !screen->isBlock; }));
  driver.advance(1);
  EXPECT_EQ(screen->resultArray.size(), 10u);
  EXPECT_EQ(screen->currentTotal, 13) << "the store's thirteen fruits, not the whole shelf";

  // A row opens the product page for the screen's store.
  const auto hit = screen->resultArray.front();
  ASSERT_TRUE(driver.selectRow(screen->tableView(), {0, 0})) << driver.lastError();
  driver.settle();
  auto product = std::dynamic_pointer_cast<WareInfoBVC>(top());
  ASSERT_TRUE(product);
  EXPECT_EQ(product->wareId, hit->wareIdText().value_or("?"));
  EXPECT_EQ(product->venderId, sample::kSupermarketVenderId);
  EXPECT_EQ(product->storeId, sample::kSupermarketStoreId);
  EXPECT_TRUE(clicks().empty()) << "the results record no click";
}

// The search over all stores has no store of its own: a hit opens its
// product in the hit's store.
TEST_F(SearchRoad, AHitOfTheSearchOverAllStoresOpensItsProductInItsOwnStore) {
  auto screen = openSearch();
  ASSERT_TRUE(screen);
  EXPECT_EQ(run("type @搜索 g"), "ok");
  EXPECT_EQ(run("return"), "ok");
  driver.settle();
  auto found = results();
  ASSERT_TRUE(found);
  EXPECT_FALSE(found->shopId);
  ASSERT_TRUE(waitFor([&] { return !found->resultArray.empty() && !found->isBlock; }));
  driver.advance(1);
  const auto hit = found->resultArray.front();
  ASSERT_EQ(hit->storeId, sample::kSupermarketStoreId);

  ASSERT_EQ(run("row 0 0"), "ok");
  driver.advance(2);
  auto product = std::dynamic_pointer_cast<WareInfoBVC>(top());
  ASSERT_TRUE(product);
  EXPECT_EQ(product->storeId, sample::kSupermarketStoreId) << "the hit's own store";
  ASSERT_TRUE(answered("product/info"));
  loadingEnds();
  const Json asked = bodies("product/info").back();
  EXPECT_EQ(asked["skuId"], hit->wareIdText().value_or("?"));
  EXPECT_EQ(asked["venderId"], sample::kSupermarketStoreId);
  EXPECT_EQ(product->header()->priceLabel()->text(), hit->dredisprice);
  EXPECT_EQ(run("tap 加入购物车"), "ok") << "the add button shows";
}

TEST_F(SearchRoad, AKeywordInTheStoreShowsTheMarkedNamesAsPlainText) {
  auto screen = openResults(kSearchByKeywordInStore, "苹果");
  ASSERT_TRUE(answered(kByKeyword));
  ASSERT_TRUE(shows(*screen, 10)) << "the first page of the goods named for apples";
  const Json body = inStoreBodies(kByKeyword).front();
  EXPECT_EQ(body.value("filtType", ""), sample::kSupermarketVenderId);
  EXPECT_EQ(body.value("key", ""), "苹果");
  auto cell = std::dynamic_pointer_cast<ResultCell>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->nameLabel()->markup(), "红富士<font color='#f43d40'>苹果</font> 1kg");
  EXPECT_EQ(cell->nameLabel()->text(), "红富士苹果 1kg");
  const auto& styled = cell->nameLabel()->attributedText();
  ASSERT_TRUE(styled);
  EXPECT_EQ(styled->attributesAt(3).foregroundColor, ui::Color::rgb255(0xf4, 0x3d, 0x40));
  EXPECT_EQ(styled->attributesAt(0).foregroundColor, ui::Color::rgb255(0x44, 0x44, 0x44));
  EXPECT_TRUE(driver.findByText("红富士苹果 1kg"));
  EXPECT_TRUE(driver.findByText("￥12.90"));

  // Outside a store page the category button only turns itself on and off.
  for (bool selected : {true, false}) {
    ASSERT_TRUE(driver.tap(screen->categoryButton())) << driver.lastError();
    EXPECT_EQ(screen->categoryButton()->isSelected(), selected);
  }
  EXPECT_EQ(top(), screen);
}

TEST_F(SearchRoad, FacadeKindsSendTheirOperationsAndOtherKindsSendNothing) {
  struct Case {
    int32_t type;
    const char* operation;
    Json fields;
  };
  const Case cases[] = {
      {101, "search/searchGoods", Json{{"key", ""}}},
      {kSearchByCategoryOfVender, "search/searchByCatInVender",
       Json{{"key", sample::kSupermarketVenderId}, {"filtType", "201"}}},
      {kSearchWithinAnHour, "search/searchAnHourGoods", Json{{"radius", "3000"}}},
  };
  for (const auto& c : cases) {
    auto screen = std::make_shared<SearchResultVC>();
    screen->searchType = c.type;
    screen->searchTitle = "";
    screen->venderId = sample::kSupermarketVenderId;
    screen->catId = "201";
    screen->shopId = sample::kSupermarketStoreId;
    push(screen);
    ASSERT_TRUE(waitFor([&] { return !peers.mainGateway.calls(c.operation).empty(); })) << c.type;
    ASSERT_TRUE(shows(*screen, 10)) << c.type;
    const Json body = peers.mainGateway.calls(c.operation).back().body.value_or(Json());
    for (const auto& [name, value] : c.fields.items()) EXPECT_EQ(body.value(name, ""), value) << c.type << " " << name;
    EXPECT_EQ(body.value("localType", ""), "qq") << c.type;
    homeStack()->popViewControllerAnimated(false);
    driver.settle();
  }

  // Another kind sends nothing; a failed cart count shows no count.
  peers.productGateway.clearCalls();
  peers.productGateway.answerRaw("cart/sum", Reply::json("{}", 500));
  const size_t facadeCalls = peers.mainGateway.calls().size();
  auto none = openResults(99, "店铺");
  ASSERT_TRUE(answered("cart/sum"));
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(calls(kByCategory).empty());
  EXPECT_TRUE(calls(kByKeyword).empty());
  EXPECT_EQ(peers.mainGateway.calls().size(), facadeCalls);
  EXPECT_TRUE(none->resultArray.empty());
  EXPECT_EQ(none->titleLabel()->text(), "店铺");
  EXPECT_EQ(none->shopCarView()->productNum()->text(), "");
}

// A sort that gets no reply (no network, or a body that does not parse)
// leaves the rows shown, says nothing and asks for no further page until a
// search succeeds, whatever the kind; a refusal that came is read as it
// stands: nothing found.
TEST_F(SearchRoad, ASortWithoutAReplyKeepsTheRowsAndARefusalThatCameEmptiesThem) {
  struct Case {
    int32_t type;
    const char* operation;
  };
  const Case cases[] = {{kSearchByKeyword, "search/searchGoods"},
                        {kSearchByCategoryOfVender, "search/searchByCatInVender"},
                        {kSearchWithinAnHour, "search/searchAnHourGoods"},
                        {kSearchByCategoryInStore, kByCategory}};
  // The in-store kind asks the product gateway, the others the facade.
  const auto sent = [&](const Case& c) {
    return c.type == kSearchByCategoryInStore ? calls(c.operation).size() : peers.mainGateway.calls(c.operation).size();
  };
  const auto answerEachWith = [&](const Case& c, Reply reply) {
    if (c.type == kSearchByCategoryInStore) {
      peers.productGateway.answerRaw(c.operation, std::move(reply));
    } else {
      peers.mainGateway.answerRaw(c.operation, std::move(reply));
    }
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    auto screen = openResults(c.type, "0", "201");
    ASSERT_TRUE(shows(*screen, 10));
    PassingMessages messages;

    ASSERT_EQ(run("network off"), "ok");
    ASSERT_TRUE(driver.tapText("按价格")) << driver.lastError();
    ASSERT_TRUE(driver.waitForRest());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 10) << "the rows stay";
    EXPECT_EQ(screen->resultArray.size(), 10u);
    EXPECT_TRUE(screen->isBlock) << "no further page until a search succeeds";
    EXPECT_TRUE(messages.take().empty());
    EXPECT_FALSE(driver.alert());
    ASSERT_EQ(run("network wifi"), "ok");
    // The home behind reloads on the network's return, under its loading look.
    loadingEnds();

    // A reply that came but does not parse is no reply either.
    const size_t before = sent(c);
    answerEachWith(c, Reply::json("not json"));
    ASSERT_TRUE(driver.tapText("按销量")) << driver.lastError();
    ASSERT_TRUE(waitFor([&] { return sent(c) > before; }));
    ASSERT_TRUE(driver.waitForRest());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 10);

    // A refusal is an answer: nothing found.
    answerEachWith(c, Reply::json(R"({"code":"1","msg":"服务繁忙"})"));
    ASSERT_TRUE(driver.tapText("默认")) << driver.lastError();
    ASSERT_TRUE(shows(*screen, 0));
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(messages.take().empty());
    homeStack()->popViewControllerAnimated(false);
    driver.settle();
  }
}

TEST_F(SearchRoad, EveryKindOfSearchShowsThePicturesOfItsHits) {
  struct Case {
    int32_t type;
    const char* title;
  };
  const Case cases[] = {{kSearchByKeyword, "牛奶"},
                        {kSearchByKeywordInStore, "苹果"},
                        {kSearchByCategoryInStore, "全部商品"},
                        {kSearchByCategoryOfVender, ""},
                        {kSearchWithinAnHour, ""}};
  for (const auto& c : cases) {
    auto screen = std::make_shared<SearchResultVC>();
    screen->searchType = c.type;
    screen->searchTitle = c.title;
    screen->venderId = sample::kSupermarketVenderId;
    screen->catId = "201";
    screen->shopId = sample::kSupermarketStoreId;
    push(screen);
    ASSERT_TRUE(waitFor([&] { return !screen->resultArray.empty() && !screen->isBlock; })) << c.type;
    driver.advance(1);
    const auto rows = driver.findAllOf<ResultCell>();
    ASSERT_FALSE(rows.empty()) << c.type;
    for (const auto& row : rows) {
      const std::string picture = row->picture()->imageURL();
      EXPECT_TRUE(picture.starts_with(peers.pictures.baseUrl())) << c.type << " " << picture;
      if (picture.empty()) continue;
      EXPECT_TRUE(waitFor([&] { return row->picture()->image().has_value(); })) << c.type << " shows no picture";
    }
    homeStack()->popViewControllerAnimated(false);
    driver.settle();
  }
}

TEST_F(SearchRoad, OnlyTheNewestSearchIsShownAndAFailedPageIsAskedAgain) {
  // A keyword search still running when a category is chosen: its late
  // reply is dropped.
  peers.productGateway.hold(kByKeyword);
  auto screen = openResults(kSearchByKeywordInStore, "油");
  ASSERT_TRUE(repliesWaiting(kByKeyword, 1));
  sys::NotificationCenter::defaultCenter().post(kShopCategorySetNotification, Json{{"id", 203}, {"name", "酒水饮料"}});
  ASSERT_TRUE(answered(kByCategory));
  peers.productGateway.release(kByKeyword);
  ASSERT_TRUE(driver.waitForRest());
  ASSERT_FALSE(screen->resultArray.empty());
  for (const auto& hit : screen->resultArray) {
    EXPECT_EQ(hit->nameText().find("油"), std::string::npos) << hit->nameText() << " is the dropped keyword's";
  }
  EXPECT_FALSE(screen->isBlock);

  // Page 2 fails: the next scroll asks for page 2 again.
  sys::NotificationCenter::defaultCenter().post(kShopCategorySetNotification, Json{{"id", ""}, {"name", "全部商品"}});
  ASSERT_TRUE(answered(kByCategory, 2));
  ASSERT_TRUE(shows(*screen, 10));
  auto serve = peers.productGateway.handlerOf(kByCategory);
  std::atomic<bool> failing{true};
  peers.productGateway.on(kByCategory, [serve, &failing](const GatewayCall& call) {
    if (failing && call.body && call.body->value("page", 0) == 2) return Reply::json("{}", 500);
    return serve(call);
  });
  scrollToEnd(*screen);
  ASSERT_TRUE(answered(kByCategory, 3));
  ASSERT_TRUE(waitFor([&] { return !screen->isBlock; }));
  EXPECT_EQ(screen->currentPage, 1);
  EXPECT_EQ(screen->resultArray.size(), 10u);
  failing = false;
  scrollToEnd(*screen);
  ASSERT_TRUE(answered(kByCategory, 4));
  EXPECT_EQ(inStoreBodies(kByCategory).back().value("page", 0), 2);
  ASSERT_TRUE(shows(*screen, 20));

  // A failed first page keeps paging closed.
  peers.productGateway.answerRaw(kByCategory, Reply::json("not json"));
  ASSERT_TRUE(driver.tapText("按销量")) << driver.lastError();
  ASSERT_TRUE(answered(kByCategory, 5));
  driver.advance(1);
  EXPECT_TRUE(screen->isBlock);
  EXPECT_EQ(screen->resultArray.size(), 20u) << "a failure leaves the list";
  scrollToEnd(*screen);
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(calls(kByCategory).size(), 5u);
}

}  // namespace
}  // namespace mirevo::testing
