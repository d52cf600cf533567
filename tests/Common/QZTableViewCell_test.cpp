/*
 * Tests the table cell's frame inset and the placement of its four slot views and its accessory
 * arrow inside a 300 by 44 content view. They also check when its title and name labels show, and
 * what prepareForReuse and editing do to the slot views and the arrow. The fixture builds a
 * default-style cell and lays it out at 320 by 44. A system version setting decides whether the
 * inset applies.
 */
#include "Common/QZTableViewCell.h"

#include <gtest/gtest.h>

#include "platform/sys/Settings.h"
#include "platform/ui/ImageBundle.h"

namespace mirevo {
namespace {

class TableCell : public ::testing::Test {
 public:
  std::shared_ptr<QZTableViewCell> cell =
      std::make_shared<QZTableViewCell>(ui::TableViewCellStyle::Default, "cell");

  // A cell of 320 x 44 laid out; its content view is 300 x 44.
  void layOut() {
    cell->setFrame({0, 0, 320, 44});
    cell->layoutIfNeeded();
  }
  static std::shared_ptr<ui::View> viewOf(double width, double height, double y = 0) {
    return std::make_shared<ui::View>(ui::Rect{0, y, width, height});
  }
};

// From system 7 on, the cell pulls its frame in by 10 on each side, so 320 wide becomes 300 wide
// at x 10.
TEST_F(TableCell, FrameIsInsetFromSystemSevenOn) {
  cell->setFrame({0, 0, 320, 44});
  EXPECT_EQ(cell->frame(), (ui::Rect{10, 0, 300, 44}));
  // Overriding the version to 6.1 turns the inset off, and the same frame is kept as given.
  sys::Settings::overrideForTesting("SYSTEM_VERSION", "6.1");
  cell->setFrame({0, 0, 320, 44});
  EXPECT_EQ(cell->frame(), (ui::Rect{0, 0, 320, 44}));
}

struct SlotCase {
  const char* name;
  void (QZTableViewCell::*set)(std::shared_ptr<ui::View>);
  ui::Size size;
  double y;  // the view's own y (kept by the bottom slot)
  ui::Point placed;
};

TEST_F(TableCell, SlotViewsStandAtTheirPlaces) {
  // The left view sits 10 in from the edge and the right view ends 10 from the edge, at 300 - 20 -
  // 10 = 270. The centre and bottom views are centred across 300. Vertical centring of 15 in 44
  // and horizontal centring of 21 and 41 give the halves 14.5, 139.5 and 129.5, which come out as
  // 15, 140 and 130. The bottom view keeps its own y of 40.
  const SlotCase cases[] = {
      {"left", &QZTableViewCell::setLeftView, {20, 15}, 0, {10, 15}},
      {"right", &QZTableViewCell::setRightView, {20, 15}, 0, {270, 15}},
      {"centre", &QZTableViewCell::setCenterView, {21, 15}, 0, {140, 15}},
      {"bottom", &QZTableViewCell::setBottomView, {41, 4}, 40, {130, 40}},
  };
  layOut();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The member pointer lets each case call its own setter on the same cell.
    const auto view = viewOf(c.size.width, c.size.height, c.y);
    (cell.get()->*c.set)(view);
    cell->layoutIfNeeded();
    EXPECT_EQ(view->frame(), (ui::Rect{c.placed.x, c.placed.y, c.size.width, c.size.height}));
    EXPECT_EQ(view->superview(), cell->contentView());
  }
  // The arrow is 16 by 16, 26 in from the right of the content view, and centred at (44 - 16) / 2
  // = 14.
  EXPECT_EQ(cell->accessoryView->frame(), (ui::Rect{300 - 26, 14, 16, 16}));
}

TEST_F(TableCell, LabelsShowOnlyWithText) {
  layOut();
  EXPECT_TRUE(cell->titleLabel->isHidden());
  EXPECT_TRUE(cell->nameLabel->isHidden());
  EXPECT_TRUE(cell->titleEditalbeFrameLabel->isHidden());
  cell->titleLabel->setText("收货地址");
  cell->nameLabel->setText("张三");
  // The title label spans the content view inset by titleMargin on both sides, 12 and 300 - 24 =
  // 276. The name label is inset by 15 on each side, giving 270.
  cell->titleMargin = 12;
  cell->setNeedsLayout();
  cell->layoutIfNeeded();
  EXPECT_FALSE(cell->titleLabel->isHidden());
  EXPECT_EQ(cell->titleLabel->frame(), (ui::Rect{12, 0, 276, 44}));
  EXPECT_EQ(cell->nameLabel->frame(), (ui::Rect{15, 0, 270, 44}));
  // Clearing the text hides the label again at the next layout.
  cell->titleLabel->setText("");
  cell->setNeedsLayout();
  cell->layoutIfNeeded();
  EXPECT_TRUE(cell->titleLabel->isHidden()) << "whatever its old frame";
}

TEST_F(TableCell, ReuseTakesSideViewsOutButKeepsThem) {
  layOut();
  const auto left = viewOf(20, 15);
  const auto bottom = viewOf(20, 4, 40);
  cell->setLeftView(left);
  cell->setBottomView(bottom);
  const auto replaced = viewOf(10, 10);
  cell->setRightView(replaced);
  // Setting the slot a second time takes the first view out of the content view.
  cell->setRightView(viewOf(12, 12));
  EXPECT_FALSE(replaced->superview()) << "a slot holds one view";
  // Reuse takes the left view out of the content view but keeps it in its slot. The bottom view
  // stays in place.
  cell->prepareForReuse();
  EXPECT_FALSE(left->superview());
  EXPECT_EQ(cell->leftView(), left);
  EXPECT_EQ(bottom->superview(), cell->contentView());
}

TEST_F(TableCell, ArrowHidesWhileEditing) {
  cell->accessoryView->setHidden(false);
  // Editing hides the arrow and ending the edit shows it again; no animation is asked for.
  cell->setEditing(true, false);
  EXPECT_TRUE(cell->accessoryView->isHidden());
  cell->setEditing(false, false);
  EXPECT_FALSE(cell->accessoryView->isHidden());
}

}  // namespace
}  // namespace mirevo
