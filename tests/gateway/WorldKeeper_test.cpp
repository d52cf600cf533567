// The sample world `make run` keeps in its data folder: peers started again
// over the same file continue where the last ones left off, a damaged file
// is set aside, a fresh start ignores the file, and tests never read it.
#include "tests/gateway/sample/WorldKeeper.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/sys/AppPaths.h"
#include "tests/gateway/SampleOrderBodies.h"
#include "tests/gateway/ServerClock.h"
#include "tests/gateway/sample/OrderService.h"
#include "tests/gateway/sample/SampleWorld.h"

namespace mirevo::testing {
namespace {

// The cart uuid every cart, settlement and order call in these tests names.
constexpr const char* kKeeperCart = "device-0618";
// The explicit length of 20 keeps every byte of the literal, which the restart test expects the
// login peer to hand back byte for byte.
const std::string kTicket("A2\x01\xfe" "korvo_xiaoming#7", 20);

std::string read(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One start of the peers over the kept file, as `make run` makes it.
class PeerLifetimes : public ::testing::Test {
 protected:
  // The keeper is built over the peers, so it is reset before them and built after them; resetting
  // both first lets a second start replace the previous lifetime. `fresh` is handed to the keeper,
  // which then ignores the kept file.
  void start(bool fresh = false) {
    keeper.reset();
    peers.reset();
    peers.emplace();
    keeper.emplace(*peers, file, fresh);
  }
  // Same order as in start: the keeper goes before the peers it refers to.
  void stop() {
    keeper.reset();
    peers.reset();
  }
  // Ends the lifetime even when an assertion stopped the test early.
  void TearDown() override { stop(); }

  // The "result" of a product-gateway operation answered for the sample
  // account, which must succeed.
  Json ask(const std::string& operation, Json body, const std::string& method = "POST", Fields fields = {}) {
    // A null answer returns nullptr without checking its code; any other answer must carry the
    // string code "0", and only its "result" is returned.
    const Json answer = accountReply(peers->productGateway, operation, std::move(body), method, std::move(fields));
    if (answer.is_null()) return nullptr;
    EXPECT_EQ(answer.value("code", Json()), "0") << operation << ": " << answer.dump();
    return answer.value("result", Json());
  }
  // The cart's lines, under "products".
  Json cart() { return ask("cart/query", Json{{"cartUuid", kKeeperCart}})["products"]; }
  // The first 100 orders of the account, which covers the shipped book plus the few orders a test
  // adds.
  Json orders() {
    return ask("order/listn", Json{{"startIndex", 0}, {"dataSize", 100}});
  }
  // Places an order of the cart's checked lines, as the checkout does.
  long long placeOrder(const std::string& addressId) {
    // The settlement is asked first because its "unique" value goes into the submit body; the
    // order id is 0 when the submit answer has none.
    const Json settlement = ask(
        "order/getCurrentSettlement",
        Json{
            {"cartUuid", kKeeperCart}, {"fromSource", "2"}, {"aging", 1}, {"addressId", addressId}},
        "POST", {{"client", "mrv"}});
    const Json placed =
        ask("order/submitOrder", supermarketOrderBody(addressId, settlement["unique"], kKeeperCart),
            "GET");
    return placed.value("orderId", 0LL);
  }
  // What a restart must keep of the cart and the orders (their pictures'
  // addresses move with the peers).
  Json cartLines() {
    // Keeps only the id, count and check state of each line, leaving out the picture addresses
    // that change with every start.
    Json lines = Json::array();
    for (const auto& line : cart()) {
      lines.push_back(Json{{"id", line["mainSku"]["id"]}, {"num", line["num"]}, {"checkType", line["checkType"]}});
    }
    return lines;
  }
  // With `pinInBody` the confirmation call carries the pin in its body.
  Json confirm(const std::string& operation, Json body, bool pinInBody = false) {
    return confirmationReply(peers->mainGateway, operation, std::move(body), pinInBody);
  }
  // The maker account's coupon and card of `id` as the lists give them now.
  Json keptCoupon(const std::string& id) {
    return listedCoupon(confirm("order/getCouponList", Json::object())["result"], id);
  }
  Json keptCard(const std::string& id) {
    return listedCard(confirm("order/getGiftCardList", Json::object())["result"], id);
  }
  // Only what a restart must keep of each order: its id, track and amount due.
  Json orderStates() {
    Json states = Json::array();
    for (const auto& order : orders()) {
      states.push_back(Json{{"orderId", order["orderId"]}, {"curTrack", order["curTrack"]}, {"shouldpay", order["shouldpay"]}});
    }
    return states;
  }

  // Every test uses the same configured file, so each one starts from whatever the last stop left
  // there.
  std::filesystem::path file = WorldKeeper::configuredFile();
  std::optional<SamplePeers> peers;
  std::optional<WorldKeeper> keeper;
};

TEST_F(PeerLifetimes, ARestartFindsTheCartTheOrdersTheChosenAddressTheSessionAndTheFeedback) {
  start();
  EXPECT_EQ(keeper->start(), WorldKeeper::Start::Shipped);
  const Json book = ask("addressmrv/getAddressList", Json::object());
  ASSERT_EQ(book.size(), 2u);
  // The second address's id as JSON text, which is the form the later calls and the final check
  // use.
  const std::string chosen = book[1]["id"].dump();
  ask("addressmrv/updateLastUsedTime", Json{{"id", chosen}});
  ask("cart/addItem",
      Json{{"cartUuid", kKeeperCart},
           {"skus", Json::array({Json{{"id", "100001"}, {"num", "2"}}})}},
      "GET");
  // The order takes the checked lines of the cart, here 2 of 100001.
  const long long placed = placeOrder(chosen);
  ASSERT_GT(placed, 0);
  // A line added after the order, so the cart is not empty at the restart.
  ask("cart/addItem",
      Json{{"cartUuid", kKeeperCart},
           {"skus", Json::array({Json{{"id", "300001"}, {"num", "3"}}})}},
      "GET");
  // The shipped order that can be cancelled, cancelled for the sample account through an internal
  // call.
  GatewayCall cancel;
  cancel.fields = {{"body", "{}"}, {"orderId", std::to_string(sample::kCancellableOrderId)}, {"mrvPin", sample::kAccountPin}};
  ASSERT_TRUE(peers->productGateway.answerInternally("order/orderCancel", cancel));
  peers->login.issueTicket(sample::kMakerPin, kTicket);
  GatewayCall feedback;
  feedback.raw.method = "POST";
  feedback.body = Json{{"contact", "13912345678"}, {"content", "配送很快"}};
  ASSERT_TRUE(peers->productGateway.answerInternally("/user/addfeedback", feedback));
  const Json cartBefore = cartLines();
  const Json ordersBefore = orderStates();
  // Ends this lifetime; the next start must find everything gathered above in the kept file.
  stop();

  start();
  EXPECT_EQ(keeper->start(), WorldKeeper::Start::Continued);
  EXPECT_EQ(cartLines(), cartBefore);
  // Only the line added after the order remains, because placing the order took 100001 out of the
  // cart.
  EXPECT_EQ(cartLines(), Json::parse(R"([{"id":300001,"num":"3","checkType":"1"}])"));
  const Json ordersAfter = orderStates();
  EXPECT_EQ(ordersAfter, ordersBefore);
  // The shipped orders plus the one placed above.
  ASSERT_EQ(ordersAfter.size(), sample::sampleOrders().size() + 1);
  EXPECT_EQ(ordersAfter[0]["orderId"], placed) << "the placed order comes first";
  for (const auto& order : ordersAfter) {
    if (order["orderId"] == sample::kCancellableOrderId) {
      EXPECT_EQ(order["curTrack"], -1) << "still cancelled";
    }
  }
  EXPECT_EQ(ask("addressmrv/getLastUsedAddress", Json::object())["id"].dump(), chosen);
  EXPECT_EQ(peers->login.ticketFor(sample::kMakerPin), kTicket);
  // The feedback has no list operation here, so it is read straight from the world's data under
  // its lock.
  const Json kept = peers->world.locked([](Json& data) { return data["feedback"]; });
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]["content"], "配送很快");
}

TEST_F(PeerLifetimes, TheNewPeersAddressesReplaceTheOldOnesInTheKeptWorld) {
  start();
  ask("cart/addItem",
      Json{{"cartUuid", kKeeperCart},
           {"skus", Json::array({Json{{"id", "100005"}, {"num", "1"}}})}},
      "GET");
  const Json book = ask("addressmrv/getAddressList", Json::object());
  const long long placed = placeOrder(book[0]["id"].dump());
  const std::string oldPictures = peers->pictures.baseUrl();
  stop();

  start();
  const std::string newPictures = peers->pictures.baseUrl();
  // Each start serves pictures from a new address, so a kept picture address would now be stale.
  ASSERT_NE(newPictures, oldPictures) << "each start has ports of its own";
  const Json order = ask("order/infon", Json{{"orderId", std::to_string(placed)}});
  const std::string picture = order["orderProductList"][0]["imgPath"];
  // The order's picture is built from the new peers' base address, not the one in effect when it
  // was placed.
  EXPECT_EQ(picture, newPictures + "/ware/100005.png");
}

// A world kept before the older order confirmation put its orders in the
// order book: its state has no confirmed address and its earlier order is
// noted beside the confirmation only. It is read as it is, and the next
// order goes into the book after the one it holds.
TEST_F(PeerLifetimes, AWorldKeptBeforeConfirmedOrdersWentIntoTheBookStillServesThem) {
  start();
  stop();
  // A start and stop over the file produce a kept world in the current form, which is then edited
  // into the older one.
  Json kept = Json::parse(read(file));
  Json& state = kept["world"]["orderConfirmation"][sample::kMakerPin];
  ASSERT_TRUE(state.is_object());
  ASSERT_FALSE(state.contains("address"));
  // An earlier order, id 3100000001, noted only beside the confirmation and not in the order book.
  state["placed"].push_back(
      Json{{"orderId", 3100000001LL}, {"factPrice", 80.9}, {"paymentId", "4"}, {"lng", ""}, {"lat", ""}});
  ASSERT_TRUE(sys::AppPaths::writeFileAtomically(file, kept.dump()));

  start();
  ASSERT_EQ(keeper->start(), WorldKeeper::Start::Continued);
  // Submitting is refused while the state holds no confirmed address.
  EXPECT_EQ(confirm("order/submit", Json{{"lnglatType", "1"}}).value("msg", ""), "请选择收货地址")
      << "no address confirmed yet";
  // 501 is the maker account's served address; confirming it gives the state its address.
  EXPECT_EQ(confirm("order/getCurrentOrder", Json{{"id", "501"}, {"name", "张三"}, {"fullAddress", "国贸大厦A座"}})
                .value("code", ""),
            "0");
  const Json placed = confirm("order/submit", Json{{"lnglatType", "1"}});
  // Numbering continues after the noted order: 3100000001 + 1.
  EXPECT_EQ(placed["result"].value("orderId", 0LL), 3100000002LL) << placed.dump();
  const Json listed = orders();
  // Only the new order is added to the book; the noted one stays out of it.
  ASSERT_EQ(listed.size(), sample::sampleOrders().size() + 1);
  EXPECT_EQ(listed[0]["orderId"], 3100000002LL);
  EXPECT_EQ(listed[0]["address"], "国贸大厦A座");
}

// What an order of the older confirmation used up stays used up across a
// restart, and its cancel after the restart still gives it back.
TEST_F(PeerLifetimes, ARestartRemembersWhatAConfirmedOrderUsedUpAndItsCancelGivesItBack) {
  start();
  ASSERT_EQ(confirm("order/getCurrentOrder", Json{{"id", "501"}, {"name", "张三"}, {"fullAddress", "国贸大厦A座"}})
                .value("code", ""),
            "0");
  // The coupon and gift card are afterwards found in the lists by their ids 7001 and 880001.
  ASSERT_EQ(confirm("order/useCoupon", Json{{"couponId", "KIRO-7001"}}, true).value("code", ""), "0");
  ASSERT_EQ(confirm("order/useGiftCard", Json{{"giftCardkey", "KVC0000880001"}}, true).value("code", ""), "0");
  const Json placed =
      confirm("order/submit", Json{{"userPayPWD", kPaymentPasswordMd5}, {"lnglatType", "1"}});
  const long long orderId = placed["result"].value("orderId", 0LL);
  ASSERT_GT(orderId, 0) << placed.dump();
  stop();

  start();
  ASSERT_EQ(keeper->start(), WorldKeeper::Start::Continued);
  EXPECT_TRUE(keptCoupon("7001").empty()) << "still spent";
  // The card is no longer offered once the order has taken its whole balance.
  EXPECT_TRUE(keptCard("880001").empty()) << "still paid out to 0.00, so not offered";
  GatewayCall cancel;
  cancel.fields = {{"body", "{}"}, {"orderId", std::to_string(orderId)}, {"mrvPin", sample::kAccountPin}};
  const auto cancelled = peers->productGateway.answerInternally("order/orderCancel", cancel);
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(Json::parse(cancelled->body).value("code", ""), "0");
  EXPECT_EQ(keptCoupon("7001").value("listedIn", ""), "couponList") << "given back";
  // The cancel returns the card's balance of 30.
  EXPECT_DOUBLE_EQ(keptCard("880001").value("leaveMoney", -1.0), 30);
}

// A world kept while the confirmation's coupons and cards had fixed dates
// of 2015 (all long past) and no expired card or coupon among them: it
// loads, its assets are dated from the world's day, what was applied stays
// applied, and the expired card and coupon join them.
TEST_F(PeerLifetimes, AWorldKeptWithFixedAssetDatesTakesThemFromTheWorldsDay) {
  start();
  stop();
  Json kept = Json::parse(read(file));
  Json& state = kept["world"]["orderConfirmation"][sample::kMakerPin];
  ASSERT_TRUE(state.is_object());
  // Without this marker the loader treats the assets as carrying the fixed old dates.
  state.erase("assetsDatedOn");
  Json coupons = Json::array();
  for (auto entry : state["coupons"]) {
    // Coupon 7006 and card 880004 are left out, as in worlds kept before expired assets existed;
    // the restart must add them back.
    if (entry["id"] == "7006") continue;
    entry["beginTime"] = "2015-03-01 00:00:00";
    entry["endTime"] = "2015-03-31 23:59:59";
    // Only 7002 is applied, so the restart is checked for keeping one applied coupon.
    entry["selected"] = entry["id"] == "7002";
    coupons.push_back(entry);
  }
  state["coupons"] = coupons;
  Json cards = Json::array();
  for (auto entry : state["giftCards"]) {
    if (entry["id"] == "880004") continue;
    entry["timeBegin"] = "2014-9-10 12:00";
    entry["timeEnd"] = "2015-9-10 12:00";
    cards.push_back(entry);
  }
  state["giftCards"] = cards;
  ASSERT_TRUE(sys::AppPaths::writeFileAtomically(file, kept.dump()));

  start();
  ASSERT_EQ(keeper->start(), WorldKeeper::Start::Continued);
  // Dates are compared as text, which works because the "YYYY-MM-DD" form sorts in date order.
  const std::string today = server_clock::dayText(server_clock::now());
  const Json applied = keptCoupon("7002");
  EXPECT_EQ(applied.value("listedIn", ""), "couponList");
  EXPECT_TRUE(applied.value("selected", false)) << "still applied";
  EXPECT_GT(applied.value("endTime", ""), today);
  EXPECT_EQ(keptCoupon("7006").value("listedIn", ""), "notCanUsedCouponList") << "the expired coupon";
  EXPECT_GT(keptCard("880001").value("timeEnd", ""), today);
  // The expired card is not in the list, so it is read from the stored world directly.
  const Json expiredCard = peers->world.locked([](Json& world) { return storedCard(world, "880004"); });
  EXPECT_LT(expiredCard.value("timeEnd", ""), today) << "the expired card";
  EXPECT_TRUE(keptCard("880004").empty()) << "which is not offered";
}

// One damaged file: a name for the trace and the exact text written.
struct DamagedFile {
  const char* name;
  const char* text;
};

TEST_F(PeerLifetimes, ADamagedFileIsSetAsideAndTheWorldStartsAsShipped) {
  // Cut-off JSON, an unknown format number, a missing world, an orders part that is an array
  // rather than an object, and an empty file.
  const DamagedFile cases[] = {
      {"cut short", R"({"format":1,"addresses":{},"world":{"orders":{)"},
      {"not the keeper's", R"({"format":2,"world":{}})"},
      {"no world", R"({"format":1,"addresses":{}})"},
      {"a part of another kind", R"({"format":1,"addresses":{},"world":{"orders":[]}})"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's moved-aside copy so that movedAside shows only this case's text.
    std::filesystem::remove(file.string() + ".corrupt");
    ASSERT_TRUE(sys::AppPaths::writeFileAtomically(file, c.text));
    start();
    EXPECT_EQ(keeper->start(), WorldKeeper::Start::Damaged);
    EXPECT_EQ(read(keeper->movedAside()), c.text) << "kept for a look";
    EXPECT_EQ(orders().size(), sample::sampleOrders().size()) << "the shipped order book";
    // Parsed without exceptions, so a file that is not JSON fails the object check instead of
    // throwing.
    const Json written = Json::parse(read(file), nullptr, false);
    ASSERT_TRUE(written.is_object()) << "the shipped world is written in its place";
    EXPECT_EQ(written.value("format", 0), 1);
    stop();
  }
}

TEST_F(PeerLifetimes, AFreshStartIgnoresTheKeptWorldAndReplacesIt) {
  start();
  ask("cart/addItem",
      Json{{"cartUuid", kKeeperCart},
           {"skus", Json::array({Json{{"id", "100001"}, {"num", "1"}}})}},
      "GET");
  stop();

  // Starts fresh over a file that holds one cart line.
  start(true);
  EXPECT_EQ(keeper->start(), WorldKeeper::Start::Shipped);
  EXPECT_TRUE(cart().empty());
  stop();

  start();
  EXPECT_EQ(keeper->start(), WorldKeeper::Start::Continued);
  // The fresh world replaced the kept one in the file, so the next normal start continues from an
  // empty cart.
  EXPECT_TRUE(cart().empty()) << "the fresh world was kept";
}

TEST_F(PeerLifetimes, PeersWithoutAKeeperStartFromTheShippedWorld) {
  start();
  ask("cart/addItem",
      Json{{"cartUuid", kKeeperCart},
           {"skus", Json::array({Json{{"id", "100001"}, {"num", "1"}}})}},
      "GET");
  stop();

  // Peers built with no keeper, over the file the previous lifetime wrote.
  peers.emplace();
  EXPECT_TRUE(cart().empty()) << "a test's peers never read the kept world";
  EXPECT_EQ(orders().size(), sample::sampleOrders().size());
}

}  // namespace
}  // namespace mirevo::testing
