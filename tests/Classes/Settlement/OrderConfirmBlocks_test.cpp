// The consignee, delivery and payment-type blocks of the order
// confirmation: heights, tags, the one-hour box and the radio rules.
#include <gtest/gtest.h>

#include "Classes/Settlement/PaymentTypeView.h"
#include "Classes/Settlement/PersonalInfoView.h"
#include "Classes/Settlement/ShipmentTypeView.h"
#include "platform/ui/ImageBundle.h"
#include "platform/ui/TextMetrics.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo {
namespace {

// Wraps a result object in a reply with code "0" for SettlementModel::initWithDic.
std::shared_ptr<SettlementModel> order(const char* result) {
  return SettlementModel::initWithDic(Json{{"code", "0"}, {"result", Json::parse(result)}});
}

class OrderConfirmBlocks : public ui::testing::UiTest {
 protected:
  // Registers the radio and check box pictures at 32 by 32 before any block is built.
  void SetUp() override {
    UiTest::SetUp();
    for (const char* picture : {"com_kit_radiobox_default", "com_kit_radiobox_radioed", "com_kit_checkbox_uncheck",
                                "com_kit_checkbox_partcheck"}) {
      ui::ImageBundle::shared().registerImage(picture, {32, 32});
    }
  }
  // Adds the block to the root view and settles the driver, so layout has run before the test
  // measures it.
  template <class Block>
  std::shared_ptr<Block> placed(std::shared_ptr<Block> block) {
    rootView()->addSubview(block);
    driver.settle();
    return block;
  }
};

// The cases pin where an address text's line count for a 230-wide label rounds up or down around
// each half-way point.
TEST(PersonalInfoView, AddressLinesRoundHalvesAwayFromZero) {
  struct Case {
    double textWidth;
    double labelWidth;
    int lines;
  };
  const Case cases[] = {
      {0, 230, 1},    // 0.5 rounds up
      {95, 230, 1},   // 0.5 + 0.5 = 1
      {190, 230, 2},  // 1 + 0.5 = 1.5 rounds up
      {189, 230, 1},  // just under 1.5 rounds down
      {94, 230, 1},
      {380, 230, 3},  // 2 + 0.5 rounds up
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PersonalInfoView::addressLines(c.textWidth, c.labelWidth), c.lines) << c.textWidth;
  }
}

TEST_F(OrderConfirmBlocks, ConsigneeShowsTheAddressAndGrowsOnlyForTextWithContent) {
  auto block = placed(PersonalInfoView::initWithFrame({0, 0, 320, 96}));
  auto address = std::make_shared<SettlAddressModel>();
  address->name = "张三";
  address->mobile = "13912345678";
  address->fullAddress = "北京朝阳区建国门外大街1号国贸大厦";
  block->setData(address);
  EXPECT_EQ(block->nameLabel()->text(), "张三");
  EXPECT_EQ(block->mobileLabel()->text(), "13912345678");
  EXPECT_EQ(block->addressLabel()->text(), address->fullAddress);
  EXPECT_DOUBLE_EQ(block->height(), 96) << "setData leaves the height";

  // Blanks alone leave the 96-high frame as it was.
  block->setAddressLabelTexts("   ");
  EXPECT_DOUBLE_EQ(block->height(), 96) << "blank text keeps the height";
  // Sixty 'W's run past one line. The expected heights are rebuilt from the label's own font and
  // addressLines at width 230.
  const std::string text(60, 'W');
  const auto font = block->addressLabel()->font();
  const int lines = PersonalInfoView::addressLines(ui::TextMetrics::width(text, font), 230);
  block->setAddressLabelTexts(text);
  // The label's height is the line count times one line's height, plus 10. The block's height is
  // that plus 60.
  const double labelHeight = lines * ui::TextMetrics::size(text, font).height + 10;
  EXPECT_DOUBLE_EQ(block->addressLabel()->height(), labelHeight);
  EXPECT_DOUBLE_EQ(block->height(), labelHeight + 60);
}

TEST_F(OrderConfirmBlocks, DeliveryBlockHeightAndAmountsFollowTheOrder) {
  struct Case {
    const char* result;
    double height;
    bool boxShown;
    bool checked;
    const char* goods;
  };
  // With the one-hour box hidden, the block is 140 high and its bottom view starts at 46. With the
  // box shown, these are 220 and 120. The box is checked only when displayOneHour is true too: the
  // first case's selectOneHour true stays unchecked.
  const Case cases[] = {
      {R"({"displayOneHour":false,"selectOneHour":true,"orderPrice":{"orderPrimitivePrice":30}})", 140, false, false,
       "￥30.00"},
      {R"({"displayOneHour":true,"selectOneHour":false,
           "orderPrice":{"orderPrimitivePrice":100,"orderPromotionDiscount":20.5,"orderCashBack":2,"orderTotalFee":5}})",
       220, true, false, "￥79.50"},
      {R"({"displayOneHour":true,"selectOneHour":true})", 220, true, true, "￥0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    auto block = placed(ShipmentTypeView::initWithFrame({0, 0, 320, 140}));
    block->setData(order(c.result), "4");
    EXPECT_DOUBLE_EQ(block->height(), c.height);
    EXPECT_EQ(!block->oneHourView()->isHidden(), c.boxShown);
    EXPECT_EQ(block->oneHourBox()->checked(), c.checked);
    EXPECT_DOUBLE_EQ(block->bottomView()->top(), c.boxShown ? 120 : 46);
    EXPECT_EQ(block->primitivePriceLabel()->text(), c.goods);
    EXPECT_NE(driver.findByText(ShipmentTypeView::kLinkTitle), nullptr) << "the link always shows";
    // Removed so the next case's findByText sees only its own block.
    block->removeFromSuperview();
  }
  auto block = placed(ShipmentTypeView::initWithFrame({0, 0, 320, 140}));
  // Cash back 2.5 prints with two decimals, and a missing freight amount shows kNoPriceText.
  block->setData(order(R"({"orderPrice":{"orderCashBack":2.5}})"), "4");
  EXPECT_EQ(block->cashBackLabel()->text(), "￥2.50");
  EXPECT_EQ(block->freightLabel()->text(), QZPriceLabel::kNoPriceText) << "no freight amount";
}

TEST_F(OrderConfirmBlocks, OneHourTapReportsTheNewStateToAnAnsweringDelegate) {
  auto block = placed(ShipmentTypeView::initWithFrame({0, 0, 320, 140}));
  block->setData(order(R"({"displayOneHour":true,"selectOneHour":false})"), "4");
  driver.settle();
  auto listener = std::make_shared<ShipmentTypeViewDelegate>();
  std::vector<bool> heard;
  // Records each report in order: the first tap checks the box, and the second clears it.
  listener->oneHourChanged = [&](bool checked) { heard.push_back(checked); };
  block->shipDelegate = listener;
  ASSERT_TRUE(driver.tap(block->oneHourBox())) << driver.lastError();
  ASSERT_TRUE(driver.tap(block->oneHourBox())) << driver.lastError();
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// One payment-block case: the list sent, whether enabledCod is set, the expected radio tags in
// order, and the block height.
struct RadioCase {
  const char* list;
  bool enabledCod;
  std::vector<int> tags;
  double height;
};

TEST_F(OrderConfirmBlocks, PaymentRadiosKeepTheirListIndexInTheirTags) {
  // Each radio's tag is 11102 plus its index in paymentList. With enabledCod false, the id 1 entry
  // gets no radio, so in the third case only index 1 remains, tagged 11103. The height is 46 plus
  // 35 per radio: 81 for one radio, 116 for two.
  const RadioCase cases[] = {
      {R"([{"id":4,"name":"在线支付"},{"id":1,"name":"货到付款"}])", false, {11102}, 81},
      {R"([{"id":4,"name":"在线支付"},{"id":1,"name":"货到付款"}])", true, {11102, 11103}, 116},
      {R"([{"id":1,"name":"货到付款"},{"id":4,"name":"在线支付"}])", false, {11103}, 81},
      {"[]", true, {}, 46},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    auto block = placed(PaymentTypeView::initWithFrame({0, 0, 320, 120}));
    EXPECT_DOUBLE_EQ(block->height(), 46);
    // Splices paymentList and enabledCod into the result text, with "4" as the current type.
    block->setData(order((std::string(R"({"paymentList":)") + c.list + R"(,"enabledCod":)" +
                          (c.enabledCod ? "true" : "false") + "}")
                             .c_str()),
                   "4");
    std::vector<int> tags;
    for (const auto& radio : block->radios()) tags.push_back(radio->tag);
    EXPECT_EQ(tags, c.tags);
    EXPECT_DOUBLE_EQ(block->height(), c.height);
    block->removeFromSuperview();
  }
}

TEST_F(OrderConfirmBlocks, PaymentRadiosAreExclusiveAndTheFirstTapAlwaysReports) {
  auto block = placed(PaymentTypeView::initWithFrame({0, 0, 320, 120}));
  const auto model = order(R"({"paymentList":[{"id":4,"name":"在线支付"},{"id":1,"name":"货到付款"}],"enabledCod":true})");
  // With "4" as the current type, the radio for id 4 starts checked.
  block->setData(model, "4");
  driver.settle();
  auto listener = std::make_shared<PaymentTypeViewDelegate>();
  std::vector<std::string> heard;
  listener->paymentTypeChanged = [&](const std::string& id) { heard.push_back(id); };
  block->changeDelegate = listener;
  const auto radios = block->radios();
  ASSERT_EQ(radios.size(), 2u);
  EXPECT_TRUE(radios[0]->checked());
  EXPECT_FALSE(radios[1]->checked());

  // The first tap on the checked radio reports "4", the repeat reports nothing, and the tap on the
  // other radio reports "1".
  ASSERT_TRUE(driver.tap(radios[0]));
  EXPECT_TRUE(radios[0]->checked()) << "a tap on the checked radio leaves it checked";
  ASSERT_TRUE(driver.tap(radios[0]));
  ASSERT_TRUE(driver.tap(radios[1]));
  EXPECT_FALSE(radios[0]->checked());
  EXPECT_TRUE(radios[1]->checked());
  EXPECT_EQ(heard, (std::vector<std::string>{"4", "1"})) << "the first tap reports even the checked type; a repeat does not";

  // setPaymentType checks the radio with the matching id and clears the rest. An id matching no
  // radio clears all of them.
  block->setPaymentType("4");
  EXPECT_TRUE(radios[0]->checked());
  EXPECT_FALSE(radios[1]->checked());
  block->setPaymentType("9");
  EXPECT_FALSE(radios[0]->checked());
  EXPECT_FALSE(radios[1]->checked()) << "an unknown type checks none";

  // Reloading with "1" builds new radios, so they are read again here. It also resets the
  // reporting, so a tap on the radio already checked reports "1".
  block->setData(model, "1");
  const auto reloaded = block->radios();
  ASSERT_TRUE(driver.tap(reloaded[1]));
  EXPECT_EQ(heard.back(), "1") << "after a reload the first tap reports again";
}

}  // namespace
}  // namespace mirevo
