/*
 * Tests CollectionView with a flow layout: item frames, content size, visible items, cell reuse
 * while scrolling, and selection reaching the delegate. Goods is both data source and delegate. It
 * answers with count items, counts the cells made by the factory registered in SetUp, and records
 * each selection.
 */
#include "platform/ui/CollectionView.h"

#include <gtest/gtest.h>

#include "platform/ui/Label.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

class GoodsCell : public CollectionViewCell {
 public:
  GoodsCell() {
    name = std::make_shared<Label>(Rect{0, 0, 100, 20});
    contentView()->addSubview(name);
  }
  std::shared_ptr<Label> name;
};

class Goods : public CollectionViewDataSource, public CollectionViewDelegate {
 public:
  int count = 9;
  // Only the registered factory raises made, so dequeues that reuse a cell do not count.
  int made = 0;
  std::vector<IndexPath> selected;
  int numberOfItemsInSection(CollectionView&, int) override { return count; }
  std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& cv, IndexPath ip) override {
    // The static cast relies on the factory registered under "collectionCell" making GoodsCell.
    auto cell = std::static_pointer_cast<GoodsCell>(cv.dequeueReusableCell("collectionCell", ip));
    cell->name->setText("goods " + std::to_string(ip.item()));
    return cell;
  }
  void didSelectItemAtIndexPath(CollectionView&, IndexPath ip) override { selected.push_back(ip); }
};

class CollectionViewTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    // The goods grid: two columns of (V/2 - 15) on a 320-point view.
    layout->itemSize = {145, 200};
    layout->minimumInteritemSpacing = 10;
    layout->minimumLineSpacing = 10;
    layout->sectionInset = {10, 10, 10, 10};
    grid = std::make_shared<CollectionView>(Rect{0, 104, 320, 414}, layout);
    goods = std::make_shared<Goods>();
    grid->registerCellClass("collectionCell", [this] {
      ++goods->made;
      return std::make_shared<GoodsCell>();
    });
    grid->dataSource = goods;
    grid->setDelegate(goods);
    rootView()->addSubview(grid);
  }
  std::shared_ptr<CollectionView> grid;
  std::shared_ptr<Goods> goods;
};

TEST_F(CollectionViewTest, FlowLayoutFillsLinesAndSpreadsThemToTheInsets) {
  driver.settle();
  // Lines step by 200 + 10 = 210, so item 2 starts the second line at y 220.
  EXPECT_EQ(grid->frameForItemAtIndexPath({0, 0}), (Rect{10, 10, 145, 200}));
  EXPECT_EQ(grid->frameForItemAtIndexPath({0, 1}), (Rect{165, 10, 145, 200}));
  EXPECT_EQ(grid->frameForItemAtIndexPath({0, 2}), (Rect{10, 220, 145, 200}));
  // A last line of one item stands at the start edge.
  EXPECT_EQ(grid->frameForItemAtIndexPath({0, 8}), (Rect{10, 850, 145, 200}));
  // The content height is 850 + 200 + 10 = 1060, counting the bottom inset.
  EXPECT_EQ(grid->contentSize(), (Size{320, 1060}));
  // The first two lines reach y 420 and meet the 414-point-tall view, so four items are visible.
  EXPECT_EQ(grid->indexPathsForVisibleItems().size(), 4u);
}

TEST_F(CollectionViewTest, ScrollingReusesCellsAndSelectionTellsTheDelegate) {
  driver.settle();
  const int first = goods->made;
  ASSERT_TRUE(driver.scroll(grid, {0, 600}));
  driver.advance(1);
  // Scrolling 600 points must reuse cells, making no more than four new ones.
  EXPECT_LE(goods->made, first + 4);
  ASSERT_TRUE(driver.selectItem(grid, {0, 7}));
  EXPECT_EQ(goods->selected, (std::vector<IndexPath>{{0, 7}}));
  EXPECT_TRUE(grid->cellForItemAtIndexPath({0, 7})->isSelected());
  EXPECT_TRUE(driver.findByText("goods 7"));
}

}  // namespace
}  // namespace mirevo::ui
