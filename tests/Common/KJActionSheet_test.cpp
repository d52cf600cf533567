/*
 * Checks KJActionSheet's layout, its slide in and out, and which index reaches its delegate, for
 * sheets built from optional item titles and an optional cancel title. The fixture gives every
 * sheet a ChoiceRecorder as delegate, so recorder->chosen lists the reported indexes in order.
 * showAndSettle advances the driver clock by the slide duration, so a shown sheet has finished
 * moving before it is tapped.
 */
#include "Common/KJActionSheet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo {
namespace {

using ::testing::ElementsAre;

class ChoiceRecorder : public KJAcitionSheetDelegate {
 public:
  void actionSheet(KJActionSheet&, long index) override { chosen.push_back(index); }
  std::vector<long> chosen;
};

class ActionSheet : public ui::testing::UiTest {
 public:
  std::shared_ptr<KJActionSheet> make(std::optional<std::vector<std::string>> items,
                                      std::optional<std::string> cancel) {
    // initWithDelegate takes the cancel title before the items, the reverse of make's parameters.
    return KJActionSheet::initWithDelegate(recorder, cancel, items);
  }
  // Slides the sheet up and lets the slide end.
  void showAndSettle(const std::shared_ptr<KJActionSheet>& sheet) {
    sheet->show();
    driver.advance(KJActionSheet::kSlideDuration);
  }
  std::vector<double> itemTops(const KJActionSheet& sheet) const {
    std::vector<double> tops;
    // itemArray holds the cancel item as its last entry, so its top is in the list too.
    for (const auto& item : sheet.itemArray()) tops.push_back(item->top());
    return tops;
  }

  std::shared_ptr<ChoiceRecorder> recorder = std::make_shared<ChoiceRecorder>();
};

struct SheetCase {
  std::optional<std::vector<std::string>> items;
  std::optional<std::string> cancel;
  double height;
  std::vector<double> tops;
};

TEST_F(ActionSheet, GeometryFollowsTheTitles) {
  // Rows are 30 high from top 25 and 8 apart, with the cancel row a further 15 down: 25,
  // 25+30+8=63, then 63+30+15+8=116, and 116+30+28 gives the height 174. A lone cancel sits at
  // 25+15=40.
  const SheetCase cases[] = {
      {std::vector<std::string>{"拍照", "从相册选择"}, "取消", 174, {25, 63, 116}},
      {std::nullopt, std::nullopt, 60, {}},
      {std::vector<std::string>{"拍照"}, std::nullopt, 98, {25}},
      {std::nullopt, "取消", 98, {40}},
  };
  for (const auto& c : cases) {
    const auto sheet = make(c.items, c.cancel);
    EXPECT_EQ(sheet->sheetHeight(), c.height);
    EXPECT_EQ(sheet->frame(), (ui::Rect{0, 568, 320, c.height})) << "waiting below the screen";
    EXPECT_EQ(itemTops(*sheet), c.tops);
    for (const auto& item : sheet->itemArray()) EXPECT_EQ(item->frame().size, (ui::Size{280, 30}));
    EXPECT_EQ(static_cast<bool>(sheet->cancelItem()), c.cancel.has_value());
  }
  EXPECT_FALSE(KJActionSheet::initWithTitle("t", recorder, "r", "l", "c", std::nullopt));
}

TEST_F(ActionSheet, TapReportsTheItemAndCancelReportsNothing) {
  const auto sheet = make(std::vector<std::string>{"拍照", "从相册选择"}, "取消");
  showAndSettle(sheet);
  EXPECT_EQ(sheet->frame().origin.y, 568 - 174);
  EXPECT_EQ(sheet->maskView()->superview(), window);
  // Tapping an item reports its index, and the slide out removes both the sheet and its mask from
  // their superviews.
  ASSERT_TRUE(driver.tapText("从相册选择")) << driver.lastError();
  driver.advance(KJActionSheet::kSlideDuration);
  EXPECT_THAT(recorder->chosen, ElementsAre(1));
  EXPECT_FALSE(sheet->superview()) << "hidden and taken away";
  EXPECT_FALSE(sheet->maskView()->superview());

  // The same sheet can be shown again, and its cancel button closes it without calling the
  // delegate.
  showAndSettle(sheet);
  ASSERT_TRUE(driver.tapText("取消"));
  driver.advance(KJActionSheet::kSlideDuration);
  EXPECT_THAT(recorder->chosen, ElementsAre(1));
  EXPECT_FALSE(sheet->superview());
}

TEST_F(ActionSheet, CustomCancelViewTakesTheCancelPlace) {
  const auto sheet = make(std::vector<std::string>{"拍照", "从相册选择"}, "取消");
  auto custom = std::make_shared<ui::Label>(ui::Rect{0, 0, 280, 40});
  custom->setText("算了");
  sheet->setCustomCancelItemView(custom);
  // The custom view replaces the 30-point cancel button at its own 40-point height, so
  // 174-30+40=184, and takes the cancel's origin at x 20, y 116.
  EXPECT_EQ(sheet->sheetHeight(), 174 - 30 + 40);
  EXPECT_EQ(custom->frame(), (ui::Rect{20, 116, 280, 40}));
  EXPECT_EQ(sheet->itemArray().size(), 3u);
  EXPECT_EQ(sheet->cancelItem(), custom);
  EXPECT_FALSE(driver.findByText("取消"));
  sheet->setCustomCancelItemView(custom);
  EXPECT_EQ(sheet->sheetHeight(), 184) << "the same view again changes nothing";

  showAndSettle(sheet);
  ASSERT_TRUE(driver.tapText("算了")) << driver.lastError();
  driver.advance(KJActionSheet::kSlideDuration);
  EXPECT_TRUE(recorder->chosen.empty());
  EXPECT_FALSE(sheet->superview());
}

TEST_F(ActionSheet, CustomCancelViewGoesBelowTheItemsWhenThereIsNoCancel) {
  const auto sheet = make(std::vector<std::string>{"拍照"}, std::nullopt);
  auto custom = std::make_shared<ui::View>(ui::Rect{0, 0, 280, 20});
  sheet->setCustomCancelItemView(custom);
  // With no cancel title the custom view goes where a cancel would, 15 plus 8 below the last
  // item's bottom at 55, so y 78; with no items it starts at the first row's top, 25.
  EXPECT_EQ(custom->frame().origin, (ui::Point{20, 25 + 30 + 15 + 8}));
  EXPECT_EQ(sheet->sheetHeight(), 98 + 20);
  const auto empty = make(std::nullopt, std::nullopt);
  auto alone = std::make_shared<ui::View>(ui::Rect{0, 0, 100, 20});
  empty->setCustomCancelItemView(alone);
  EXPECT_EQ(alone->frame().origin, (ui::Point{20, 25}));
}

TEST_F(ActionSheet, CustomItemPushesTheItemsBelowItDownAndTheirIndexesUp) {
  const auto sheet = make(std::vector<std::string>{"拍照", "从相册选择"}, "取消");
  auto custom = std::make_shared<ui::Label>(ui::Rect{0, 0, 280, 20});
  custom->setText("推荐");
  sheet->addCustomItemView(custom, 0);
  // A 20-point custom item and its 8-point gap add 28 to the height and push each later row down
  // by 28: 25, 25+28=53, 63+28=91, 116+28=144.
  EXPECT_EQ(sheet->sheetHeight(), 174 + 28);
  EXPECT_EQ(itemTops(*sheet), (std::vector<double>{25, 53, 91, 144}));
  std::vector<int> tags;
  for (const auto& item : sheet->itemArray()) tags.push_back(item->tag);
  // Tags are renumbered by position, so the custom item reports 0 and the first title now reports
  // 1.
  EXPECT_THAT(tags, ElementsAre(0, 1, 2, 3));

  showAndSettle(sheet);
  ASSERT_TRUE(driver.tapText("推荐")) << driver.lastError();
  driver.advance(KJActionSheet::kSlideDuration);
  showAndSettle(sheet);
  ASSERT_TRUE(driver.tapText("拍照"));
  driver.advance(KJActionSheet::kSlideDuration);
  EXPECT_THAT(recorder->chosen, ElementsAre(0, 1));
}

TEST_F(ActionSheet, IndexBeyondTheItemsStopsBeforeTheCancelItem) {
  const auto sheet = make(std::vector<std::string>{"拍照", "从相册选择"}, "取消");
  auto custom = std::make_shared<ui::View>(ui::Rect{0, 0, 280, 20});
  sheet->addCustomItemView(custom, 10);
  // Index 10 lies well past the two items, yet cancelItem() still ends itemArray.
  EXPECT_EQ(sheet->itemArray()[1], custom);
  EXPECT_EQ(sheet->itemArray().back(), sheet->cancelItem());
  const auto empty = make(std::nullopt, std::nullopt);
  auto first = std::make_shared<ui::View>(ui::Rect{0, 0, 280, 20});
  empty->addCustomItemView(first, 3);
  EXPECT_EQ(first->frame().origin, (ui::Point{20, 25}));
  EXPECT_EQ(empty->itemArray().size(), 1u);
}

}  // namespace
}  // namespace mirevo
