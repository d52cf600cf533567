// The flower checkout's rows: the input limit in UTF-16 units before and
// after a change, the goods and delivery-time rows, the price block, and
// the category panel's grid.
#include <gtest/gtest.h>

#include "Classes/Flower/FlowerAddressCell.h"
#include "Classes/Flower/FlowerCategoryView.h"
#include "Classes/Flower/FlowerSettleInfoCell.h"
#include "Classes/Flower/FlowerSettleInputCell.h"
#include "Classes/Flower/FlowerSettlePriceView.h"

namespace mirevo {
namespace {

TEST(FlowerInputLimit, ChangesPassWhileTheTextStaysWithinTheLimit) {
  struct Case {
    const char* current;
    ui::Range range;
    const char* replacement;
    size_t limit;
    bool allowed;
  };
  // Counting is in UTF-16 units: the current length, minus the replaced range, plus the
  // replacement must stay within the limit, and a limit of 0 means no limit. "花店小" with "😀" is 3 +
  // 2 = 5 units, over a limit of 4, while "花店" with "😀" is exactly 4.
  const Case cases[] = {
      {"1391234567", {10, 0}, "8", 11, true},
      {"13912345678", {11, 0}, "9", 11, false},
      {"13912345678", {10, 1}, "", 11, true},           // a deletion always passes
      {"13912345678", {0, 1}, "2", 11, true},           // a replacement of the same length
      {"", {0, 0}, "123456789012345", 11, false},       // a paste too long: cut afterwards
      {"花店小", {3, 0}, "明", 4, true},                 // a Chinese character counts one
      {"花店小", {3, 0}, "😀", 4, false},               // an emoji counts two
      {"花店", {2, 0}, "😀", 4, true},
      {"😀😀", {1, 1}, "ab", 4, true},                  // the emoji replaced frees its two
      {"anything at all", {0, 0}, "more", 0, true},    // no limit
  };
  for (const auto& c : cases) {
    // The message names the text and the replacement that failed.
    EXPECT_EQ(FlowerInputLimit::changeAllowed(c.current, c.range, c.replacement, c.limit), c.allowed)
        << c.current << " + " << c.replacement;
  }
}

TEST(FlowerInputLimit, TheCutKeepsWholeCharacters) {
  // The cut keeps the first limit UTF-16 units of the text.
  EXPECT_EQ(FlowerInputLimit::cutAfterChange("123456789012345", 11), "12345678901");
  // "1234567890😀" is 12 units. Cutting at 11 would split the emoji's surrogate pair, so the whole
  // emoji goes and 10 units remain.
  EXPECT_EQ(FlowerInputLimit::cutAfterChange("1234567890😀", 11), "1234567890") << "a surrogate pair is never split";
  // No cut is needed when the text already fits or when there is no limit; both cases return
  // nullopt.
  EXPECT_EQ(FlowerInputLimit::cutAfterChange("12345678901", 11), std::nullopt);
  EXPECT_EQ(FlowerInputLimit::cutAfterChange("long text", 0), std::nullopt);
}

TEST(FlowerSettleInputCell, APasteIsCutAndTheOwnerToldOnlyForItsOwnField) {
  auto cell = FlowerSettleInputCell::make();
  cell->limitNum = 11;
  std::vector<std::string> told;
  cell->onTextChange = [&](const std::string& text) { told.push_back(text); };
  // A paste that is too long is refused at the check.
  EXPECT_EQ(cell->shouldChangeCharactersInRange(*cell->inputTextField, {0, 0}, "123456789012345"), false);
  // A text that got past the check (an input method's commit): cut after it.
  cell->inputTextField->setText("123456789012345");
  // Text set directly bypasses the check, so the change handler cuts it and reports the cut text
  // to onTextChange exactly once.
  cell->textFieldDidChange();
  EXPECT_EQ(cell->inputText(), "12345678901");
  EXPECT_EQ(told, (std::vector<std::string>{"12345678901"}));
  ui::TextField other;
  // The limit applies only to the cell's own field; a change to any other field is allowed.
  EXPECT_EQ(cell->shouldChangeCharactersInRange(other, {0, 0}, "123456789012345"), true) << "another field";
  cell->setTitle("手机");
  // The input field is placed 10 points after the title's right edge, so a new title moves it.
  EXPECT_EQ(cell->inputTextField->frame().minX(), cell->titleLabel->frame().maxX() + 10);
}

TEST(FlowerSettleInfoCell, AGoodsLineShowsCountAndPriceAndTheSlotRowItsArrow) {
  FlowerSettleInfoCell line;
  SettlementWareInfoModel ware;
  ware.skuName = "红玫瑰 11枝";
  ware.marketPrice = 12.5;
  ware.buyNum = 3;
  // A goods line shows the count as "x N" and the price with the full-width yuan sign and two
  // decimals.
  line.setViewWithModel(ware);
  // Frames are read only after layoutIfNeeded, because the price is placed against the count
  // label's right edge.
  line.layoutIfNeeded();
  EXPECT_EQ(line.titleLabel->text(), "红玫瑰 11枝");
  EXPECT_EQ(line.numberLabel->text(), "x 3");
  EXPECT_EQ(line.subTitleLabel->text(), "￥12.50");
  EXPECT_EQ(line.subTitleLabel->frame().minX(), line.numberLabel->frame().maxX());
  EXPECT_TRUE(line.arrowIcon->isHidden());

  FlowerSettleInfoCell slot;
  // A count below 1 hides the count label.
  slot.setNumber("0");
  EXPECT_TRUE(slot.numberLabel->isHidden()) << "no count below 1";
  slot.setTitle("送花时间");
  slot.setSubTitle("明天 14:00-18:00");
  slot.setArrowShow(true);
  EXPECT_FALSE(slot.arrowIcon->isHidden());
  // With the arrow shown, the subtitle ends 15 points before the arrow.
  EXPECT_EQ(slot.subTitleLabel->frame().maxX(), slot.arrowIcon->frame().minX() - 15);
}

TEST(FlowerSettlePriceView, TheFlowerCheckoutAlwaysPaysOnline) {
  FlowerSettlePriceView block;
  block.setType(FlowerSettlePriceView::kFlowerType);
  // A default model shows zero amounts, with the discount written as a negative.
  block.setViewWithModel(SettlementInfoModel());
  EXPECT_EQ(block.orderPriceLabel()->text(), "¥ 0.00");
  EXPECT_EQ(block.discountLabel()->text(), "-¥ 0.00");
  EXPECT_EQ(block.payTypeLabel()->text(), "在线支付");
  SettlementInfoModel model;
  model.goodsPrice = 158;
  model.freightPrice = 5;
  model.discountPrice = 10;
  model.payPrice = 153;
  // The model offers and checks cash on delivery, yet the flower type still shows online payment.
  model.payTypeDic = SettlementChoices<SettlementPayTypeModel>{};
  auto cash = std::make_shared<SettlementPayTypeModel>();
  cash->payID = 1;
  cash->payName = "货到付款";
  model.payTypeDic->list = std::vector{cash};
  model.payTypeDic->checkedCode = 1;
  block.setViewWithModel(model);
  EXPECT_EQ(block.shouldPayLabel()->text(), "¥ 153.00");
  EXPECT_EQ(block.discountLabel()->text(), "-¥ 10.00");
  EXPECT_EQ(block.payTypeLabel()->text(), "在线支付");
}

TEST(FlowerAddressCell, TheReminderShowsItsTextOnly) {
  FlowerAddressCell cell;
  // The reminder starts hidden and holds two subviews, an icon and a label, of which only the
  // label is ever visible.
  EXPECT_TRUE(cell.addAddressRemind->isHidden());
  ASSERT_EQ(cell.addAddressRemind->subviews().size(), 2u);
  EXPECT_TRUE(cell.addAddressRemind->subviews()[0]->isHidden()) << "the icon stays hidden";
  EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(cell.addAddressRemind->subviews()[1])->text(), "请选择地址");
}

TEST(FlowerCategoryView, TheGridHasAsManyRowsAsTheTitlesNeed) {
  struct Case {
    size_t count, column;
    double height;
    size_t lastRow;
  };
  // Each case gives the count, the column count, the expected height and the row of the last
  // button. Rows are the count divided by the columns, rounded up, and the height is 50 + 25 per
  // row. So 9 titles in 4 columns take 3 rows, a height of 125, and the last button sits at y 20 +
  // 45 × 2 = 110.
  const Case cases[] = {{5, 4, 100, 1}, {8, 4, 100, 1}, {0, 4, 50, 0}, {9, 4, 125, 2}, {3, 1, 125, 2}, {5, 0, 50, 0}};
  for (const auto& c : cases) {
    const auto layout = FlowerCategoryView::layoutFor(320, c.count, c.column);
    EXPECT_EQ(layout.height, c.height) << c.count << "/" << c.column;
    // Zero columns give no buttons and the empty height of 50, whatever the count.
    EXPECT_EQ(layout.buttons.size(), c.column == 0 ? 0 : c.count) << "no buttons without columns";
    if (!layout.buttons.empty()) {
      EXPECT_EQ(layout.buttons.back().origin.y, 20 + 45.0 * c.lastRow);
    }
  }
  const auto five = FlowerCategoryView::layoutFor(320, 5, 4);
  // Buttons are 55 × 25 with a 20-point margin. The four in a row are spaced (320 − 40 − 4 × 55) /
  // 3 = 20 apart, so each starts 75 after the previous one.
  EXPECT_EQ(five.buttons[0], ui::Rect(20, 20, 55, 25));
  EXPECT_EQ(five.buttons[3], ui::Rect(245, 20, 55, 25));
  EXPECT_EQ(five.buttons[4], ui::Rect(20, 65, 55, 25)) << "the fifth starts the second row on the left";
}

TEST(FlowerCategoryView, NewTitlesRebuildEveryButtonAndATapHandsOverIndexAndTitles) {
  auto panel = std::make_shared<FlowerCategoryView>(ui::Rect{0, 0, 320, 100});
  panel->setTitleItems({"全部", "玫瑰", "百合", "康乃馨", "向日葵"});
  ASSERT_EQ(panel->subviews().size(), 5u);
  EXPECT_EQ(panel->frame().height(), 100);
  auto old = std::dynamic_pointer_cast<ui::Button>(panel->subviews()[1]);
  // Tapping before any action block is set must do nothing.
  old->sendActionsForControlEvents(ui::kControlEventTouchUpInside);  // no action block: nothing happens
  std::vector<std::pair<int, size_t>> taps;
  panel->itemActionBlock = [&](int index, const std::vector<std::string>& titles) {
    taps.emplace_back(index, titles.size());
  };
  // New titles rebuild every button, and the panel's height follows the new row count: two titles
  // take one row, giving 75.
  panel->setTitleItems({"全部", "玫瑰"});
  ASSERT_EQ(panel->subviews().size(), 2u);
  EXPECT_EQ(old->superview(), nullptr) << "the old buttons are gone";
  EXPECT_EQ(panel->frame().height(), 75);
  auto rose = std::dynamic_pointer_cast<ui::Button>(panel->subviews()[1]);
  EXPECT_EQ(rose->currentTitle(), "玫瑰");
  rose->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  // The tap hands over the tapped index together with the full current title list.
  EXPECT_EQ(taps, (std::vector<std::pair<int, size_t>>{{1, 2}}));
}

}  // namespace
}  // namespace mirevo
