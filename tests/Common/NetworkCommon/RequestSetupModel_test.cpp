/*
 * Tests RequestSetupModel, the per-request description. It covers the defaults, the gateway
 * address built from settings, the blocks that add client parameters, a usid and a signature, the
 * key from getSingleKey, and the inline spinner that showActivity puts into a label or button.
 * Settings, user defaults and the affiliate manager are process-wide, so each test sets what it
 * reads before building a model, and the address test clears its overrides at the end. The spinner
 * tests attach a spinner to a host view and store it on the model's activity. showActivity then
 * hides the host's own content and later restores it.
 */
#include "Common/NetworkCommon/RequestSetupModel.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <set>
#include <string>

#include "Common/CommonUtilityTable.h"
#include "Common/CustomActivityIndicatorView.h"
#include "Common/NetworkCommon/CPACPSManager.h"
#include "Common/NetworkCommon/GPSManager.h"
#include "platform/sys/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/gateway/MainGatewayServer.h"

namespace mirevo {
namespace {

// A model from model() must start with POST, an empty params object, retry index -1 and all three
// blocks set. A QZRequestSetup model lacks the usid block.
TEST(RequestSetupModel, NewDescriptionHasTheDefaults) {
  const auto setup = RequestSetupModel::model();
  EXPECT_EQ(setup->reqeustMethod, "POST");
  EXPECT_EQ(setup->params, Json::object()) << "empty, not missing";
  EXPECT_EQ(setup->timeOut, 0);
  EXPECT_EQ(setup->parseType, 0);
  EXPECT_EQ(setup->retryIndex, -1);
  EXPECT_EQ(setup->functionType, 1);
  EXPECT_TRUE(setup->retryInterval.is_null());
  EXPECT_TRUE(setup->useSessionPersistence);
  EXPECT_TRUE(setup->specialParams);
  EXPECT_FALSE(setup->showDailog());
  EXPECT_FALSE(setup->canCancel());
  EXPECT_EQ(setup->serverURL, "https://gw.mirevo.com/client.action?functionId=")
      << "HTTPS by default";
  EXPECT_TRUE(setup->specialParamsBlock && setup->signBlock && setup->marketUsidBlock);
  EXPECT_FALSE(QZRequestSetup::model()->marketUsidBlock) << "only the model callers make adds usid";

  // identifier must be 36 characters, with dashes at 8, 13, 18 and 23 and only digits or
  // upper-case letters elsewhere. Fifty draws with no repeat show that each model gets its own.
  std::set<std::string> identifiers;
  for (int i = 0; i < 50; ++i) {
    const std::string id = RequestSetupModel::model()->identifier;
    ASSERT_EQ(id.size(), 36u);
    for (size_t at : {8u, 13u, 18u, 23u}) EXPECT_EQ(id[at], '-');
    for (char c : id)
      EXPECT_TRUE(c == '-' || std::isdigit(static_cast<unsigned char>(c)) || std::isupper(c)) << id;
    identifiers.insert(id);
  }
  EXPECT_EQ(identifiers.size(), 50u);
}

// A URL setting wins over the host. A host alone replaces only the host part, keeping https and
// the path. With neither, the default address is used.
TEST(RequestSetupModel, GatewayAddressIsBuiltOnTheHostSettingUnlessItIsSetItself) {
  struct Case {
    std::optional<std::string> host, url;
    std::string expected;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, "https://gw.mirevo.com/client.action?functionId="},
      {"gw.example.test:8443", std::nullopt, "https://gw.example.test:8443/client.action?functionId="},
      {std::nullopt, "http://127.0.0.1:9/client.action?functionId=", "http://127.0.0.1:9/client.action?functionId="},
      {"gw.example.test", "http://127.0.0.1:9/client.action?functionId=",
       "http://127.0.0.1:9/client.action?functionId="},
  };
  for (const auto& c : cases) {
    // Both keys are set every round, nullopt included, so a value from the previous case cannot
    // carry into the next.
    sys::Settings::overrideForTesting("MAIN_GATEWAY_HOST", c.host);
    sys::Settings::overrideForTesting("MAIN_GATEWAY_URL", c.url);
    EXPECT_EQ(QZRequestSetup().serverURL, c.expected) << c.host.value_or("-") << " " << c.url.value_or("-");
  }
  // Clearing the overrides keeps later tests on the real settings.
  sys::Settings::clearOverridesForTesting();
}

TEST(RequestSetupModel, ClientParamsCarryTheAreaOnlyWhenThereIsOneAndTheKitVersionWhenAsked) {
  auto setup = RequestSetupModel::model();
  Json params = setup->specialParamsBlock(*setup);
  for (const char* name : testing::MainGatewayServer::kClientParams)
    EXPECT_TRUE(params.contains(name)) << name;
  // Without an area the block yields exactly the ten client params the test gateway lists, with no
  // area key at all.
  EXPECT_EQ(params.size(), 10u) << "no area field at all without an area";
  EXPECT_EQ(params["clientVersion"], commonUtilityTable.clientVersionText());

  // The area is read from user defaults, and an empty province id counts as no area.
  sys::UserDefaults::standardUserDefaults().setString(kDefaultProvinceIdKey, "");
  EXPECT_FALSE(setup->specialParamsBlock(*setup).contains("area")) << "an empty area is no area";

  // Province 1 and city 72 build the area as province_city_0_0, giving "1_72_0_0".
  // isUseQZAppClientVersion replaces the table's client version with a fixed one.
  sys::UserDefaults::standardUserDefaults().setString(kDefaultProvinceIdKey, "1");
  sys::UserDefaults::standardUserDefaults().setString(kDefaultCityIdKey, "72");
  setup->isUseQZAppClientVersion = true;
  params = setup->specialParamsBlock(*setup);
  EXPECT_EQ(params["area"], "1_72_0_0");
  EXPECT_EQ(params["clientVersion"], "3.6.1");
}

// The usid is added only when all three hold: handleOpenURL set on the model, a non-empty open-URL
// context and a usid. Dropping any one yields null rather than an empty object.
TEST(RequestSetupModel, UsidOnlyWithHandleOpenURLAContextAndAUsid) {
  struct Case {
    bool handleOpenURL;
    Json context;
    std::optional<std::string> usid;
    bool adds;
  };
  const Json context{{"unionId", "u1"}};
  const Case cases[] = {
      {true, context, "usid-9", true},
      {false, context, "usid-9", false},
      {true, Json::object(), "usid-9", false},
      {true, context, std::nullopt, false},
  };
  // The affiliate manager is shared, so each case sets both the context and the usid before
  // building its model.
  auto& affiliate = CPACPSManager::sharedCPACPSManager();
  for (const auto& c : cases) {
    affiliate.setHandleOpenURLContext(c.context);
    affiliate.setUsid(c.usid);
    auto setup = RequestSetupModel::model();
    setup->handleOpenURL = c.handleOpenURL;
    const Json added = setup->marketUsidBlock(*setup);
    if (c.adds) {
      EXPECT_EQ(added, (Json{{"usid", "usid-9"}}));
    } else {
      EXPECT_TRUE(added.is_null()) << added.dump();
    }
  }
}

// sign must equal the gateway's own signature over st, functionId, body and the device id. A
// missing body, a non-string functionId or a non-object input each gives nothing.
TEST(RequestSetupModel, SigningCoversFunctionIdBodyAndTheDeviceId) {
  const auto setup = RequestSetupModel::model();
  const auto sign =
      setup->signBlock(Json{{"functionId", "newUserInfo"}, {"body", R"({"pin":"p1"})"}});
  ASSERT_TRUE(sign);
  EXPECT_EQ((*sign)["sv"], "1");
  // Recomputed independently, as the gateway does.
  EXPECT_EQ((*sign)["sign"], testing::MainGatewayServer::signatureOf(
                                 (*sign)["st"].get<std::string>(), "newUserInfo", R"({"pin":"p1"})",
                                 commonUtilityTable.sharedDeviceId()));
  EXPECT_FALSE(setup->signBlock(Json{{"functionId", "newUserInfo"}})) << "no body, no signature";
  EXPECT_FALSE(setup->signBlock(Json{{"functionId", 3}, {"body", "{}"}}));
  EXPECT_FALSE(setup->signBlock(Json::array()));
}

// getSingleKey digests functionId followed by the compact serialization of params. A string param
// is appended raw, a number adds nothing, and an empty functionId with null params gives no key.
// The first case shows '/' serialized as \/.
TEST(RequestSetupModel, SingleKeyIsTheMd5OfFunctionIdAndParamsText) {
  struct Case {
    const char* functionId;
    Json params;
    std::optional<std::string> text;  // what is digested
  };
  const Case cases[] = {
      {"skuDetail", Json{{"skuId", "1/2"}}, R"(skuDetail{"skuId":"1\/2"})"},
      {"skuDetail", Json::object(), "skuDetail{}"},
      {"list", Json::array({1, 2}), "list[1,2]"},
      {"text", "plain", "textplain"},
      {"number", 5, "number"},
      {"", nullptr, std::nullopt},
  };
  for (const auto& c : cases) {
    auto setup = RequestSetupModel::model();
    setup->functionId = c.functionId;
    setup->params = c.params;
    // A case with no text expects nullopt, so both sides of the comparison are optionals.
    const auto expected = c.text ? commonUtilityTable.md5LowerHex(Json(*c.text)) : std::nullopt;
    EXPECT_EQ(setup->getSingleKey(), expected) << c.functionId;
  }
}

// ---------------------------------------------------------------- the inline spinner

class InlineSpinner : public ::testing::Test {
 protected:
  // Adds a gray spinner as a subview of the host and stores it on the model's activity. This is
  // the only link the model has to the host here.
  std::shared_ptr<CustomActivityIndicatorView> spinnerIn(
      const std::shared_ptr<ui::View>& enclosing) {
    auto spinner = CustomActivityIndicatorView::initWithActivityIndicatorStyle(
        ui::ActivityIndicatorViewStyle::Gray);
    enclosing->addSubview(spinner);
    setup->activity = spinner;
    return spinner;
  }
  // gtest builds the fixture anew, so every test starts from a fresh model.
  std::shared_ptr<RequestSetupModel> setup = RequestSetupModel::model();
};

// Showing the spinner blanks the label's text and starts it. Hiding puts the same text back and
// leaves the spinner stopped and hidden.
TEST_F(InlineSpinner, LabelGivesItsTextBackWhenTheSpinnerHides) {
  auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, 100, 20});
  label->setText("登录");
  const auto spinner = spinnerIn(label);
  setup->showActivity(true);
  EXPECT_EQ(label->text(), "");
  EXPECT_TRUE(spinner->isAnimating());
  setup->showActivity(false);
  EXPECT_EQ(label->text(), "登录");
  EXPECT_FALSE(spinner->isAnimating());
  EXPECT_TRUE(spinner->isHidden());
}

// While the spinner runs, the button loses its normal-state image and its title label is hidden.
// Both come back afterwards, with the same image object.
TEST_F(InlineSpinner, ButtonGivesItsImageBackAndShowsItsTitleAgain) {
  auto button = std::make_shared<ui::Button>(ui::Rect{0, 0, 100, 40});
  button->setTitle("提交", ui::kControlStateNormal);
  button->setImage(ui::Image::withColor(ui::Color::redColor(), {10, 10}), ui::kControlStateNormal);
  const auto image = button->imageForState(ui::kControlStateNormal);
  spinnerIn(button);
  setup->showActivity(true);
  EXPECT_FALSE(button->imageForState(ui::kControlStateNormal));
  EXPECT_TRUE(button->titleLabel()->isHidden());
  setup->showActivity(false);
  EXPECT_EQ(button->imageForState(ui::kControlStateNormal), image);
  EXPECT_FALSE(button->titleLabel()->isHidden());
}

// A host that is neither label nor button keeps its content and only the spinner turns. A model
// with no activity leaves other views as they were, and its tempObject stays monostate.
TEST_F(InlineSpinner, OtherViewsOnlyTurnTheSpinnerAndNoSpinnerChangesNothing) {
  auto plain = std::make_shared<ui::ImageView>(ui::Image::withColor(ui::Color::blueColor()));
  const auto spinner = spinnerIn(plain);
  setup->showActivity(true);
  EXPECT_TRUE(spinner->isAnimating());
  setup->showActivity(false);
  EXPECT_FALSE(spinner->isAnimating());

  auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, 100, 20});
  label->setText("kept");
  auto without = RequestSetupModel::model();
  without->showActivity(true);
  EXPECT_EQ(label->text(), "kept");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(without->tempObject));
}

}  // namespace
}  // namespace mirevo
