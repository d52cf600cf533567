// The flower list's views: the title split and row heights as tables, a
// reused card returning to its height, and the delivery bar's text.
#include <gtest/gtest.h>

#include "Classes/Flower/FlowerListAddressView.h"
#include "Classes/Flower/FlowerListItemCell.h"
#include "platform/ui/TextMetrics.h"

namespace mirevo {
namespace {

// The title is split at underscores: the text before the first underscore is the name, and the
// text between the first and second is the words. Anything after a second underscore is dropped,
// and a missing part comes back empty. For example, "红玫瑰_热恋_礼盒" gives the name 红玫瑰 and the words
// 热恋.
TEST(FlowerListTitle, TheNameComesBeforeTheFirstUnderscoreAndTheWordsBeforeTheSecond) {
  struct Case {
    const char* title;
    const char* name;
    const char* words;
  };
  const Case cases[] = {
      {"红玫瑰11枝_热恋", "红玫瑰11枝", "热恋"},
      {"红玫瑰_热恋_礼盒", "红玫瑰", "热恋"},
      {"红玫瑰", "红玫瑰", ""},
      {"_热恋", "", "热恋"},
      {"红玫瑰_", "红玫瑰", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    const auto split = FlowerListItemCell::splitTitle(c.title);
    // Streaming the title tags any failing expectation with the case that caused it.
    EXPECT_EQ(split.name, c.name) << c.title;
    EXPECT_EQ(split.words, c.words) << c.title;
  }
}

TEST(FlowerListRowHeight, WordsBeyondTwentyPointsGrowTheRow) {
  const std::string oneLine = "热恋";
  std::string manyWords;
  for (int i = 0; i < 40; ++i) manyWords += "永远爱你 ";
  // The words are measured with the same 14-point system font and 280-point width the row is
  // expected to use. The assert makes sure they really wrap past 20 points, so the growth case
  // below is exercised.
  const double tall = ui::TextMetrics::boundingSize(manyWords, ui::Font::systemFont(14), {280, 1000}).height;
  ASSERT_GT(tall, 20);
  EXPECT_EQ(FlowerListItemCell::adaptiveHeightWithText(""), 378);
  EXPECT_EQ(FlowerListItemCell::adaptiveHeightWithText(oneLine), 378);
  // A row starts at 378 and grows only by the part of the words' height above 20. Words measuring
  // 60 high give 378 + 40 = 418.
  EXPECT_EQ(FlowerListItemCell::adaptiveHeightWithText(manyWords), 378 + tall - 20);
  EXPECT_EQ(FlowerListItemCell::priceText(12.5), "￥ 12.50");
}

TEST(FlowerListItemCell, AReusedCardReturnsToItsHeight) {
  auto cell = std::make_shared<FlowerListItemCell>();
  FlowerListItemModel item;
  std::string words;
  for (int i = 0; i < 40; ++i) words += "永远爱你 ";
  item.title = "红玫瑰_" + words;
  item.price = 12.5;
  // The same cell is filled first with long words and then with short ones. The card must shrink
  // back rather than keep its grown height.
  cell->showDataWithFlowerItemModel(item);
  const double tall = cell->card->frame().height();
  item.title = "红玫瑰_热恋";
  cell->showDataWithFlowerItemModel(item);
  EXPECT_LT(cell->card->frame().height(), tall);
  EXPECT_EQ(cell->card->frame().height(), 378 - 10);
  // After the shrink, the price still sits 10 points below the words and the look button 5 points
  // below them. This shows the labels are placed again on every fill.
  EXPECT_EQ(cell->priceLabel->frame().minY(), cell->wordsLabel->frame().maxY() + 10);
  EXPECT_EQ(cell->lookButton->frame().minY(), cell->wordsLabel->frame().maxY() + 5);
  EXPECT_EQ(cell->nameLabel->text(), "红玫瑰");
}

TEST(FlowerListAddressView, ShowsWhereFlowersGoOrAsksForAnAddress) {
  auto bar = FlowerListAddressView::make({0, 0, 320, 30});
  EXPECT_EQ(bar->label->text(), "请添加地址");
  bar->setAddress("国贸大厦");
  EXPECT_EQ(bar->label->text(), "送至:国贸大厦");
  int taps = 0;
  bar->actionBlock = [&] { ++taps; };
  bar->action();
  EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace mirevo
