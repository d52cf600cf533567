// The home's rows: tags, heights, texts, and what a reused row keeps.
#include <gtest/gtest.h>

#include "Classes/Home/MainFirstCell.h"
#include "Classes/Home/MainFourthCell.h"
#include "Classes/Home/MainSecondCell.h"
#include "Classes/Home/MainThirdCell.h"
#include "platform/ui/Label.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo {
namespace {

class HomeRows : public ui::testing::UiTest {
 protected:
  // Finds the cell's subview with that tag as a T. The result is null when no view has the tag or
  // the view is another type, so EXPECT_FALSE on it covers both cases.
  template <class T>
  std::shared_ptr<T> tagged(ui::View& cell, int tag) const {
    return std::dynamic_pointer_cast<T>(cell.viewWithTag(tag));
  }
};

// Only the goods row's height depends on its index path: row 0 of section 3 is 15 points taller
// than later rows (220 against 205). That matches the title that only row 0 shows.
TEST_F(HomeRows, HeightsOnAThreeHundredTwentyPointScreen) {
  EXPECT_DOUBLE_EQ(MainSecondCell::cellHeight(), 117);
  EXPECT_DOUBLE_EQ(MainThirdCell::cellHeight(), 134);
  EXPECT_DOUBLE_EQ(MainFourthCell::cellHeight({3, 0}), 220);
  EXPECT_DOUBLE_EQ(MainFourthCell::cellHeight({3, 4}), 205);
}

// Restaurant labels are tagged from 2790 and buttons from 1200. Five entries fill only four
// places, so no tag 1204 exists. A shorter redraw must blank the places it no longer reaches,
// while an entry without a logoPicture still gets a placeholder.
TEST_F(HomeRows, ARestaurantRowDrawnWithFewerEntriesClearsThePlacesBeyondThem) {
  auto row = std::make_shared<MainThirdCell>("mainThird");
  std::vector<Json> five;
  for (int i = 0; i < 5; ++i) five.push_back(Json{{"name", "店" + std::to_string(i)}, {"logoPicture", ""}});
  row->refreshUIWithArr(five);
  EXPECT_EQ(tagged<ui::Label>(*row, 2793)->text(), "店3");
  EXPECT_FALSE(row->viewWithTag(1204)) << "four places";
  row->refreshUIWithArr({Json{{"name", "甲"}}, Json{{"name", 7}}});
  EXPECT_EQ(tagged<ui::Label>(*row, 2790)->text(), "甲");
  EXPECT_EQ(tagged<ui::Label>(*row, 2791)->text(), "7");
  EXPECT_EQ(tagged<ui::Label>(*row, 2792)->text(), "");
  EXPECT_FALSE(tagged<ui::Button>(*row, 1203)->backgroundImageForState(ui::kControlStateNormal));
  EXPECT_TRUE(tagged<ui::Button>(*row, 1201)->backgroundImageForState(ui::kControlStateNormal)) << "its placeholder";

  // Channel labels are tagged from 2900 by position. Redrawing with one entry must clear the
  // second label.
  auto channels = std::make_shared<MainSecondCell>("mainSecond");
  channels->refreshWithDic({Json{{"name", "超市Ovra"}, {"pic", "a"}}, Json{{"name", "外卖Ovra"}, {"pic", "b"}},
                            Json{{"name", "鲜花Ovra"}, {"pic", "c"}}, Json{{"name", "第四"}}});
  EXPECT_EQ(tagged<ui::Label>(*channels, 2902)->text(), "鲜花Ovra");
  channels->refreshWithDic({Json{{"name", "超市Ovra"}}});
  EXPECT_EQ(tagged<ui::Label>(*channels, 2901)->text(), "");
}

TEST_F(HomeRows, AGoodsRowShowsNamesWithoutTheExpressTagAndPricesAsSent) {
  struct Case {
    Json name;
    Json price;
    const char* shownName;
    const char* shownPrice;
  };
  // Only the prefix "[Korvo快点] ", with its space, is stripped. A price shows as sent, so "9.90"
  // keeps its zero, and a non-string name prints as its text.
  const Case cases[] = {
      {"[Korvo快点] 有机菠菜", 12.5, "有机菠菜", "￥12.5"},
      {"[Korvo快点]有机菠菜", "9.90", "[Korvo快点]有机菠菜", "￥9.90"},
      {7, nullptr, "7", "￥"},
      {nullptr, Json(), "", "￥"},
  };
  auto row = std::make_shared<MainFourthCell>("mainFourth");
  for (const auto& c : cases) {
    Json entry{{"warename", c.name}, {"imageurl", ""}};
    // Both nullptr and Json() are null, so the last two cases leave the price key out and show a
    // bare sign.
    if (!c.price.is_null()) entry["dredisprice"] = c.price;
    row->refreshUIWithArr({entry});
    EXPECT_EQ(tagged<ui::Label>(*row, 1800)->text(), c.shownName);
    EXPECT_EQ(tagged<ui::Label>(*row, 4800)->text(), c.shownPrice);
    EXPECT_FALSE(row->viewWithTag(3800)->isHidden());
    EXPECT_TRUE(row->viewWithTag(3801)->isHidden()) << "a one-item row";
  }
  // Only row 0 of section 3 shows the title, which moves the background view from 10 down to 30
  // points.
  row->setIndexPath(ui::IndexPath{3, 0});
  EXPECT_FALSE(row->titleLabel_->isHidden());
  EXPECT_EQ(row->bgView_->frame().origin.y, 30);
  row->setIndexPath(ui::IndexPath{3, 2});
  EXPECT_TRUE(row->titleLabel_->isHidden());
  EXPECT_EQ(row->bgView_->frame().origin.y, 10);
}

TEST_F(HomeRows, RefreshingABannerRowLeavesOneCarouselTurning) {
  auto row = std::make_shared<MainFirstCell>("mainFirst");
  rootView()->addSubview(row);
  const std::vector<Json> banners{Json{{"url", ""}}, Json{{"url", ""}}};
  row->refreshWithArr(banners);
  // Weak pointers watch the first carousel and its timer without keeping them alive, so expiry
  // proves the row let go of them.
  const std::weak_ptr<ScrLoop> first = row->scrollView;
  const std::weak_ptr<sys::Timer> firstTimer = row->scrollView->time;
  row->refreshWithArr(banners);
  EXPECT_TRUE(first.expired());
  EXPECT_FALSE(firstTimer.lock() && firstTimer.lock()->isValid());
  EXPECT_TRUE(row->scrollView->time && row->scrollView->time->isValid());
  // Two subviews mean the old carousel was removed, not stacked under the new one.
  EXPECT_EQ(row->contentView()->subviews().size(), 2u) << "the carousel and its rule";
}

}  // namespace
}  // namespace mirevo
