// The store picker against the sample world on the virtual clock: place
// suggestions for the typed text, only the latest of them applied, and a
// choice opening the fresh-food home of the current store.
#include <gtest/gtest.h>

#include "Classes/Store/FreshViewController.h"
#include "Classes/Store/StoreDistrictView.h"
#include "Classes/Store/StoreListVC.h"
#include "Classes/Store/StoreManager.h"
#include "OpenableScreens.h"
#include "tests/Classes/Store/StoreTestSupport.h"
#include "tests/gateway/sample/StorePickerService.h"

namespace mirevo::testing {
namespace {

// Collects each place's title in order, so replies can be compared as plain string lists.
std::vector<std::string> titles(const std::vector<std::shared_ptr<StoreListModel>>& places) {
  std::vector<std::string> out;
  for (const auto& place : places) out.push_back(place->title);
  return out;
}

// placesOfSuggestionReply gives places only for an object reply whose status is 0, as a number or
// as text, and whose data is a list. Entries that are not objects are skipped, and a failed
// request gives none.
TEST(StoreSuggestionReply, OnlyStatusZeroWithADataListGivesPlaces) {
  const Json place{{"id", "W1"}, {"title", "望京SOHO"}, {"district", "朝阳区"},
                   {"location", Json{{"lat", 39.9966}, {"lng", 116.4809}}}};
  struct Case {
    const char* what;
    sys::Result<Json> reply;
    std::vector<std::string> titles;
  };
  const Case cases[] = {
      {"status 0", Json{{"status", 0}, {"data", Json::array({place, place})}}, {"望京SOHO", "望京SOHO"}},
      {"status as text", Json{{"status", "0"}, {"data", Json::array({place})}}, {"望京SOHO"}},
      {"entries that are no objects are skipped", Json{{"status", 0}, {"data", Json::array({1, place, nullptr})}},
       {"望京SOHO"}},
      {"status 1", Json{{"status", 1}, {"data", Json::array({place})}}, {}},
      {"no status", Json{{"data", Json::array({place})}}, {}},
      {"status null", Json{{"status", nullptr}, {"data", Json::array({place})}}, {}},
      {"data no list", Json{{"status", 0}, {"data", place}}, {}},
      {"no data", Json{{"status", 0}}, {}},
      {"a list reply", Json::array({place}), {}},
      {"a failed request", sys::Result<Json>(sys::Error{"net", 1, "down"}), {}},
  };
  for (const auto& c : cases) EXPECT_EQ(titles(placesOfSuggestionReply(c.reply)), c.titles) << c.what;
  // Each place takes the reply's id as its storeId and keeps its district.
  const auto places = placesOfSuggestionReply(Json{{"status", 0}, {"data", Json::array({place})}});
  ASSERT_EQ(places.size(), 1u);
  EXPECT_EQ(places[0]->storeId, "W1");
  EXPECT_EQ(places[0]->district, "朝阳区");
}

class StorePicker : public StoreScreenTest {
 protected:
  // Each test starts with the supermarket as the current store, whose id the fresh-food home
  // opened from a choice shows.
  void SetUp() override {
    StoreScreenTest::SetUp();
    auto& store = StoreManager::shareInstance();
    store.venderId = sample::kSupermarketVenderId;
    store.storeId = sample::kSupermarketStoreId;
  }
  std::shared_ptr<StoreListVC> open() {
    EXPECT_EQ(console::openScreen("StoreListVC", homeStack()), "ok");
    // As at the prompt: the screen has slid in before the user types.
    EXPECT_TRUE(driver.waitForRest());
    return std::dynamic_pointer_cast<StoreListVC>(top());
  }
  // The suggestion requests recorded at the picker's path.
  std::vector<GatewayCall> suggestions() const { return calls(kStorePickerPath); }
  // Types `text` and waits for its suggestions to arrive.
  void typeAndWait(const std::shared_ptr<StoreListVC>& picker, const std::string& text) {
    // Counting the suggestion calls first lets the wait match this text's request. Advancing by
    // the text-change delay lets the box send it, and one more step applies the reply.
    const size_t before = suggestions().size();
    ASSERT_TRUE(driver.type(picker->textField()->searchTextField, text)) << driver.lastError();
    driver.advance(SearchTextField::kTextChangeDelay);
    ASSERT_TRUE(answered(kStorePickerPath, before + 1));
    driver.advance(1);
  }
};

TEST_F(StorePicker, TypingListsTheSuggestedPlacesAndAChoiceOpensTheFreshHome) {
  auto picker = open();
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->title(), StoreListVC::kTitle);
  EXPECT_TRUE(homeStack()->isNavigationBarHidden());
  // Before any typing, the header label sits on the table and the district list is hidden.
  EXPECT_EQ(picker->tableView()->tableHeaderView(), picker->headLabel());
  EXPECT_EQ(picker->headLabel()->text(), "  我的收货地点");
  EXPECT_TRUE(picker->districtView()->isHidden());

  typeAndWait(picker, "望京");
  const auto sent = suggestions().back();
  // The request is a POST with the typed text as key and 北京 as region, and the sample service
  // found no problem in it.
  EXPECT_EQ(sent.raw.method, "POST");
  EXPECT_EQ(sent.field("key"), "望京");
  EXPECT_EQ(sent.field("region"), "北京");
  EXPECT_TRUE(sent.problems.empty());
  // Once places arrive, the district list shows them and the table loses its header.
  EXPECT_FALSE(picker->districtView()->isHidden());
  EXPECT_EQ(picker->tableView()->tableHeaderView(), nullptr);
  EXPECT_EQ(titles(picker->districtView()->modelArray()),
            (std::vector<std::string>{"望京SOHO", "望京花园", "望京西园三区"}));
  EXPECT_TRUE(driver.findByText("望京花园"));

  EXPECT_EQ(run("tap 望京花园"), "ok");
  driver.advance(1);
  auto home = std::dynamic_pointer_cast<FreshViewController>(top());
  ASSERT_TRUE(home);
  // The fresh home fetches its zone list on opening. Its store id and title come from the current
  // store, which choosing a place leaves unchanged.
  ASSERT_TRUE(answered("zone/getListByZone"));
  driver.advance(1);
  EXPECT_EQ(StoreManager::shareInstance().storeId, sample::kSupermarketStoreId) << "a place does not change the store";
  EXPECT_EQ(home->storeId, sample::kSupermarketStoreId);
  EXPECT_EQ(home->title(), sample::kSupermarketName);
  EXPECT_FALSE(homeStack()->isNavigationBarHidden());

  // Back on the picker: the box and the suggestions are reset.
  EXPECT_EQ(run("back"), "ok");
  driver.advance(1);
  ASSERT_EQ(top(), picker);
  EXPECT_EQ(picker->textField()->getSearchText(), "");
  EXPECT_TRUE(picker->districtView()->isHidden());
  EXPECT_TRUE(picker->districtView()->modelArray().empty());
  EXPECT_EQ(picker->tableView()->tableHeaderView(), picker->headLabel());
}

// A status 1 reply empties the list quietly, with no rows drawn and no message.
TEST_F(StorePicker, AStatusOneReplyLeavesTheListEmpty) {
  auto picker = open();
  ASSERT_TRUE(picker);
  typeAndWait(picker, "望京");
  ASSERT_EQ(picker->districtView()->modelArray().size(), 3u);
  // The next suggestion is answered with status 1, so its reply must clear the three places
  // already shown.
  peers.productGateway.answerRaw(
      kStorePickerPath,
      Reply::json(Json{{"status", 1}, {"data", Json::array({Json{{"id", "W9"}, {"title", "望京东园"}}})}}.dump()));
  typeAndWait(picker, "园");
  EXPECT_TRUE(picker->districtView()->modelArray().empty());
  EXPECT_EQ(picker->districtView()->tableView()->numberOfRowsInSection(0), 0);
  EXPECT_FALSE(driver.findByText("望京东园"));
  EXPECT_EQ(message(), "") << "nothing is shown to the person";
}

TEST_F(StorePicker, OnlyTheLatestTextsRepliesApplyAndAClearedListStaysEmpty) {
  auto picker = open();
  ASSERT_TRUE(picker);
  // The reply for "望京SOHO" comes back after the one for "花园".
  peers.productGateway.holdNext(kStorePickerPath);
  picker->searchTextFieldTextChange("望京SOHO");
  ASSERT_TRUE(repliesWaiting(kStorePickerPath, 1));
  picker->searchTextFieldTextChange("花园");
  ASSERT_TRUE(answered(kStorePickerPath, 2));
  peers.productGateway.release(kStorePickerPath);
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_EQ(titles(picker->districtView()->modelArray()), std::vector<std::string>{"望京花园"});

  // Cleared while a reply is on its way: the list stays empty.
  peers.productGateway.holdNext(kStorePickerPath);
  picker->searchTextFieldTextChange("望京SOHO");
  ASSERT_TRUE(repliesWaiting(kStorePickerPath, 1));
  picker->searchTextFieldClickedClear();
  peers.productGateway.release(kStorePickerPath);
  ASSERT_TRUE(driver.waitForRest());
  EXPECT_TRUE(picker->districtView()->modelArray().empty());
  EXPECT_FALSE(picker->districtView()->isHidden()) << "the empty list stays on screen until the picker shows again";
}

}  // namespace
}  // namespace mirevo::testing
