// The delivery address a shopper makes current, walked at the prompt: the
// home names it, its floors are for it and every checkout shows it and
// orders to it, through a pull to reload, the network's return and a
// restart, until the shopper chooses another.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/InProcessApplication.h"
#include "tests/app/SampleAccountBooks.h"
#include "tests/gateway/sample/SampleWorld.h"
#include "tests/support/TestEnvironment.h"

namespace mirevo::testing {
namespace {

// While the restaurants take orders for lunch.
constexpr int kMorningMinute = 10 * 60;

// An address of the book as the checkouts show it.
struct ShownAddress {
  std::string place;        // what the home's header names
  std::string fullAddress;  // what the checkouts show
  std::string receiver;
};

const std::vector<std::string> kSignInFromMine = {
    "tab 2", "tap @登录", "type #5666 13912345678", "tap 获取验证码", "type #5667 246810", "tap 确认", "tab 0"};

class ChosenAddressRoad : public ::testing::Test {
 protected:
  ChosenAddressRoad() { start(false); }

  void start(bool tutorialSeen) {
    application.reset();
    application.emplace(data, peers, Start{.tutorialSeen = tutorialSeen, .minuteOfDay = kMorningMinute});
    if (!tutorialSeen) walk({"scroll 320 0", "scroll 320 0", "tap @learn_start"});
  }
  // Over the same data folder, the servers running on; the device starts on
  // the network given ("wifi", "none").
  void restart(const std::string& network = "wifi") {
    sys::Settings::overrideForTesting("NETWORK", network);
    start(true);
  }

  // Once a line has failed, the rest of the road is not walked.
  void walk(const std::vector<std::string>& lines) {
    if (!HasFatalFailure()) walkRoad(*application, lines, steps);
  }
  const std::string& shown(const std::string& line) {
    walk({line});
    return steps.back().shown;
  }
  std::string transcript() const { return transcriptOf(steps); }

  // Back to the home tab's first screen, whatever the last road left pushed.
  void backToTheHome() {
    const auto backToTheRoot = [this] {
      for (int i = 0; i < 8; ++i) {
        steps.push_back(application->run("back"));
        // Leaving a restaurant's menu asks first.
        if (steps.back().shown.find("alert: 如果离开当前餐厅") != std::string::npos) walk({"alert 确认"});
        if (isErrorAnswer(steps.back().shown)) return;
      }
    };
    backToTheRoot();
    walk({"tab 0"});
    backToTheRoot();
  }

  std::string addressIdOf(const std::string& fullAddress) { return addressIdWhere(peers, "fullAddress", fullAddress); }
  std::optional<Json> lastTakeawayOrder() {
    const auto orders = takeawayOrdersOf(peers);
    if (orders.empty()) return std::nullopt;
    return orders.back();
  }
  std::string lastSubmittedAddressId() {
    const auto orders = peers.productGateway.calls("order/submitOrder");
    if (orders.empty()) return "";
    return orders.back().body.value_or(Json()).value("addressId", "");
  }

  void expectHomeNames(const ShownAddress& address, const std::string& when) {
    const std::string& home = shown("dump");
    ASSERT_NE(home.find("\"送至：" + address.place + "\""), std::string::npos) << when << "\n" << transcript();
  }

  // Each checkout shows the address and its order goes there.
  void expectEveryCheckoutOrdersTo(const ShownAddress& address, const std::string& when) {
    const std::string id = addressIdOf(address.fullAddress);
    ASSERT_FALSE(id.empty()) << address.fullAddress << " is not in the book";

    backToTheHome();
    walk({"tap %supermarket", "tap 新鲜水果", "tap %supermarket_o2o_butn_add_red_normal 0", "tap 去购物车",
          "tap 去结算"});
    const std::string& market = shown("dump");
    ASSERT_NE(market.find("\"" + address.fullAddress + "\""), std::string::npos) << when << "\n" << transcript();
    ASSERT_NE(market.find("\"" + address.receiver + "\""), std::string::npos) << when << "\n" << transcript();
    const size_t submitted = peers.productGateway.calls("order/submitOrder").size();
    walk({"tap 提交订单"});
    ASSERT_EQ(peers.productGateway.calls("order/submitOrder").size(), submitted + 1) << when << "\n" << transcript();
    ASSERT_EQ(lastSubmittedAddressId(), id) << when << ": the supermarket order\n" << transcript();

    backToTheHome();
    walk({"tap %FreshFlowers", "tap 去看看", "tap 加入购物车", "tap %ShopCarLeftCorner", "tap 去结算"});
    const std::string& flowers = shown("dump");
    ASSERT_NE(flowers.find("\"" + address.fullAddress + "\""), std::string::npos) << when << "\n" << transcript();
    walk({"row 2 0", "tap Done", "type @手机 13912345678", "tap 完成", "scroll 0 200", "tap 提交订单"});
    ASSERT_EQ(peers.productGateway.calls("order/submitOrder").size(), submitted + 2) << when << "\n" << transcript();
    ASSERT_EQ(lastSubmittedAddressId(), id) << when << ": the flower order\n" << transcript();

    backToTheHome();
    walk({"tap #1200", "tap %plus 0", "tap 去结算", "scroll 0 200"});
    const std::string& takeaway = shown("dump");
    ASSERT_NE(takeaway.find("\"" + address.fullAddress + "\""), std::string::npos) << when << "\n" << transcript();
    walk({"tap 提交订单"});
    const auto order = lastTakeawayOrder();
    ASSERT_TRUE(order) << when << "\n" << transcript();
    ASSERT_EQ(order->value("address", ""), address.fullAddress) << when << ": the takeaway order\n" << transcript();
    backToTheHome();
  }

  SamplePeers peers;
  std::filesystem::path data = testDataDirectory() / "run";
  std::optional<InProcessApplication> application;
  std::vector<Step> steps;
};

// How a signed-in shopper comes to add an address, and what it is.
struct AddingRoad {
  std::string name;
  std::vector<std::string> signIn;  // from the tutorial's end to the chooser over the home
  std::vector<std::string> add;
  ShownAddress added;
};

void PrintTo(const AddingRoad& road, std::ostream* out) { *out << road.name; }

const ShownAddress kOfficeMall{"国贸商城", "朝阳区国贸商城2号", "王五"};
const std::vector<std::string> kFormFromTheChooser = {"tap 新建收货地址", "type #1 王五",    "tap 请选择城市和区域",
                                                      "tap 确定",        "type #4 国贸商城", "row 0 0",
                                                      "type #3 2号",     "tap 保存"};

std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

const AddingRoad kAddingRoads[] = {
    {"TheFormFromTheChooserAfterASignIn", kSignInFromMine, kFormFromTheChooser, kOfficeMall},
    {"TheFormFromTheChooserAfterAnotherWasChosen", kSignInFromMine,
     joined({"row 0 1", "tap 送至：国贸大厦"}, kFormFromTheChooser), kOfficeMall},
    // The device's position in the chooser, its form saved without a
    // suggestion picked, and the point confirmed on the map.
    {"TheMapPickerAfterASignInOnTheWay",
     {"tap %cate", "row 0 0", "row 0 0", "tap %plus 0", "type #5666 13912345678", "tap 获取验证码",
      "type #5667 246810", "tap 确认"},
     {"row 0 0", "type #1 李四", "type #3 3号", "tap 保存", "tap 就是这里"},
     {"国贸大厦", "朝阳区国贸大厦3号", "李四"}},
};

class AnAddedAddress : public ChosenAddressRoad, public ::testing::WithParamInterface<AddingRoad> {};

TEST_P(AnAddedAddress, StaysWhereGoodsGoThroughAPullTheNetworksReturnAndARestart) {
  const AddingRoad& road = GetParam();
  walk(road.signIn);
  walk(road.add);
  ASSERT_NO_FATAL_FAILURE(expectHomeNames(road.added, "after the add"));

  // The network's return takes the last-used address as this run knows it,
  // a pull as the server does.
  walk({"network off", "network wifi"});
  ASSERT_NO_FATAL_FAILURE(expectHomeNames(road.added, "after the network's return"));
  walk({"scroll 0 -300"});
  ASSERT_NO_FATAL_FAILURE(expectHomeNames(road.added, "after a pull"));
  ASSERT_EQ(shown("tap %supermarket").find("您没有地址"), std::string::npos) << transcript();
  ASSERT_NO_FATAL_FAILURE(expectEveryCheckoutOrdersTo(road.added, "after the network's return and a pull"));

  restart();
  ASSERT_NO_FATAL_FAILURE(expectHomeNames(road.added, "after a restart"));
  ASSERT_NO_FATAL_FAILURE(expectEveryCheckoutOrdersTo(road.added, "after a restart"));
}

INSTANTIATE_TEST_SUITE_P(Roads, AnAddedAddress, ::testing::ValuesIn(kAddingRoads),
                         [](const auto& info) { return info.param.name; });

// How the address current before a restart came to be current, and which
// row of the list it is.
struct MadeCurrent {
  std::string name;
  std::vector<std::string> lines;  // signed in, from the home with the chooser over it
  int listRow;
  ShownAddress current;
};

void PrintTo(const MadeCurrent& road, std::ostream* out) { *out << road.name; }

const MadeCurrent kMadeCurrent[] = {
    {"ChosenInTheChooser", {"row 0 1"}, 0, {"国贸大厦", "朝阳区国贸大厦A座1201", "张三"}},
    // 家 moved to the mall in the address list, which makes it current.
    {"EditedInTheList",
     {"row 0 1", "tab 2", "tap 管理地址", "tap %address_edit 1", "clear #4", "type #4 国贸商城", "row 0 0",
      "tap 保存", "back", "tab 0"},
     1,
     {"国贸商城", "朝阳区国贸商城B座808", "张三"}},
};

class AfterARestart : public ChosenAddressRoad, public ::testing::WithParamInterface<MadeCurrent> {};

TEST_P(AfterARestart, TheAddressTheHomeNamesIsTheCurrentOneEverywhere) {
  const MadeCurrent& road = GetParam();
  walk(kSignInFromMine);
  walk(road.lines);
  restart();
  ASSERT_NO_FATAL_FAILURE(expectHomeNames(road.current, "after a restart"));

  walk({"tab 2", "tap 管理地址"});
  const std::string& list = shown("dump");
  // Each row's mark is drawn before its address.
  const size_t row = list.find("\"" + road.current.fullAddress + "\"");
  ASSERT_NE(row, std::string::npos) << transcript();
  const size_t cell = list.rfind("AddressCell", row);
  ASSERT_NE(list.substr(cell, row - cell).find("image=address_xuanzhong"), std::string::npos) << transcript();

  walk({"swipe 0 " + std::to_string(road.listRow)});
  ASSERT_NE(shown("tap 删除").find("不能删除当前选择的地址!"), std::string::npos) << transcript();
  ASSERT_FALSE(addressIdOf(road.current.fullAddress).empty()) << transcript();
  ASSERT_NO_FATAL_FAILURE(expectEveryCheckoutOrdersTo(road.current, "after a restart"));
}

INSTANTIATE_TEST_SUITE_P(Roads, AfterARestart, ::testing::ValuesIn(kMadeCurrent),
                         [](const auto& info) { return info.param.name; });

// Started without a network, the shopper is asked to choose, but the list of
// saved addresses could not load: once the network is back it loads again.
TEST_F(ChosenAddressRoad, TheChooserListsTheSavedAddressesOnceTheNetworkIsBack) {
  walk(kSignInFromMine);
  walk({"row 0 1"});
  restart("none");
  const std::string& offline = shown("dump");
  ASSERT_NE(offline.find("\"当前没有定位，请在设置中打开定位\""), std::string::npos) << transcript();
  ASSERT_EQ(offline.find("\"朝阳区国贸大厦A座1201\""), std::string::npos) << transcript();

  walk({"network wifi"});
  const std::string& online = shown("dump");
  ASSERT_NE(online.find("\"朝阳区国贸大厦A座1201\""), std::string::npos) << transcript();
  ASSERT_NE(online.find("\"朝阳区SOHO现代城B座808\""), std::string::npos) << transcript();
  const ShownAddress office{"国贸大厦", "朝阳区国贸大厦A座1201", "张三"};
  walk({"row 0 1"});
  ASSERT_NO_FATAL_FAILURE(expectHomeNames(office, "after the choice"));
}

// Signed in again on the way to a takeaway checkout, without a choice: the
// checkout takes the account's last-used address, and so does the home.
TEST_F(ChosenAddressRoad, TheLastUsedAddressATakeawayCheckoutTakesIsTheHomesToo) {
  walk(kSignInFromMine);
  walk({"row 0 2", "tab 2", "tap 退出登录", "tab 0"});
  walk({"tap %cate", "row 0 0", "row 0 0", "login", "type #5666 13912345678", "type #5667 246810", "tap 确认",
        "tap %plus 0", "tap 去结算"});
  const ShownAddress home{"SOHO现代城", "朝阳区SOHO现代城B座808", "张三"};
  ASSERT_NE(shown("dump").find("\"" + home.fullAddress + "\""), std::string::npos) << transcript();
  backToTheHome();
  ASSERT_NO_FATAL_FAILURE(expectHomeNames(home, "after the takeaway checkout took the last-used address"));
}

}  // namespace
}  // namespace mirevo::testing
