// The checkout blocks: the address block's states and heights, the goods
// rows, the price texts, the coupon row's states and the remark inputs.
#include <gtest/gtest.h>

#include "Classes/Settlement/RemarkAnimationView.h"
#include "Classes/Settlement/SettlementAddressView.h"
#include "Classes/Settlement/SettlementCouponView.h"
#include "Classes/Settlement/SettlementPriceView.h"
#include "Classes/Settlement/SettlementRemarkView.h"
#include "Classes/Settlement/SettlementWareCell.h"
#include "Classes/Settlement/SettlementWareTableView.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

namespace mirevo {
namespace {

// Builds an address model with a fixed mobile number. An id of 0 is used below as the case the
// view lays out like a missing address: it expects the same 88-point height as a null model even
// though a name is set.
std::shared_ptr<SettlementAddressModel> address(int64_t id, const std::string& name, const std::string& full) {
  auto model = std::make_shared<SettlementAddressModel>();
  model->addressID = id;
  model->name = name;
  model->mobile = "13912345678";
  model->fullAddress = full;
  return model;
}

TEST(SettlementAddressView, HeightsFollowTheStateAndTheAddressLines) {
  const double w = ui::Screen::main().bounds().width();
  // Height of one 14-point glyph. The one-line case expects 70 plus this value, so the address
  // text's height is added to a 70-point base.
  const double line = ui::TextMetrics::size("国", ui::Font::systemFont(14)).height;
  const std::string longAddress(300, 'x');
  struct Case {
    const char* name;
    std::shared_ptr<SettlementAddressModel> model;
    int height;
  };
  // Expected heights. Null or id 0 gives 88 with no address label. An empty address adds nothing
  // to the 70 base. A 300-character address gives 130, so the address text adds at most 60 however
  // many lines it wraps to.
  const Case cases[] = {
      {"no address", nullptr, 88},
      {"id 0 with a name", address(0, "张三", "国贸"), 88},
      {"one line", address(1001, "张三", "国贸大厦A座"), static_cast<int>(70 + line)},
      {"empty address", address(1001, "张三", ""), 70},
      {"many lines stay at 60", address(1001, "张三", longAddress), 130},
  };
  for (const auto& c : cases) {
    auto view = std::make_shared<SettlementAddressView>();
    // A view that has never been filled reports 0, so the height comes only from setViewWithModel.
    EXPECT_EQ(view->getViewHeight(), 0) << "before the first fill";
    view->setViewWithModel(c.model);
    EXPECT_EQ(view->getViewHeight(), c.height) << c.name;
    // The address label exists in every state except the 88-point one. The test ties its presence
    // to the height rather than to the model.
    EXPECT_EQ(view->addressLabel() == nullptr, c.height == 88) << c.name;
  }
  auto view = std::make_shared<SettlementAddressView>();
  // Forty wide characters overflow, and the name label is cut at 120. The phone label then starts
  // at 150, and with an empty name it starts at 30. So the phone's x is 30 plus the name's width:
  // 30 + 120 = 150.
  view->setViewWithModel(address(1001, std::string(40, 'W'), "国贸"));
  EXPECT_DOUBLE_EQ(view->nameLabel()->frame().width(), 120) << "a wide name is cut at 120";
  EXPECT_DOUBLE_EQ(view->phoneLabel()->frame().origin.x, 150);
  // Refilling the same view with an empty name moves the phone label back to 30, so the layout is
  // worked out again on each fill.
  view->setViewWithModel(address(1001, "", "国贸"));
  EXPECT_DOUBLE_EQ(view->phoneLabel()->frame().origin.x, 30);
  // The address label never reaches past the screen width less 40.
  EXPECT_LE(view->addressLabel()->frame().width(), w - 40);
}

TEST(SettlementAddressView, ManyFillsStillPostOnceATap) {
  auto view = std::make_shared<SettlementAddressView>();
  // Five fills must still leave exactly one recognizer, so a fill does not stack a new tap gesture
  // each time. The one tap below then posts "changeAddress" once.
  for (int i = 0; i < 5; ++i) view->setViewWithModel(address(1001, "张三", "国贸"));
  EXPECT_EQ(view->gestureRecognizers().size(), 1u);
  int posted = 0;
  auto& center = sys::NotificationCenter::defaultCenter();
  // ScopedObserver removes the block when it leaves scope, so later tests on the shared default
  // centre do not count into this one's variable.
  sys::ScopedObserver observer(center, center.addObserver("changeAddress", [&](const auto&) { ++posted; }));
  view->gestureRecognizers().front()->sendActions();
  EXPECT_EQ(posted, 1);
}

TEST(SettlementWareTableView, RowsShowNameQuantityPriceAndTheRemarkIcon) {
  auto table = std::make_shared<SettlementWareTableView>();
  EXPECT_EQ(table->getTableHeight(), 30) << "the header alone";
  SettlementWareList lines;
  for (int i = 0; i < 3; ++i) {
    auto line = std::make_shared<SettlementWareInfoModel>();
    line->skuId = 100 + i;
    // The first name carries a bracketed prefix that the cell is expected to drop: its label shows
    // "苹果".
    line->skuName = i == 0 ? "[Korvo快点]苹果" : "香蕉";
    line->buyNum = 3;
    line->marketPrice = 12.5;
    line->isRemark = i == 2;
    lines.push_back(line);
  }
  table->setViewWithWareList(lines);
  // 30 for the header plus three rows of 44 gives 30 + 132 = 162.
  EXPECT_EQ(table->getTableHeight(), 162);
  auto first = std::dynamic_pointer_cast<SettlementWareCell>(table->table()->cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->wareInfoLabel->text(), "苹果");
  EXPECT_EQ(first->wareNumLabel->text(), "x3");
  // The cell writes 12.5 with two decimals and no space after ¥, unlike the price view's "¥
  // 12.50".
  EXPECT_EQ(first->warePriceLabel->text(), "¥12.50");
  auto third = std::dynamic_pointer_cast<SettlementWareCell>(table->table()->cellForRowAtIndexPath({0, 2}));
  ASSERT_TRUE(third);
  EXPECT_EQ(third->remarkButton->imageForState(ui::kControlStateNormal)->name(), ui::Image::named(SettlementWareCell::kRemarkedImage).name());
  std::string posted;
  auto& center = sys::NotificationCenter::defaultCenter();
  sys::ScopedObserver observer(center, center.addObserver("remarkButtonClicked", [&](const sys::Notification& n) {
    // The notification's object holds the row index as a string. any_cast to a pointer yields null
    // for any other type, which leaves posted empty.
    if (const auto* index = std::any_cast<std::string>(&n.object)) posted = *index;
  }));
  third->remarkButton->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  // The tapped row is the third, and it posts the zero-based index "2".
  EXPECT_EQ(posted, "2");
  lines[2]->isRemark = false;
  table->updateWareList(lines);
  // The cell is fetched again after updateWareList, so the check reads the row as the new list
  // drew it.
  third = std::dynamic_pointer_cast<SettlementWareCell>(table->table()->cellForRowAtIndexPath({0, 2}));
  EXPECT_EQ(third->remarkButton->imageForState(ui::kControlStateNormal)->name(), ui::Image::named(SettlementWareCell::kUnremarkedImage).name());
}

TEST(SettlementPriceView, AmountTextsAndThePaymentTypeName) {
  struct Case {
    double amount;
    const char* text;
    const char* discount;
  };
  // amountText puts a space after ¥ and keeps two decimals; discountText adds a leading "-". The
  // test expects 0.005 to come out as 0.01.
  const Case cases[] = {{0, "¥ 0.00", "-¥ 0.00"}, {5, "¥ 5.00", "-¥ 5.00"}, {12.5, "¥ 12.50", "-¥ 12.50"},
                        {0.005, "¥ 0.01", "-¥ 0.01"}, {80.7, "¥ 80.70", "-¥ 80.70"}};
  for (const auto& c : cases) {
    EXPECT_EQ(SettlementPriceView::amountText(c.amount), c.text);
    EXPECT_EQ(SettlementPriceView::discountText(c.amount), c.discount);
  }
  SettlementInfoModel model;
  // Two entries share code 4. With checkedCode 4 the label takes the first of them, "在线支付", not
  // "第二个".
  model.setDataWithDic(Json::parse(R"({"paymentVO":{"paymentTypeList":[{"code":4,"name":"在线支付"},
      {"code":4,"name":"第二个"},{"code":1,"name":"货到付款"}],"checkedCode":4},"feeVO":{"goodsPrice":12.5}})"));
  auto view = std::make_shared<SettlementPriceView>();
  view->setViewWithModel(model);
  EXPECT_EQ(view->payTypeLabel()->text(), "在线支付") << "the first of equal codes";
  EXPECT_EQ(view->orderPriceLabel()->text(), "¥ 12.50");
  // Code 9 matches no entry. The filled view keeps its earlier name, while a fresh view given the
  // same model shows "". So no match leaves the label untouched rather than clearing it.
  model.payTypeDic->checkedCode = 9;
  model.goodsPrice = 3;
  view->setViewWithModel(model);
  EXPECT_EQ(view->payTypeLabel()->text(), "在线支付") << "no match keeps the earlier name";
  EXPECT_EQ(view->orderPriceLabel()->text(), "¥ 3.00");
  auto fresh = std::make_shared<SettlementPriceView>();
  fresh->setViewWithModel(model);
  EXPECT_EQ(fresh->payTypeLabel()->text(), "");
}

TEST(SettlementCouponView, DisablingLocksTheFieldAndTheButtonAndSwapsThePicture) {
  auto row = std::make_shared<SettlementCouponView>();
  EXPECT_EQ(row->couponTextField->placeholder(), "请输入优惠码");
  // setEnable(false) turns off both the field and the button and swaps the button's normal
  // background to kDisabledImage. setEnable(true) swaps it back.
  row->setEnable(false);
  EXPECT_FALSE(row->couponTextField->isEnabled());
  EXPECT_FALSE(row->useButton->isEnabled());
  EXPECT_EQ(row->useButton->backgroundImageForState(ui::kControlStateNormal)->name(),
            ui::Image::named(SettlementCouponView::kDisabledImage).name());
  row->setEnable(true);
  EXPECT_TRUE(row->useButton->isEnabled());
  EXPECT_EQ(row->useButton->backgroundImageForState(ui::kControlStateNormal)->name(),
            ui::Image::named(SettlementCouponView::kEnabledImage).name());
  int posted = 0;
  auto& center = sys::NotificationCenter::defaultCenter();
  sys::ScopedObserver observer(center, center.addObserver("useCoupon", [&](const auto&) { ++posted; }));
  // The button posts "useCoupon" without reading the field, so a tap with no code still posts
  // once.
  row->useButton->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  EXPECT_EQ(posted, 1) << "an empty field still posts";
}

TEST(RemarkAnimationView, SetRemarkDoesNotCutAndTheButtonsOnlyPost) {
  auto panel = std::make_shared<RemarkAnimationView>(ui::Rect{0, 0, 270, 220});
  // In a 270 by 220 frame, the close button starts 40 from the right edge and the text view is 230
  // wide. The confirm button sits at y 175, 45 above the bottom.
  EXPECT_DOUBLE_EQ(panel->closeButton->frame().origin.x, 230);
  EXPECT_DOUBLE_EQ(panel->remarkTextView->frame().width(), 230);
  EXPECT_DOUBLE_EQ(panel->confirmButton->frame().origin.y, 175);
  panel->setRemark(std::string(40, 'a'));
  // setRemark keeps all 40 characters; there is no length cut.
  EXPECT_EQ(panel->getRemark().size(), 40u);
  int hides = 0, confirms = 0;
  auto& center = sys::NotificationCenter::defaultCenter();
  sys::ScopedObserver h(center, center.addObserver("hideRemarkView", [&](const auto&) { ++hides; }));
  sys::ScopedObserver c(center, center.addObserver("confirmRemark", [&](const auto&) { ++confirms; }));
  // Two rounds of taps count two of each. The buttons post every time and do not hide or disable
  // themselves after the first tap.
  for (int i = 0; i < 2; ++i) {
    panel->closeButton->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
    panel->confirmButton->sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  }
  EXPECT_EQ(hides, 2);
  EXPECT_EQ(confirms, 2);
}

}  // namespace
}  // namespace mirevo
