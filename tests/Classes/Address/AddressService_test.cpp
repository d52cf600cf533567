/*
 * Runs AddressManager's address services end to end against a ProductGatewayServer on loopback,
 * with a signed-in account written in SetUp. Each test sets the gateway's answer for one operation
 * and starts the call through run. run waits until the completion block has fired exactly once and
 * traffic has settled. The test then checks what the completion received and, through only, the
 * single request the gateway recorded: its method, pin field and body. Together the tests fix how
 * each reply shape, code and network failure becomes the success flag, message and result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Address/AddressManager.h"
#include "Classes/Login/AccountManager.h"
#include "Common/WaitDialog.h"
#include "platform/sys/RunLoop.h"
#include "platform/sys/Settings.h"
#include "tests/gateway/ProductGatewayServer.h"
#include "tests/support/RestWaits.h"

namespace mirevo::testing {
namespace {

using ::testing::ElementsAre;

// The address services end to end: the real client against the loopback
// gateway, with a signed-in account whose pin the requests carry.
class AddressService : public ::testing::Test {
 protected:
  // Points the client at this gateway and writes an account with user pin pin-9 and maker pin
  // qz-9. The list request's mrvPin and the export body's pin show which of the two each call
  // takes.
  void SetUp() override {
    gateway.useAsProductGateway();
    AccountManager::shareInstance().writeTable({{"pin", "pin-9"},
                                                {"login", "1"},
                                                {"qzPin", "qz-9"},
                                                {"isQzLogin", "1"},
                                                {"tel", ""},
                                                {"userName", "u"}});
    AccountManager::shareInstance().flush();
  }

  AddressManager& manager() { return AddressManager::sharedAddressManager(); }

  // Runs one operation and waits until its completion has been called.
  template <class Start>
  void run(Start start) {
    completions = 0;
    start();
    ASSERT_TRUE(waitFor([&] { return completions > 0; }));
    // waitForRest lets the remaining traffic finish, so a second, late completion would be counted
    // before the check that there was exactly one.
    ASSERT_TRUE(waitForRest());
    EXPECT_EQ(completions, 1);
  }

  // Expects exactly one recorded call of the operation, with no problems noted by the gateway.
  // With none, it returns an empty GatewayCall, so the caller's later checks fail instead of
  // reading a missing element.
  GatewayCall only(const std::string& operation) {
    const auto calls = gateway.calls(operation);
    EXPECT_EQ(calls.size(), 1u);
    if (calls.empty()) return {};
    EXPECT_THAT(calls[0].problems, ::testing::IsEmpty());
    return calls[0];
  }

  ProductGatewayServer gateway;
  int completions = 0;
  bool success = false;
  std::string msg;
};

// The list keeps the server's order, and the numeric id 2 arrives as the text "2". With nullptr
// parameters the request's body field is the text {}.
TEST_F(AddressService, AddressListComesInTheServersOrder) {
  gateway.answer(
      "addressmrv/getAddressList",
      Json::array({Json{{"id", 2}, {"poi", "国贸"}}, Json{{"id", "1"}, {"poi", "西单"}}}), "0",
      "ok");
  std::optional<AddressManager::AddressList> list;
  run([&] {
    manager().getAddressList(nullptr, nullptr, "POST",
                             [&](bool ok, const std::string& text, const auto& result) {
                               // The comma operator records count, flag, message and list in one
                               // statement; the other completions here do the same.
                               ++completions, success = ok, msg = text, list = result;
                             });
  });
  EXPECT_TRUE(success);
  EXPECT_EQ(msg, "ok");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0]->addressId, "2");
  EXPECT_EQ((*list)[1]->poi, "西单");
  const auto call = only("addressmrv/getAddressList");
  EXPECT_EQ(call.raw.method, "POST");
  EXPECT_EQ(call.field("mrvPin"), "pin-9");  // the user is known by the pin alone
  EXPECT_EQ(call.field("body"), "{}");
}

// One reply for the maker-pin list and the completion it must produce: flag, message, and the list
// size or no list at all.
struct ListCase {
  const char* name;
  Reply reply;
  bool success;
  std::string msg;
  std::optional<size_t> count;  // none: no list
};

// Lets gtest print a case by its name instead of dumping the Reply's bytes.
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

class AddressListReplies : public AddressService, public ::testing::WithParamInterface<ListCase> {};

TEST_P(AddressListReplies, DecideTheCompletion) {
  const auto& c = GetParam();
  gateway.answerRaw("addressmrv/getQZAddressList", c.reply);
  std::optional<AddressManager::AddressList> list;
  run([&] {
    manager().getQZAddressModelByPin(Json{{"pin", "qz-9"}}, nullptr, "POST",
                                     [&](bool ok, const std::string& text, const auto& result) {
                                       ++completions, success = ok, msg = text, list = result;
                                     });
  });
  EXPECT_EQ(success, c.success);
  EXPECT_EQ(msg, c.msg);
  EXPECT_EQ(list.has_value(), c.count.has_value());
  if (list && c.count) {
    EXPECT_EQ(list->size(), *c.count);
  }
}

// Success needs the code as the string "0", and a numeric 0 fails. With "0", a missing or empty
// result gives an empty list and the server's msg, while a result that is not an array fails
// without a list. A refusal passes its msg, and an unparsable or empty reply fails with an empty
// message. Each instance is named by its case.
INSTANTIATE_TEST_SUITE_P(
    Rules, AddressListReplies,
    ::testing::Values(
        ListCase{"EmptyList", ProductGatewayServer::envelope("0", "", Json::array()), true, "", 0u},
        ListCase{"MissingResult", Reply::json(R"({"code":"0","msg":"m"})"), true, "m", 0u},
        ListCase{"ServerRefuses", ProductGatewayServer::envelope("1", "地址不存在", nullptr), false,
                 "地址不存在", std::nullopt},
        ListCase{"NumericCodeIsNoSuccess", Reply::json(R"({"code":0,"result":[]})"), false, "",
                 std::nullopt},
        ListCase{"ResultIsNoList", ProductGatewayServer::envelope("0", "", "oops"), false, "",
                 std::nullopt},
        ListCase{"UnparsableReply", Reply::text("<html/>"), false, "", std::nullopt},
        ListCase{"EmptyReply", Reply::json("{}"), false, "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// With the gateway stopped, the completion still runs once, as a failure with an empty message.
// The list starts as an empty list, so its reset to none is visible.
TEST_F(AddressService, NoNetworkCompletesAsAFailureWithoutMessage) {
  gateway.stop();
  std::optional<AddressManager::AddressList> list{AddressManager::AddressList{}};
  run([&] {
    manager().getAddressList(nullptr, nullptr, "POST",
                             [&](bool ok, const std::string& text, const auto& result) {
                               ++completions, success = ok, msg = text, list = result;
                             });
  });
  EXPECT_FALSE(success);
  EXPECT_EQ(msg, "");
  EXPECT_FALSE(list);
}

// Add sends the model's set fields in a fixed order, renames coord_type to coordType, and hands
// the reply's numeric id 123 to the completion as "123".
TEST_F(AddressService, AddSendsTheModelsFieldsAndGivesTheNewIdAsText) {
  gateway.answer("addressmrv/addAddress", Json{{"id", 123}});
  AddressModel model;
  model.name = "张三";
  model.cityId = "1";
  model.cityName = "北京";
  model.poi = "国贸";
  model.mobile = "13800001111";
  model.coord_type = "2";
  model.longitude = "116.46";
  model.latitude = "39.91";
  model.addressType = "1";
  model.addressDetail = "";
  std::optional<std::string> id;
  run([&] {
    manager().addDeliveryAddressWithAddressModel(
        model, [&](bool ok, const std::string&, const auto& result) {
          ++completions, success = ok, id = result;
        });
  });
  EXPECT_TRUE(success);
  EXPECT_EQ(id, "123");
  const auto call = only("addressmrv/addAddress");
  EXPECT_EQ(call.raw.method, "POST");
  ASSERT_TRUE(call.body);
  std::vector<std::string> keys;
  for (const auto& [key, value] : call.body->items()) keys.push_back(key);
  // Unset fields (countyId, countyName, groupName) are left out; a set empty text is sent.
  EXPECT_THAT(keys, ElementsAre("name", "cityId", "cityName", "poi", "addressDetail", "mobile",
                                "coordType", "longitude", "latitude", "addressType"));
  EXPECT_EQ((*call.body)["coordType"], "2");
}

// The update body starts with the model's id, read from the number 55 as "55", and the server's
// msg reaches the completion.
TEST_F(AddressService, UpdateSendsTheIdFirst) {
  gateway.answer("addressmrv/updateAddress", nullptr, "0", "修改成功");
  auto model =
      AddressModel::initWithJsonDictionary(Json{{"id", 55}, {"name", "李四"}, {"poi", "西单"}});
  run([&] {
    manager().updateDeliveryAddressWithAddressModel(
        *model, [&](bool ok, const std::string& text) { ++completions, success = ok, msg = text; });
  });
  EXPECT_TRUE(success);
  EXPECT_EQ(msg, "修改成功");
  const auto body = *only("addressmrv/updateAddress").body;
  EXPECT_EQ(body.begin().key(), "id");
  EXPECT_EQ(body["id"], "55");
  EXPECT_EQ(body["name"], "李四");
}

// Export adds the group name and the maker pin qz-9 rather than the user pin. It sends the number
// coord_type 2 as "2" and leaves out a cityId the model never had.
TEST_F(AddressService, ExportCarriesTheMakerAccountPin) {
  gateway.answer("addressmrv/exportAddress", nullptr);
  auto model = AddressModel::initWithJsonDictionary(Json{{"id", "8"},
                                                         {"poi", "国贸"},
                                                         {"coord_type", 2},
                                                         {"longitude", "116.4"},
                                                         {"latitude", "39.9"}});
  run([&] {
    manager().exportQZAddressWithAddressModel(
        *model, [&](bool ok, const std::string&) { ++completions, success = ok; });
  });
  EXPECT_TRUE(success);
  const auto body = *only("addressmrv/exportAddress").body;
  EXPECT_EQ(body["id"], "8");
  EXPECT_EQ(body["coordType"], "2");
  EXPECT_EQ(body["groupName"], "Korvo地址");
  EXPECT_EQ(body["pin"], "qz-9");
  EXPECT_FALSE(body.contains("cityId"));
}

// Delete sends the caller's JSON as the body with null members dropped. Last-used time uses the
// method given, GET included, and its code "2" fails while still passing its msg.
TEST_F(AddressService, DeleteAndLastUsedTimePassTheCallersFieldsAndMethod) {
  gateway.answer("addressmrv/delAddress", nullptr, "0", "删除成功");
  gateway.answer("addressmrv/updateLastUsedTime", nullptr, "2", "失败");
  run([&] {
    manager().deleteDeliveryAddressWithAddressModel(
        Json{{"id", "8"}, {"dropped", nullptr}}, nullptr, "POST",
        [&](bool ok, const std::string& text) { ++completions, success = ok, msg = text; });
  });
  EXPECT_TRUE(success);
  EXPECT_EQ(msg, "删除成功");
  EXPECT_EQ(only("addressmrv/delAddress").field("body"), R"({"id":"8"})");

  run([&] {
    manager().updateLastUsedAddressTime(
        Json{{"id", "8"}}, nullptr, "GET",
        [&](bool ok, const std::string& text) { ++completions, success = ok, msg = text; });
  });
  EXPECT_FALSE(success);
  EXPECT_EQ(msg, "失败");
  EXPECT_EQ(only("addressmrv/updateLastUsedTime").raw.method, "GET");
}

// checkArea gives true for a result of true or "1" under code "0". It gives false for a result of
// false, for code 5 even with a true result, and for an HTTP 503.
TEST_F(AddressService, AreaCheckReadsTheTruthOfTheResult) {
  const std::vector<std::pair<Reply, bool>> cases = {
      {ProductGatewayServer::envelope("0", "", true), true},
      {ProductGatewayServer::envelope("0", "", "1"), true},
      {ProductGatewayServer::envelope("0", "", false), false},
      {ProductGatewayServer::envelope("5", "", true), false},
      {Reply::text("down", 503), false}};
  for (const auto& [reply, expected] : cases) {
    gateway.answerRaw("ovrameishi/address/checkarea", reply);
    // Starts at the opposite of the expectation, so a passing check proves the completion wrote
    // the flag.
    bool inRange = !expected;
    run([&] {
      manager().checkArea(Json{{"addressId", "1"}}, nullptr, "POST",
                          [&](bool ok, const std::string&, bool flag) {
                            ++completions, success = ok, inRange = flag;
                          });
    });
    EXPECT_EQ(inRange, expected) << reply.body;
  }
}

// The place name is the first pois entry's title; an empty or missing pois still succeeds, with no
// name. title starts as "unset", so a completion that left it alone would fail.
TEST_F(AddressService, PlaceNameIsTheFirstNearbyTitle) {
  const std::vector<std::pair<Json, std::optional<std::string>>> cases = {
      {Json{{"pois", Json::array({Json{{"title", "国贸大厦"}}, Json{{"title", "b"}}})}},
       "国贸大厦"},
      {Json{{"pois", Json::array()}}, std::nullopt},
      {Json::object(), std::nullopt}};
  for (const auto& [result, expected] : cases) {
    gateway.answer("local/getAddress", result);
    std::optional<std::string> title{"unset"};
    run([&] {
      manager().getPoiAddressByLongitude(
          Json{{"longitude", "116.4"}, {"latitude", "39.9"}, {"coord_type", "5"}}, nullptr, "POST",
          [&](bool ok, const std::string&, const auto& text) {
            ++completions, success = ok, title = text;
          });
    });
    EXPECT_TRUE(success);
    EXPECT_EQ(title, expected) << result.dump();
  }
}

// The completion receives the reply's location object, with lng as the number sent.
TEST_F(AddressService, CoordinatesOfAnAddressText) {
  gateway.answer("local/getLL", Json{{"location", Json{{"lng", 116.4}, {"lat", 39.9}}}});
  std::optional<Json> location;
  run([&] {
    manager().getAddressLLByCity(Json{{"city", ""}, {"address", "国贸"}}, nullptr, "POST",
                                 [&](bool ok, const std::string&, const auto& result) {
                                   ++completions, success = ok, location = result;
                                 });
  });
  EXPECT_TRUE(success);
  ASSERT_TRUE(location);
  EXPECT_EQ((*location)["lng"], 116.4);
}

// A result object becomes a model. A result that is a plain string still completes as a success,
// with a null model.
TEST_F(AddressService, LastUsedAddressBecomesAModelAndASuccessWithoutOneStillEnds) {
  gateway.answer("addressmrv/getLastUsedAddress", Json{{"id", 3}, {"fullAddress", "北京市海淀区"}});
  std::shared_ptr<AddressModel> model;
  run([&] {
    manager().getLastUeserAddress(Json{{"pin", "pin-9"}}, nullptr, "POST",
                                  [&](bool ok, const std::string&, const auto& result) {
                                    ++completions, success = ok, model = result;
                                  });
  });
  EXPECT_TRUE(success);
  ASSERT_TRUE(model);
  EXPECT_EQ(model->fullAddress, "北京市海淀区");

  gateway.answer("addressmrv/getLastUsedAddress", "none");
  run([&] {
    manager().getLastUeserAddress(Json{{"pin", "pin-9"}}, nullptr, "POST",
                                  [&](bool ok, const std::string&, const auto& result) {
                                    ++completions, success = ok, model = result;
                                  });
  });
  EXPECT_TRUE(success);
  EXPECT_FALSE(model);
}

// The suggestion service is reached by its path with no functionId and no mrvPin, and the caller's
// JSON is the body as sent.
TEST_F(AddressService, PlaceSuggestionGoesToItsOwnAddressWithoutThePin) {
  gateway.answerRaw("/address/getAvailableRegion",
                    Reply::json(R"({"code":0,"result":[{"title":"国贸"}]})"));
  std::optional<Json> result;
  run([&] {
    manager().getPoiAddressByKeyword(Json{{"key", "国贸"}, {"region", "北京"}}, nullptr, "POST",
                                     [&](bool ok, const std::string&, const auto& value) {
                                       ++completions, success = ok, result = value;
                                     });
  });
  EXPECT_TRUE(success);  // this service's numeric code 0 counts
  ASSERT_TRUE(result);
  EXPECT_EQ((*result)[0]["title"], "国贸");
  const auto call = only("/address/getAvailableRegion");
  EXPECT_EQ(call.functionId, "");
  EXPECT_EQ(call.field("mrvPin"), std::nullopt);
  EXPECT_EQ(call.field("body"), R"({"key":"国贸","region":"北京"})");
}

// A null result reaches the completion as an empty JSON array, not as none.
TEST_F(AddressService, StoreLookupGivesAnEmptyListForNull) {
  gateway.answer("address/getStroreIdInCoordinatorAndType", nullptr);
  std::optional<Json> result;
  run([&] {
    manager().getStroreIdInCoordinatorAndType(Json{{"openXWIndustryName", {"1", "2"}}}, nullptr,
                                              "GET",
                                              [&](bool ok, const std::string&, const auto& value) {
                                                ++completions, success = ok, result = value;
                                              });
  });
  EXPECT_TRUE(success);
  EXPECT_EQ(result, Json::array());
  EXPECT_EQ(only("address/getStroreIdInCoordinatorAndType").field("body"),
            R"({"openXWIndustryName":["1","2"]})");
}

// The account's store lookup builds its body from the manager's longitude, latitude and
// poiAddress, with industries "1" and "3". coordType is "2" with a place name and "1" once
// poiAddress is empty. A success hands the whole reply to the first block, and code 9 gives the
// second block {status: fail}.
TEST_F(AddressService, AccountStoreLookupUsesTheDeliveryPoint) {
  auto& context = manager();
  context.longitude = "116.4";
  context.latitude = "39.9";
  context.poiAddress = "国贸";
  gateway.answer("address/getStroreIdInCoordinatorAndType", Json::array({"s1"}));
  auto& account = AccountManager::shareInstance();
  std::optional<Json> got;
  account.getStoreIdWithSuccessBlock([&](const Json& reply) { got = reply; },
                                     [&](const Json&) { ADD_FAILURE(); });
  ASSERT_TRUE(waitFor([&] { return got.has_value(); }));
  EXPECT_EQ((*got)["result"][0], "s1");
  const auto body = *only("address/getStroreIdInCoordinatorAndType").body;
  EXPECT_EQ(body,
            Json::parse(R"({"openXWIndustryName":["1","3"],"longitude":"116.4","latitude":"39.9",
                                  "address":"国贸","coordType":"2"})"));

  // Cleared so only() sees just the second lookup.
  gateway.clearCalls();
  gateway.answer("address/getStroreIdInCoordinatorAndType", nullptr, "9");
  context.poiAddress = "";
  std::optional<Json> failed;
  account.getStoreIdWithSuccessBlock([&](const Json&) { ADD_FAILURE(); },
                                     [&](const Json& reply) { failed = reply; });
  ASSERT_TRUE(waitFor([&] { return failed.has_value(); }));
  EXPECT_EQ(*failed, Json({{"status", "fail"}}));
  EXPECT_EQ((*only("address/getStroreIdInCoordinatorAndType").body)["coordType"], "1");

  // No reply at all: neither block runs, the failure dialog says why.
  gateway.stop();
  account.getStoreIdWithSuccessBlock([&](const Json&) { ADD_FAILURE(); },
                                     [&](const Json&) { ADD_FAILURE(); });
  const auto& dialog = WaitDialog::sharedWaitDialog();
  ASSERT_TRUE(waitFor([&] { return dialog.HUDialog() != nullptr; }));
  EXPECT_EQ(dialog.HUDialog()->labelText(), "您的网络故障！");
}

}  // namespace
}  // namespace mirevo::testing
