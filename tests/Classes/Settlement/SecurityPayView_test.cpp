// The payment-password row, and the sample gift card of the gift-card page.
#include "Classes/Settlement/SecurityPayView.h"

#include <gtest/gtest.h>

#include "Classes/Settlement/CouponGiftVC.h"
#include "Classes/Settlement/OrderConfirmRequests.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Keyboard.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo {
namespace {

using SecurityPayRow = ui::testing::UiTest;

// The field uses secure entry; pressing return hides the keyboard and keeps the typed text.
// Setting any model rebuilds the row, which empties the password, and setRedText gives the input
// frame a border of width 1.
TEST_F(SecurityPayRow, HoldsTheTypedPasswordUntilRebuiltAndReturnOnlyClosesTheKeyboard) {
  auto row = SecurityPayView::initWithFrame({0, 100, 320, 90});
  rootView()->addSubview(row);
  driver.settle();
  EXPECT_EQ(row->getPayPasswords(), "");
  ASSERT_TRUE(driver.type(row->passwordField(), "123456"));
  EXPECT_TRUE(row->passwordField()->traits.secureTextEntry);
  EXPECT_EQ(row->getPayPasswords(), "123456");
  ASSERT_TRUE(driver.pressReturn());
  driver.advance(1);
  EXPECT_FALSE(ui::Keyboard::shared().isVisible());
  EXPECT_EQ(row->getPayPasswords(), "123456");
  row->setSpModel(std::make_shared<SecurityPayModel>());
  EXPECT_EQ(row->getPayPasswords(), "") << "a new model rebuilds the row";
  row->setRedText();
  EXPECT_DOUBLE_EQ(row->inputFrame()->layer().borderWidth, 1) << "the marking shows";
}

// buttonAction is false without a model, false with a url but no functionId, true once both are
// set, and false for any view other than the strip's one button.
TEST_F(SecurityPayRow, ButtonActsOnlyForItsTagAndAModelNamingAddressAndOperation) {
  auto row = SecurityPayView::initWithFrame({0, 100, 320, 90});
  const auto strip = row->promotionView();
  ASSERT_EQ(strip->subviews().size(), 1u);
  // The promotion strip holds exactly one subview, used as the sender buttonAction is asked about.
  const auto& button = *strip->subviews()[0];
  EXPECT_FALSE(row->buttonAction(button)) << "no model";
  auto model = std::make_shared<SecurityPayModel>();
  model->url = "https://pay.mirevo.com/pwd";
  row->setSpModel(model);
  EXPECT_FALSE(row->buttonAction(button)) << "no operation";
  model->functionId = "pay/openPwd";
  EXPECT_TRUE(row->buttonAction(button));
  ui::View other;
  EXPECT_FALSE(row->buttonAction(other)) << "another sender";
}

// The sample card's key is empty until GIFT_CARD_TEST_KEY is overridden; the next response then
// takes that setting's value, and the card id is "1".
TEST(CouponGiftVC, TheSampleCardTakesItsKeyFromATestOnlySetting) {
  auto page = std::make_shared<CouponGiftVC>();
  page->didFinishResponseForTest();
  ASSERT_EQ(page->giftItems().size(), 1u);
  EXPECT_EQ(page->giftItems()[0]->key, "") << "no key built in";
  sys::Settings::overrideForTesting("GIFT_CARD_TEST_KEY", "ABC0123456789");
  page->didFinishResponseForTest();
  EXPECT_EQ(page->giftItems()[0]->key, "ABC0123456789");
  EXPECT_EQ(page->giftItems()[0]->id, "1");
}

// No one is signed in within this test, so make returns nullptr instead of a request.
TEST(OrderConfirmRequests, WithoutALoginSessionNothingIsMade) {
  EXPECT_EQ(OrderConfirmRequests::make("order/getCurrentOrder", Json::object(),
                                       OrderConfirmRequests::PinPlace::AdditionalField),
            nullptr);
}

}  // namespace
}  // namespace mirevo
