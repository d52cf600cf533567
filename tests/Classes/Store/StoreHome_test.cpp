// The store home screen opened at the prompt against the sample world: the
// header from the store record, the popular goods two to a row, the product
// page of a card, the searches it opens, the call link and the hidden add
// button; and its rules as tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Classes/Store/CategoryVC.h"
#include "Classes/Store/SearchResultVC.h"
#include "Classes/Store/StoreSlideVC.h"
#include "Classes/Store/StoreViewController.h"
#include "Classes/WareInfoB/WareInfoBVC.h"
#include "OpenableScreens.h"
#include "platform/ui/Application.h"
#include "tests/Classes/Store/StoreTestSupport.h"

namespace mirevo::testing {
namespace {

// storeHeaderName joins the vender name and the store name as name (store); a null record gives an
// empty string, and a record without a store name still keeps the parentheses.
TEST(StoreHomeRules, HeaderTexts) {
  EXPECT_EQ(storeHeaderName(nullptr), "") << "no record, no name";
  auto record = StoreInfoModel::initWithJsonDictionary(Json{{"venderName", "Ovra超市"}, {"storeName", "国贸店"}});
  EXPECT_EQ(storeHeaderName(record), "Ovra超市 (国贸店)");
  record->storeName.reset();
  EXPECT_EQ(storeHeaderName(record), "Ovra超市 ()") << "a missing name is empty, never (null)";

  // Each pair is a header text and its point size. 超市 (国贸店) and Ovr (国贸) are 8 characters each and
  // keep 16, Ovra超市 (国贸) is 11 characters and drops to 14, and the empty text keeps 16.
  for (const auto& [name, size] : std::vector<std::pair<std::string, double>>{
           {"超市 (国贸店)", 16}, {"Ovr (国贸)", 16}, {"Ovra超市 (国贸)", 14}, {"", 16}}) {
    EXPECT_EQ(storeHeaderNameFontSize(name), size) << name << ": characters count, not bytes";
  }
  EXPECT_EQ(storeDistanceText(350), "350m");
  EXPECT_EQ(storeDistanceText(0), "0m");
}

TEST(StoreHomeRules, TheCallCarriesOnlyDialableCharacters) {
  // storeCallAddress keeps digits, plus and minus signs, drops spaces and other characters, and
  // prefixes telprompt:. The semicolon ends the number: 电话:010 6505;1234 keeps 0106505 and loses
  // 1234. Text without a digit, an empty text or no text at all gives no address.
  const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> cases{
      {"010-6505 1234", "telprompt:010-65051234"},
      {"+86 10 6505-1234", "telprompt:+86106505-1234"},
      {"电话:010 6505;1234", "telprompt:0106505"},
      {"请到店咨询", std::nullopt},
      {"", std::nullopt},
      {std::nullopt, std::nullopt}};
  for (const auto& [phone, address] : cases) EXPECT_EQ(storeCallAddress(phone), address) << phone.value_or("none");
}

TEST(StoreHomeRules, RowsCartCountAndCategoryChoices) {
  // storeHomeRowCount is one header row plus one row per two goods, rounded up. For example, 0
  // goods give 1 row, 3 give 1 + 2 = 3, and 20 give 1 + 10 = 11.
  for (const auto& [goods, rows] : std::vector<std::pair<size_t, int>>{{0, 1}, {1, 2}, {2, 2}, {3, 3}, {20, 11}}) {
    EXPECT_EQ(storeHomeRowCount(goods), rows) << goods << " goods";
  }
  struct Count {
    bool success;
    std::optional<std::string> count;
    std::string shown;
  };
  // The count shows only on a successful reply whose count is a positive number. A zero, a
  // negative, an empty or missing count, and a failed reply all show an empty text.
  for (const auto& c : std::vector<Count>{{true, "3", "3"}, {true, "0", ""}, {true, "-2", ""}, {true, "", ""},
                                          {true, std::nullopt, ""}, {false, "3", ""}}) {
    EXPECT_EQ(storeCartCountText(c.success, c.count), c.shown) << c.count.value_or("none");
  }

  // An id of ALL becomes search type 104 with the fixed category id 全部商品 and the choice's name as
  // title. Any other id is kept as its text, and a JSON value that is not an object gives no
  // search.
  const auto all = searchOfCategoryChoice(Json{{"id", "ALL"}, {"name", "全部"}});
  ASSERT_TRUE(all);
  EXPECT_EQ(all->type, 104);
  EXPECT_EQ(all->title, "全部");
  EXPECT_EQ(all->catId, "全部商品");
  const auto apples = searchOfCategoryChoice(Json{{"id", 2011}, {"name", "苹果"}});
  ASSERT_TRUE(apples);
  EXPECT_EQ(apples->catId, "2011") << "a numeric id reads as its text";
  EXPECT_FALSE(searchOfCategoryChoice(Json("苹果")));
}

class StoreHome : public StoreScreenTest {
 protected:
  // Opens the home through the console, then waits until both the store record and the popular
  // goods have arrived; the last frame lets the rows draw. It returns null if the top screen is
  // not a StoreViewController.
  std::shared_ptr<StoreViewController> open() {
    EXPECT_EQ(console::openScreen("StoreViewController", homeStack()), "ok");
    driver.advance(1);
    auto screen = std::dynamic_pointer_cast<StoreViewController>(top());
    EXPECT_TRUE(screen);
    if (!screen) return nullptr;
    EXPECT_TRUE(waitFor([&] { return screen->storeInfo() && !screen->goods().empty(); }));
    driver.advance(1);
    return screen;
  }
  // The calls the main gateway recorded for one operation path.
  std::vector<MainGatewayCall> facade(const std::string& operation) const {
    return peers.mainGateway.calls(operation);
  }
  std::shared_ptr<SearchResultVC> results() const { return std::dynamic_pointer_cast<SearchResultVC>(top()); }
  // Pops back to the home without animation and settles, so each check in a test starts from the
  // home again.
  void backTo(const std::shared_ptr<StoreViewController>& screen) {
    homeStack()->popToViewController(screen.get(), false);
    driver.settle();
  }
  static void postCategory(const Json& choice) {
    sys::NotificationCenter::defaultCenter().post(kShopCategorySetNotification, std::any(choice));
  }
};

TEST_F(StoreHome, ShowsTheStoreAndItsPopularGoodsTwoToARow) {
  auto screen = open();
  ASSERT_TRUE(screen);
  // Opening sends exactly one store record fetch and one popular goods fetch. The goods are asked
  // by vender id, 20 to a page, with the location as longitude_latitude text.
  ASSERT_EQ(facade("eshop/storeinfo").size(), 1u);
  EXPECT_EQ(facade("eshop/storeinfo")[0].body->value("storeId", ""), sample::kSupermarketStoreId);
  EXPECT_EQ(facade("eshop/storeinfo")[0].body->value("venderId", ""), sample::kSupermarketVenderId);
  ASSERT_EQ(facade("search/searchPopularGoods").size(), 1u);
  const Json popular = *facade("search/searchPopularGoods")[0].body;
  EXPECT_EQ(popular.value("key", ""), sample::kSupermarketVenderId);
  EXPECT_EQ(popular.value("localType", ""), "qq");
  EXPECT_EQ(popular.value("pagesize", ""), "20");
  EXPECT_EQ(popular.value("userLocation", ""), "116.460556_39.908823");

  EXPECT_TRUE(driver.findByText(std::string("Ovra超市 (") + sample::kSupermarketName + ")")) << driver.dump();
  EXPECT_TRUE(driver.findByText("350m"));
  EXPECT_TRUE(homeStack()->isNavigationBarHidden());

  // Three goods: the header, a full row and a row with one card.
  ASSERT_EQ(screen->goods().size(), 3u);
  EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);
  // Cards are tagged 200 plus their index in the goods list, so the first full row holds 200 and
  // 201.
  EXPECT_TRUE(driver.findByTag(200));
  EXPECT_TRUE(driver.findByTag(201));
  EXPECT_TRUE(driver.findByText("有机菠菜 300g")) << "the express tag is not shown";
  EXPECT_TRUE(driver.findByText("¥6.80"));
  // The third row may lie off screen, so it is scrolled into view before card 202 is looked for.
  screen->tableView()->scrollToRowAtIndexPath({0, 2}, ui::TableViewScrollPosition::Bottom, false);
  driver.settle();
  EXPECT_TRUE(driver.findByTag(202));
  EXPECT_FALSE(driver.findByTag(203)) << "no card past the end of the list";

  // A card opens the product page with the store record's ids.
  ASSERT_TRUE(driver.tap(driver.findByTag(202))) << driver.lastError();
  driver.advance(1);
  auto page = std::dynamic_pointer_cast<WareInfoBVC>(top());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->wareId, "10201126");
  EXPECT_EQ(page->venderId, sample::kSupermarketVenderId);
  EXPECT_EQ(page->storeId, sample::kSupermarketStoreId);
}

TEST_F(StoreHome, CallsTheCleanedNumberAndOffersNoCallWithoutOne) {
  auto screen = open();
  ASSERT_TRUE(screen);
  auto& application = ui::Application::sharedApplication();
  // The shared application keeps the URLs opened earlier, so the test counts from the size before
  // the tap, not from zero.
  const size_t before = application.openedURLs().size();
  EXPECT_EQ(run("tap 致电商家"), "ok");
  ASSERT_EQ(application.openedURLs().size(), before + 1);
  EXPECT_EQ(application.openedURLs().back(), "telprompt:010-65051234") << "the record says 010-6505 1234";

  // A record whose phone holds nothing to dial.
  peers.mainGateway.answerRaw("eshop/storeinfo",
                              Reply::json(R"({"code":"0","result":{"venderName":"Ovra超市","storeName":"国贸店",)"
                                          R"("phone":"暂无电话"}})"));
  // Leaving and opening again makes the screen fetch the replaced record, whose phone 暂无电话 holds
  // no digit.
  homeStack()->popViewControllerAnimated(false);
  driver.settle();
  auto wordsOnly = open();
  ASSERT_TRUE(wordsOnly);
  EXPECT_TRUE(driver.findByText("Ovra超市 (国贸店)"));
  // Both the button tap and a direct callStore are tried; neither may open a URL.
  run("tap 致电商家");
  wordsOnly->callStore();
  EXPECT_EQ(application.openedURLs().size(), before + 1) << "nothing dialable, no call";
}

TEST_F(StoreHome, OpensTheResultsForTheBoxAllGoodsAndACategoryChoice) {
  auto screen = open();
  ASSERT_TRUE(screen);
  struct Expect {
    std::string title;
    int32_t type;
    std::optional<std::string> catId;
  };
  // Checks the screen on top against one expected search, then returns to the home, so each entry
  // point starts from the same state.
  const auto opened = [&](const Expect& e, const std::string& how) {
    auto shown = results();
    ASSERT_TRUE(shown) << how;
    EXPECT_EQ(shown->searchTitle, e.title) << how;
    EXPECT_EQ(shown->searchType, e.type) << how;
    EXPECT_EQ(shown->catId, e.catId) << how;
    EXPECT_EQ(shown->venderId, sample::kSupermarketVenderId) << how;
    backTo(screen);
  };

  // The all-goods button opens type 103 with no category, the box opens type 102 titled with the
  // typed text, and a category choice opens type 104.
  EXPECT_EQ(run("tap 全部商品"), "ok");
  driver.advance(1);
  opened({"全部商品", 103, std::nullopt}, "全部商品");

  ASSERT_TRUE(driver.type(screen->searchBox()->searchTextField, "牛奶")) << driver.lastError();
  ASSERT_TRUE(driver.pressReturn()) << driver.lastError();
  driver.advance(1);
  opened({"牛奶", 102, std::nullopt}, "the box");

  postCategory(Json{{"id", "ALL"}, {"name", "全部"}});
  driver.advance(1);
  opened({"全部", 104, "全部商品"}, "the ALL category");
  postCategory(Json{{"id", "2011"}, {"name", "苹果"}});
  driver.advance(1);
  opened({"苹果", 104, "2011"}, "a category");

  // An empty box opens nothing.
  screen->searchBox()->setSearchText("");
  screen->searchTextFieldClickedReturn();
  driver.advance(1);
  EXPECT_EQ(top(), screen);
}

TEST_F(StoreHome, ItsCategoryButtonAsksAContainingStorePageToSlide) {
  auto home = open();
  ASSERT_TRUE(home);
  const auto shown = driver.findAllByImage("acitons_category01");
  ASSERT_FALSE(shown.empty());
  auto category = std::dynamic_pointer_cast<ui::Button>(shown.front());
  ASSERT_TRUE(category);
  ASSERT_TRUE(driver.tap(category)) << driver.lastError();
  EXPECT_TRUE(category->isSelected()) << "alone, it only changes its own state";

  ASSERT_EQ(console::openScreen("StoreSlideVC", homeStack()), "ok");
  driver.advance(1);
  auto page = std::dynamic_pointer_cast<StoreSlideVC>(top());
  ASSERT_TRUE(page);
  // A home added as a child of the slide page lets storeSiftVC reach that page. The first call
  // opens the panel and selects the button; the second closes the panel and clears the selection.
  auto inner = std::make_shared<StoreViewController>();
  page->addChildViewController(inner);
  auto button = std::make_shared<ui::Button>();
  inner->storeSiftVC(*button);
  driver.advance(1);
  EXPECT_TRUE(page->isPanelOpen());
  EXPECT_TRUE(button->isSelected());
  inner->storeSiftVC(*button);
  driver.advance(1);
  EXPECT_FALSE(page->isPanelOpen());
  EXPECT_FALSE(button->isSelected());
}

TEST_F(StoreHome, TheHiddenAddButtonStillAddsAndTheCountFollows) {
  // The store's popular goods: one the cart sells.
  peers.world.locked([](Json& data) {
    data["recommendations"][sample::kSupermarketVenderId] =
        Json::array({Json{{"wareid", "100002"}, {"warename", "烟台苹果 5斤装"}, {"dredisprice", 29.9}}});
  });
  auto screen = open();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->shopCarView()->productNum()->text(), "") << "an empty cart shows no count";
  auto card = driver.findByTag(200);
  ASSERT_TRUE(card);
  std::shared_ptr<ui::Button> add;
  // The card's button subview is its add button. It is hidden on screen, yet pressing it through
  // the handler still adds.
  for (const auto& view : card->subviews()) {
    if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) add = button;
  }
  ASSERT_TRUE(add);
  EXPECT_TRUE(add->isHidden());

  // Counting the cart/sum calls so far lets the test wait for the count refresh that follows this
  // add, not an earlier one.
  const size_t sums = calls("cart/sum").size();
  screen->addShoppingCarBtnClicked(*add);
  screen->addShoppingCarBtnClicked(*add);
  ASSERT_TRUE(answered("cart/addItem"));
  ASSERT_TRUE(answeredAfter("cart/sum", sums));
  EXPECT_EQ(calls("cart/addItem").size(), 1u) << "a second press while the add runs sends nothing";
  const Json body = bodies("cart/addItem").back();
  // The add sends the one ware with quantity "1" as text, along with the store id of the record.
  EXPECT_EQ(body["skus"], Json::parse(R"([{"id":"100002","num":"1"}])"));
  EXPECT_EQ(body.value("storeId", ""), sample::kSupermarketStoreId);
  EXPECT_EQ(screen->shopCarView()->productNum()->text(), "1");
}

// One add runs at a time for the whole screen: while it runs every card's
// add button is disabled, and its end, whatever it brought, enables them.
TEST_F(StoreHome, AddButtonsAreDisabledWhileAnAddRuns) {
  peers.world.locked([](Json& data) {
    data["recommendations"][sample::kSupermarketVenderId] =
        Json::array({Json{{"wareid", "100002"}, {"warename", "烟台苹果 5斤装"}, {"dredisprice", 29.9}},
                     Json{{"wareid", "100001"}, {"warename", "香蕉"}, {"dredisprice", 9.9}}});
  });
  auto screen = open();
  ASSERT_TRUE(screen);
  std::vector<std::shared_ptr<ui::Button>> adds;
  for (int tag : {200, 201}) {
    auto card = driver.findByTag(tag);
    ASSERT_TRUE(card) << tag;
    for (const auto& view : card->subviews()) {
      if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) adds.push_back(button);
    }
  }
  ASSERT_EQ(adds.size(), 2u);
  const auto allEnabled = [&] {
    return std::all_of(adds.begin(), adds.end(), [](const auto& add) { return add->isEnabled(); });
  };
  // For each way an add can end, holdAdds holds the next add's reply and returns the add calls
  // made so far. Each round therefore expects exactly one more call.
  for (const auto& end : addEnds()) {
    SCOPED_TRACE(end.what);
    const size_t asked = holdAdds(end);
    screen->addShoppingCarBtnClicked(*adds[0]);
    ASSERT_TRUE(repliesWaiting("cart/addItem", 1));
    // While the reply is held, every button is disabled, not only the pressed one.
    for (const auto& add : adds) EXPECT_FALSE(add->isEnabled());
    releaseAdds();
    EXPECT_TRUE(waitFor(allEnabled, 10)) << "the add's end enables them again";
    EXPECT_EQ(calls("cart/addItem").size(), asked + 1);
  }
}

TEST_F(StoreHome, LeavingDoesNotWaitForAFetchAndItsLateReplyIsDropped) {
  // A record with only the two names is given and then held, so the fetch is still waiting when
  // the screen is let go.
  peers.mainGateway.answerRaw("eshop/storeinfo",
                              Reply::json(R"({"code":"0","result":{"venderName":"Ovra超市","storeName":"国贸店"}})"));
  peers.mainGateway.hold("eshop/storeinfo");
  // Only a weak pointer leaves the inner scope, so its expiry shows whether anything else keeps
  // the screen alive.
  std::weak_ptr<StoreViewController> gone;
  {
    ASSERT_EQ(console::openScreen("StoreViewController", homeStack()), "ok");
    auto screen = std::dynamic_pointer_cast<StoreViewController>(top());
    ASSERT_TRUE(screen);
    gone = screen;
    driver.settle();
    ASSERT_TRUE(waitFor([&] { return peers.mainGateway.waitingReplies("eshop/storeinfo") == 1; }))
        << "the record is on its way";
    homeStack()->popViewControllerAnimated(false);
    screen.reset();
    driver.settle();
    EXPECT_TRUE(gone.expired()) << "nothing holds the screen while its fetch runs";
    EXPECT_EQ(peers.mainGateway.waitingReplies("eshop/storeinfo"), 1u)
        << "letting the screen go does not wait for the reply";
  }
  // The held reply is released after the screen is gone. Waiting for rest lets it arrive, and no
  // store home may be on top afterwards.
  peers.mainGateway.release("eshop/storeinfo");
  ASSERT_TRUE(driver.waitForRest());  // the late record arrives and finds no screen
  EXPECT_FALSE(std::dynamic_pointer_cast<StoreViewController>(top()));
}

}  // namespace
}  // namespace mirevo::testing
