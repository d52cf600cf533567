// The flower order detail's own blocks: the progress steps by track and
// step count, the end states, and the delivery-time and remark block that
// grows with its remark.
#include <gtest/gtest.h>

#include "Classes/Flower/OrderFlowerOtherInfoView.h"
#include "Classes/Flower/OrderScheduleView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo {
namespace {

class FlowerOrderDetailViews : public ::testing::Test {
 protected:
  // Pinning the screen to 320×568 at scale 2 fixes the widths that the expected frames below are
  // computed from.
  void SetUp() override { ui::Screen::main().setForTesting({320, 568}, 2); }
};

using ui::testing::picture;
// The bundle's name of a picture, as the view holds it.
std::string named(const char* name) { return *name ? ui::Image::named(name).name() : ""; }

TEST_F(FlowerOrderDetailViews, EachStepShowsItsPictureAndLineByTrack) {
  using Looks = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    size_t steps;
    int32_t track;
    Looks looks;  // (step picture, line after it)
  };
  // Each case lists, per step, its picture and the line drawn after it. A step is reached when its
  // index is at most the track, and the line after step i is the solid timeline only when i <
  // track. With 4 steps and track 1, steps 0 and 1 are reached, but only the line after step 0 is
  // solid. The last step never has a line after it.
  const Case cases[] = {
      {4, 0,
       {{"order_submit", "dot_line.png"},
        {"order_un_pay", "dot_line.png"},
        {"order_un-transporting", "dot_line.png"},
        {"order_un-arrival", ""}}},
      {4, 1,
       {{"order_submit", "timeline.png"},
        {"order_pay", "dot_line.png"},
        {"order_un-transporting", "dot_line.png"},
        {"order_un-arrival", ""}}},
      {4, 3,
       {{"order_submit", "timeline.png"},
        {"order_pay", "timeline.png"},
        {"order_transporting", "timeline.png"},
        {"order_arrival", ""}}},
      // A track past the last step: everything reached.
      {4, 9,
       {{"order_submit", "timeline.png"},
        {"order_pay", "timeline.png"},
        {"order_transporting", "timeline.png"},
        {"order_arrival", ""}}},
      // A fifth step has no picture but keeps its line before it.
      {5, 4,
       {{"order_submit", "timeline.png"},
        {"order_pay", "timeline.png"},
        {"order_transporting", "timeline.png"},
        {"order_arrival", "timeline.png"},
        {"", ""}}},
      {1, 0, {{"order_submit", ""}}},
      {0, 0, {}},
  };
  for (const auto& c : cases) {
    Looks looks;
    // Flattening to pairs lets one EXPECT_EQ compare the whole row of looks and print it on
    // failure.
    for (const auto& look : OrderScheduleView::stepLooks(c.steps, c.track)) looks.emplace_back(look.image, look.line);
    EXPECT_EQ(looks, c.looks) << c.steps << " steps, track " << c.track;
  }
}

TEST_F(FlowerOrderDetailViews, TheDrawingPlacesOneStepPerTrackEntry) {
  // Each comma-separated track entry becomes one step, so four entries give four images and three
  // lines between them.
  OrderScheduleView view({0, 0, 320, OrderScheduleView::kHeight});
  OrderInfoModel order;
  order.trackList = "已提交,已付款,配送中,已完成";
  order.curTrack = 1;
  view.setViewWithModel(order);
  ASSERT_EQ(view.stepImages.size(), 4u);
  ASSERT_EQ(view.lines.size(), 3u);
  const char* names[] = {"已提交", "已付款", "配送中", "已完成"};
  for (size_t i = 0; i < 4; ++i) {
    // 0.15 W in, 0.8 W / 4 apart.
    EXPECT_EQ(view.stepImages[i]->frame(), (ui::Rect{48 + 64.0 * i, 35, 32, 32})) << i;
    EXPECT_EQ(view.stepLabels[i]->frame(), (ui::Rect{32 + 64.0 * i, 72, 60, 20})) << i;
    EXPECT_EQ(view.stepLabels[i]->text(), names[i]);
  }
  // The first line starts 5 points past the first image's right edge (48 + 32 + 5 = 85). It ends 5
  // points before the second image at 112, hence a width of 22. Its y of 51 is the image's
  // vertical middle (35 + 16).
  EXPECT_EQ(view.lines[0]->frame(), (ui::Rect{85, 51, 22, 1}));
  EXPECT_EQ(picture(view.stepImages[1]), "order_pay");
  EXPECT_EQ(picture(view.lines[0]), named("timeline.png"));
  // A non-negative track draws steps only, with no end-state picture.
  EXPECT_FALSE(view.stateImage);

  // Drawn again for a new order: the old steps go.
  order.trackList = "";
  // Redrawing with an empty list must remove every earlier subview, not just stop adding new ones.
  view.setViewWithModel(order);
  EXPECT_TRUE(view.stepImages.empty());
  EXPECT_TRUE(view.subviews().empty());
}

TEST_F(FlowerOrderDetailViews, ANegativeTrackShowsItsEndState) {
  struct Case {
    int32_t track;
    const char* image;
    const char* text;
  };
  const Case cases[] = {
      {-1, "order_canceled.png", "您的订单已取消"},
      {-2, "order_suoding.png", "您的订单已锁定"},
      {-3, "order_canceled.png", "您的订单状态未知"},
      {-5, "", ""},
  };
  // Each case builds a fresh view so no state is left over from the previous track.
  for (const auto& c : cases) {
    // A negative track replaces the steps with one picture and one sentence. -1 means canceled, -2
    // locked and -3 unknown, while -5 still builds both views but leaves them empty.
    OrderScheduleView view({0, 0, 320, OrderScheduleView::kHeight});
    OrderInfoModel order;
    order.trackList = "已提交,已付款,配送中,已完成";
    order.curTrack = c.track;
    view.setViewWithModel(order);
    EXPECT_TRUE(view.stepImages.empty()) << c.track;
    ASSERT_TRUE(view.stateImage && view.stateLabel) << c.track;
    EXPECT_EQ(picture(view.stateImage), named(c.image)) << c.track;
    EXPECT_EQ(view.stateLabel->text(), c.text) << c.track;
    // Both end-state views are centred horizontally: the picture at (320 − 70) / 2 = 125 and the
    // label at (320 − 140) / 2 = 90.
    EXPECT_EQ(view.stateImage->frame(), (ui::Rect{125, 25, 70, 50}));
    EXPECT_EQ(view.stateLabel->frame(), (ui::Rect{90, 80, 140, 20}));
  }
}

TEST_F(FlowerOrderDetailViews, TheRemarkGrowsTheBlockAndMovesItsBottomLine) {
  const auto font = ui::Font::systemFont(14);
  const std::string longRemark =
      "订花人昵称:小明\n订花人电话:13912345678\n请在门口等，到了以后先打电话，不要放在快递柜里，谢谢";
  struct Case {
    const char* name;
    std::string remark;
    double height;
  };
  // Without a remark the block is 110 high. With one, it is 90 plus the remark's height measured
  // in the 14-point system font within a 220-point width, so a remark measuring 40 gives 130.
  const Case cases[] = {
      {"none", "", 110},
      {"one line", "放门口", 90 + ui::TextMetrics::boundingSize("放门口", font, {220, 1e9}).height},
      {"several lines", longRemark, 90 + ui::TextMetrics::boundingSize(longRemark, font, {220, 1e9}).height},
  };
  for (const auto& c : cases) {
    // The block starts at y 300, and growing must change only its height, never its top.
    OrderFlowerOtherInfoView block({0, 300, 320, OrderFlowerOtherInfoView::kHeight});
    OrderInfoModel order;
    order.deliveryTime = "2014-06-19 14:00:00";
    order.remark = c.remark;
    block.setViewWithModel(order);
    EXPECT_DOUBLE_EQ(block.height(), c.height) << c.name;
    EXPECT_DOUBLE_EQ(block.top(), 300) << c.name;
    // The tagged bottom line is positioned in the block's own coordinates, so its bottom edge must
    // equal the new height.
    EXPECT_DOUBLE_EQ(block.viewWithTag(OrderFlowerOtherInfoView::kBottomLineTag)->frame().maxY(), c.height)
        << c.name << ": the line stays at the bottom";
    EXPECT_EQ(block.remarkLabel()->text(), c.remark);
    EXPECT_EQ(block.deliveryTimeLabel()->text(), "2014-06-19 14:00:00");
  }
  // This guards that the long remark really wraps, so the growth path is tested.
  EXPECT_GT(cases[2].height, 110) << "a long remark makes the block taller";

  // A new remark on the same block: the growth counts from the label's height now.
  OrderFlowerOtherInfoView block({0, 0, 320, OrderFlowerOtherInfoView::kHeight});
  // Setting a long remark and then an empty one must land back on 110. The size is derived from
  // the label's current height each time, not added onto the previous growth.
  block.setRemark(longRemark);
  block.setRemark("");
  EXPECT_DOUBLE_EQ(block.height(), 110);
}

}  // namespace
}  // namespace mirevo
