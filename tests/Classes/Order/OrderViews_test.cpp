// The order drawings and blocks: the detail's state path and the row's
// state line per track and piece count, the price texts, the heights the
// blocks report, the call offer and the row's pay button.
#include <gtest/gtest.h>

#include "Classes/Order/MyOrderCell.h"
#include "Classes/Order/OrderDetailBlocks.h"
#include "Classes/Order/OrderDetailWareCell.h"
#include "Classes/Order/OrderStateLineView.h"
#include "Common/PhoneNumber.h"
#include "platform/ui/AlertPresenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/ViewDumper.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo {
namespace {

// Pins the main screen to 320 by 568 points at scale 2 before every test, so frames and widths
// that derive from the screen size come out the same each run; a test that needs another size sets
// it itself.
class OrderViews : public ::testing::Test {
 protected:
  void SetUp() override { ui::Screen::main().setForTesting({320, 568}, 2); }
};

// Builds a bare order with only the current track, the comma-separated track list and the payment
// type set; every other field keeps its default, which later expectations depend on, such as the
// empty time text and the unknown order type.
OrderInfoModel order(int32_t track, const std::string& trackList, int32_t paymentType = 1) {
  OrderInfoModel model;
  model.curTrack = track;
  model.trackList = trackList;
  model.paymentType = paymentType;
  return model;
}

using ui::testing::picture;

// For tracks 0 to 2 the two connecting lines turn solid and the delivery and completion pictures
// switch to their reached versions as the track grows. For example, track 1 gives a solid first
// line, a dotted second line, delivery reached and completion not yet. Track 3 leaves all four
// pictures empty.
TEST_F(OrderViews, ThePathDrawsThreeStepsByTrack) {
  struct Case {
    int32_t track;
    const char* line1;
    const char* line2;
    const char* delivery;
    const char* complete;
  };
  const Case cases[] = {
      {0, "dot_line.png", "dot_line.png", "order_un-transporting.png", "order_un-arrival.png"},
      {1, "timeline.png", "dot_line.png", "order_transporting.png", "order_un-arrival.png"},
      {2, "timeline.png", "timeline.png", "order_transporting.png", "order_arrival.png"},
      {3, "", "", "", ""},
  };
  // Captions and frames are checked against the same values for every non-negative track: the
  // captions come from the first three comma pieces, and the layout does not move.
  for (const auto& c : cases) {
    OrderStatePathView path({}, c.track);
    path.setViewWithModel(order(c.track, "已提交, 配送中 ,已完成,多余,更多"));
    EXPECT_EQ(picture(path.lineView1), ui::Image::named(c.line1).name()) << c.track;
    // An empty name in the table means the view holds no picture, so the comparison is against an
    // empty string.
    EXPECT_EQ(picture(path.lineView2), c.line2[0] ? ui::Image::named(c.line2).name() : "")
        << c.track;
    EXPECT_EQ(picture(path.deliveryImgView),
              c.delivery[0] ? ui::Image::named(c.delivery).name() : "")
        << c.track;
    EXPECT_EQ(picture(path.completeImgView),
              c.complete[0] ? ui::Image::named(c.complete).name() : "")
        << c.track;
    EXPECT_EQ(path.submitLabel->text(), "已提交");
    EXPECT_EQ(path.deliveryLabel->text(), " 配送中 ") << "blanks are kept";
    EXPECT_EQ(path.completeLabel->text(), "已完成") << "pieces past three are ignored";
    EXPECT_EQ(path.submitStateImgView->frame(), (ui::Rect{60, 25, 30, 30}));
    EXPECT_EQ(path.completeLabel->frame(), (ui::Rect{225, 60, 60, 20}));
    EXPECT_FALSE(path.cancelImgView);
  }
  // When there are fewer than three pieces, the missing caption is left blank.
  OrderStatePathView twoPieces({}, 1);
  twoPieces.setViewWithModel(order(1, "a,b"));
  EXPECT_EQ(twoPieces.completeLabel->text(), "");
}

TEST_F(OrderViews, ThePathOfAStoppedOrderShowsOnePictureAndASentence) {
  ui::Screen::main().setForTesting({375, 667}, 2);
  struct Case {
    int32_t track;
    const char* picture;
    const char* sentence;
    ui::Rect frame;
  };
  const Case cases[] = {
      {-1, "order_canceled.png", "您的订单已取消", {152.5, 15, 70, 50}},
      {-2, "order_suoding.png", "您的订单已锁定", {164.5, 15, 46, 58}},
      {-3, "order_canceled.png", "您的订单状态未知", {152.5, 15, 70, 50}},
      {-4, "", "", {152.5, 15, 70, 50}},
  };
  for (const auto& c : cases) {
    OrderStatePathView path({}, c.track);
    path.setViewWithModel(order(c.track, "已提交,配送中,已完成"));
    EXPECT_EQ(picture(path.cancelImgView), c.picture[0] ? ui::Image::named(c.picture).name() : "")
        << c.track;
    EXPECT_EQ(path.submitLabel->text(), c.sentence) << c.track;
    EXPECT_EQ(path.cancelImgView->frame(), c.frame) << c.track;
    EXPECT_FALSE(path.deliveryLabel);
    // A block 100 points tall ends with a 0.5-point line at y 99.5 that spans the full width, and
    // that line is the last subview.
    EXPECT_EQ(path.subviews().back()->frame(), (ui::Rect{0, 99.5, 375, 0.5}))
        << "the hairline ends the block";
  }
}

// Building the view from a rect alone gives the fixed four-step layout. Icons sit at x = 20 + 80i,
// and 60-wide captions sit at 5 + 80i, so each caption is centred under its 30-wide icon at 35 +
// 80i. The 50-wide lines start at each icon's right edge: 50, 130 and 210.
TEST_F(OrderViews, TheFixedFourStepDrawingSpacesItsSteps) {
  OrderStatePathView four(ui::Rect{0, 0, 320, 100});
  const std::shared_ptr<ui::ImageView> icons[] = {four.submitStateImgView, four.payStateImgView,
                                                  four.deliveryImgView, four.completeImgView};
  const std::shared_ptr<ui::Label> captions[] = {four.submitLabel, four.payStateLabel,
                                                 four.deliveryLabel, four.completeLabel};
  const char* texts[] = {"订单提交", "已付款", "制作配送中", "已收货"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(icons[i]->frame(), (ui::Rect{20.0 + 80 * i, 20, 30, 30})) << i;
    EXPECT_EQ(captions[i]->frame(), (ui::Rect{5.0 + 80 * i, 60, 60, 20})) << i;
    EXPECT_EQ(captions[i]->text(), texts[i]);
  }
  EXPECT_EQ(four.lineView1->frame(), (ui::Rect{50, 35, 50, 1}));
  EXPECT_EQ(four.lineView3->frame(), (ui::Rect{130, 35, 50, 1}));
  // lineView3 sits between the second and third icons and lineView2 after the third, so the member
  // names do not follow their order on screen.
  EXPECT_EQ(four.lineView2->frame(), (ui::Rect{210, 35, 50, 1}));
  EXPECT_FALSE(four.cancelImgView);
}

// Dot i sits at x = 20 + 60i. The under-way dot is 12 points square at y 5 and the others are 10
// at y 6, so every dot is centred on y 11.
TEST_F(OrderViews, TheLineDrawsItsDotsByTrackAndPieceCount) {
  struct Case {
    int32_t track;
    const char* list;
    const char* dots;   // p passed, u under way, c to come, - none
    const char* lines;  // s solid, d dotted, - none
    bool fourth;
  };
  // For example, track 2 with four pieces gives two passed dots, one under way and one to come,
  // with solid lines up to the under-way dot. With fewer than four pieces the fourth step is
  // hidden, but the dots are still drawn from the track. Track 6 draws no pictures, yet the fourth
  // step stays visible.
  const Case cases[] = {
      {0, "a,b,c,d", "uccc", "ddd", true}, {1, "a,b,c,d", "pucc", "sdd", true},
      {1, "a,b,c", "pucc", "sdd", false},  {2, "a,b,c,d", "ppuc", "ssd", true},
      {3, "a,b,c,d", "pppu", "sss", true}, {3, "a,b,c", "pppu", "sss", false},
      {0, "a,b", "uccc", "ddd", false},    {0, "", "uccc", "ddd", false},
      {6, "a,b,c,d", "----", "---", true},
  };
  const std::map<char, std::string> dotPictures{
      {'p', "timeline_dot01.png"}, {'u', "timeline_dot02.png"}, {'c', "timeline_dot03.png"}};
  const std::map<char, std::string> linePictures{{'s', "timeline.png"}, {'d', "dot_line.png"}};
  // One line view is reused for every case, so each case also checks that a new model overwrites
  // everything the previous case set.
  OrderStateLineView line({0, 0, 140, 40});
  for (const auto& c : cases) {
    const auto model = order(c.track, c.list);
    line.setViewWithModel(model);
    // The expected captions come from the model's own split, so this checks how labels map to
    // pieces rather than the split rules; a slot with no piece reads empty.
    const auto pieces = model.trackPieces();
    for (size_t i = 0; i < 4; ++i) {
      const char dot = c.dots[i];
      EXPECT_EQ(picture(line.stateImgViews[i]),
                dot == '-' ? "" : ui::Image::named(dotPictures.at(dot)).name())
          << c.track << " " << c.list << " dot " << i;
      const double size = dot == 'u' ? 12 : 10;
      EXPECT_EQ(line.stateImgViews[i]->frame(),
                (ui::Rect{20.0 + 60 * i, dot == 'u' ? 5.0 : 6.0, size, size}));
      EXPECT_EQ(line.stateLabels[i]->text(), i < pieces.size() ? pieces[i] : "")
          << c.list << " " << i;
      if (i < 3) {
        const char kind = c.lines[i];
        EXPECT_EQ(picture(line.lineViews[i]),
                  kind == '-' ? "" : ui::Image::named(linePictures.at(kind)).name())
            << c.track << " line " << i;
      }
    }
    EXPECT_EQ(line.stateImgViews[3]->isHidden(), !c.fourth) << c.track << " " << c.list;
    EXPECT_EQ(line.stateLabels[3]->isHidden(), !c.fourth);
    EXPECT_EQ(line.lineViews[2]->isHidden(), !c.fourth);
    EXPECT_TRUE(line.tipsLabel->isHidden());
    EXPECT_FALSE(line.stateImgViews[0]->isHidden());
  }
}

// A negative track hides all four steps and shows the tips label instead. Track -1 with payment
// type 4 shows the order's state name as it is, even when that name is empty. Track -1 with
// payment type 1 ignores the state name and shows the cancelled text. Tracks -2 and -3 show fixed
// texts, and track -7 shows an empty but visible label.
TEST_F(OrderViews, TheLineOfAStoppedOrderShowsOnlyItsTips) {
  struct Case {
    int32_t track;
    int32_t paymentType;
    const char* stateName;
    const char* tips;
  };
  const Case cases[] = {
      {-1, 4, "已退款", "订单状态: 已退款"}, {-1, 4, "", "订单状态: "},
      {-1, 1, "已退款", "订单状态: 已取消"}, {-2, 1, "", "订单状态: 已锁定"},
      {-3, 4, "", "订单状态: 未知"},         {-7, 1, "", ""},
  };
  OrderStateLineView line({0, 0, 140, 40});
  for (const auto& c : cases) {
    // Shows a normal order first, so the hidden-step checks prove that steps left visible by the
    // previous call are cleared.
    line.setViewWithModel(order(1, "a,b,c,d"));
    auto model = order(c.track, "a,b,c,d", c.paymentType);
    model.orderStateName = c.stateName;
    line.setViewWithModel(model);
    EXPECT_FALSE(line.tipsLabel->isHidden()) << c.track;
    EXPECT_EQ(line.tipsLabel->text(), c.tips) << c.track;
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_TRUE(line.stateImgViews[i]->isHidden()) << "nothing of the earlier order remains";
      EXPECT_TRUE(line.stateLabels[i]->isHidden());
    }
  }
  // Going back to a normal track hides the tips again and clears the third caption, because "a,b"
  // has only two pieces.
  line.setViewWithModel(order(0, "a,b"));
  EXPECT_TRUE(line.tipsLabel->isHidden());
  EXPECT_EQ(line.stateLabels[2]->text(), "");
}

// Amounts get two decimals after the currency sign, and discounts put the minus sign after the
// currency sign, even for zero. Payment type 1 reads as cash on delivery; 4 and 0 read as online
// payment, which is also what a default order shows.
TEST_F(OrderViews, PriceTextsAndThePaymentType) {
  EXPECT_EQ(OrderDetailPriceView::amountText(19.99), "￥19.99");
  EXPECT_EQ(OrderDetailPriceView::discountText(12.5), "￥-12.50");
  EXPECT_EQ(OrderDetailPriceView::discountText(0), "￥-0.00");
  EXPECT_EQ(OrderDetailPriceView::payTypeText(1), "货到付款");
  EXPECT_EQ(OrderDetailPriceView::payTypeText(4), "在线支付");
  EXPECT_EQ(OrderDetailPriceView::payTypeText(0), "在线支付");
  OrderDetailPriceView empty;
  empty.setViewWithModel(OrderInfoModel{});
  EXPECT_EQ(empty.orderPriceLabel()->text(), "￥0.00");
  EXPECT_EQ(empty.discountLabel()->text(), "￥-0.00");
  EXPECT_EQ(empty.payTypeLabel()->text(), "在线支付");
}

// Three ware rows add 132 points to the 30 points of the empty table.
TEST_F(OrderViews, BlocksReportTheHeightsTheirContentNeeds) {
  OrderDetailWareView wares;
  wares.setViewWithWareList({});
  EXPECT_EQ(wares.getTableHeight(), 30);
  // The three entries share one default ware model, which is enough for a height check.
  OrderDetailWareView::WareList three(3, std::make_shared<OrderWareModel>());
  wares.setViewWithWareList(three);
  EXPECT_EQ(wares.getTableHeight(), 162);

  OrderDetailAddressView address;
  address.setViewWithModel(OrderInfoModel{});
  EXPECT_EQ(address.getViewHeight(), 70) << "an empty order: the head only";
  EXPECT_EQ(address.nameLabel()->width(), 0);
  OrderInfoModel long_;
  long_.address = std::string(300, 'x');
  address.setViewWithModel(long_);
  // The address view is its 70-point head plus the address label, and even a 300-character address
  // keeps that label at or below 60 points.
  EXPECT_EQ(address.getViewHeight(), 70 + static_cast<int>(address.addressLabel()->height()));
  EXPECT_LE(address.addressLabel()->height(), 60);

  OrderRemarkView remark;
  remark.setViewWithModel(OrderInfoModel{});
  // An empty remark collapses the view to zero height. Otherwise the height is the label plus 20,
  // and the title is centred vertically in that height.
  EXPECT_EQ(remark.getViewHeight(), 0);
  OrderInfoModel remarked;
  remarked.remark = "请放门口\n到了打电话";
  remark.setViewWithModel(remarked);
  const double labelHeight = remark.remarkLabel()->height();
  EXPECT_GT(labelHeight, ui::TextMetrics::size("请", ui::Font::systemFont(14)).height)
      << "two lines";
  EXPECT_DOUBLE_EQ(remark.getViewHeight(), labelHeight + 20);
  remark.layoutIfNeeded();
  EXPECT_DOUBLE_EQ(remark.viewWithTag(OrderRemarkView::kTitleTag)->center().y,
                   remark.getViewHeight() / 2);

  // The cancel view's height is an eighth of the width: 320 / 8 = 40 and 375 / 8 = 46.875.
  EXPECT_DOUBLE_EQ(OrderCancelView::heightForWidth(320), 40);
  EXPECT_DOUBLE_EQ(OrderCancelView::heightForWidth(375), 46.875);
}

// The bracketed tag is stripped only when it opens the name. The row shows the count as "x" plus
// the number, and the price with two decimals after a currency sign that is a different character
// from the price view's.
TEST_F(OrderViews, GoodsRowsDropOnlyALeadingExpressTag) {
  EXPECT_EQ(OrderDetailWareCell::displayName("[Korvo快点]有机牛奶"), "有机牛奶");
  EXPECT_EQ(OrderDetailWareCell::displayName("有机[Korvo快点]牛奶"), "有机[Korvo快点]牛奶");
  OrderDetailWareCell cell;
  OrderWareModel line;
  line.name = "[Korvo快点]奶";
  line.buyNum = 3;
  line.price = 12.9;
  cell.fill(line);
  EXPECT_EQ(cell.wareNumLabel->text(), "x3");
  EXPECT_EQ(cell.warePriceLabel->text(), "¥12.90");
}

// Spaces inside the number are dropped, and the first run of dialable text is what gets kept. For
// example, the trailing 2 after the extension word is not kept, nor is the 1 after ';'. Text with
// no digits yields an empty string.
TEST_F(OrderViews, TheCallOfferDialsOnlyDialableCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"400-898-6666", "400-898-6666"},
      {"客服 400-898-6666 转 2", "400-898-6666"},
      {"+86 10 6500;1", "+86106500"},
      {"请联系门店客服", ""},
      {"", ""},
  };
  for (const auto& [shown, dialled] : cases) EXPECT_EQ(dialableCharacters(shown), dialled) << shown;

  auto info = std::make_shared<OrderDetailInfoView>();
  OrderInfoModel model;
  model.orderId = 3000000014LL;
  model.servicePhone = "请联系门店客服";
  info->setViewWithModel(model);
  // An id above the 32-bit range still prints as plain digits.
  EXPECT_EQ(info->orderIdLabel()->text(), "3000000014");
  EXPECT_TRUE(info->mobileLabel()->links().empty());
  // With nothing dialable, the phone label gets no link and opening it shows no alert.
  info->openMobile();
  EXPECT_FALSE(ui::AlertPresenter::shared().top()) << "nothing to dial: no offer";

  model.servicePhone = "400-898-6666";
  info->setViewWithModel(model);
  ASSERT_EQ(info->mobileLabel()->links().size(), 1u);
  EXPECT_EQ(info->mobileLabel()->links()[0].url, "tel:400-898-6666");
  // The label's state dump lists the link with its shown text, so view dumps reveal the call
  // offer.
  std::vector<std::string> state;
  info->mobileLabel()->describeState(state);
  EXPECT_NE(std::find(state.begin(), state.end(), "link \"400-898-6666\""), state.end())
      << "the dump marks it";
}

TEST_F(OrderViews, TheRowShowsPayOnlyForAnUnpaidOnlineOrder) {
  struct Case {
    int32_t paymentType, track;
    bool shown;
  };
  // Only payment type 4 at track 0 shows the pay button; a later track, a stopped track or payment
  // type 1 hides it.
  const Case cases[] = {{4, 0, true}, {4, 1, false}, {4, -1, false}, {1, 0, false}};
  for (const auto& c : cases) {
    MyOrderCell cell;
    auto model = order(c.track, "a,b,c", c.paymentType);
    model.serviceType = 0;
    cell.setViewWithModel(model);
    EXPECT_EQ(!cell.gotoPayBtn->isHidden(), c.shown) << c.paymentType << " " << c.track;
    // A bare order with service type 0 reads as unknown type, and its time caption has nothing
    // after the colon.
    EXPECT_EQ(cell.orderTypeLabel->text(), "未知");
    EXPECT_EQ(cell.timeLabel->text(), "下单时间:");
    EXPECT_FALSE(cell.productImgView->image()) << "no goods lines: no picture";
  }
  MyOrderCell takeaway;
  auto food = order(0, "a", 1);
  food.serviceType = OrderInfoModel::kTakeaway;
  food.wareList.push_back(std::make_shared<OrderWareModel>());
  food.wareList[0]->imgPath = "http://127.0.0.1:1/p.png";
  takeaway.setViewWithModel(food);
  // A takeaway order shows the named "cate" picture instead of loading the ware's image path, and
  // it widens the time label to 225 and the state view to 140.
  EXPECT_EQ(picture(takeaway.productImgView), ui::Image::named("cate").name());
  EXPECT_EQ(takeaway.timeLabel->width(), 225);
  EXPECT_EQ(takeaway.stateView->width(), 140);
  takeaway.btnClick();  // no delegate: nothing happens
}

}  // namespace
}  // namespace mirevo
