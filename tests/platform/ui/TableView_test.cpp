#include "platform/ui/TableView.h"

#include "platform/sys/Log.h"

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

// A list of names in sections; writes down what the table asks.
class Source : public TableViewDataSource, public TableViewDelegate {
 public:
  std::vector<std::vector<std::string>> sections{{}};
  std::vector<IndexPath> asked;
  std::vector<std::string> events;
  std::optional<double> headerHeight;
  bool setTextOnReuse = true;
  std::vector<std::string> titles;

  int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(sections.size()); }
  int numberOfRowsInSection(TableView&, int s) override { return static_cast<int>(sections[static_cast<size_t>(s)].size()); }
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, IndexPath ip) override {
    asked.push_back(ip);
    auto cell = table.dequeueReusableCellWithIdentifier("row");
    const bool reused = cell != nullptr;
    if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "row");
    if (!reused || setTextOnReuse) cell->textLabel()->setText(sections[static_cast<size_t>(ip.section)][static_cast<size_t>(ip.row)]);
    return cell;
  }
  std::optional<std::string> titleForHeaderInSection(TableView&, int s) override {
    if (static_cast<size_t>(s) < titles.size()) return titles[static_cast<size_t>(s)];
    return std::nullopt;
  }
  std::optional<double> heightForHeaderInSection(TableView&, int) override { return headerHeight; }
  void didSelectRowAtIndexPath(TableView&, IndexPath ip) override { events.push_back("select " + ip.description()); }
  void didDeselectRowAtIndexPath(TableView&, IndexPath ip) override { events.push_back("deselect " + ip.description()); }
  std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, IndexPath) override {
    return "删除";
  }
};

std::vector<std::string> names(int n) {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back("row " + std::to_string(i));
  return v;
}

class TableViewTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    table = std::make_shared<TableView>(Rect{0, 64, 320, 200});
    source = std::make_shared<Source>();
    source->sections = {names(20)};
    table->dataSource = source;
    table->setDelegate(source);
    rootView()->addSubview(table);
  }
  std::shared_ptr<TableView> table;
  std::shared_ptr<Source> source;
};

TEST_F(TableViewTest, CellsAreAskedForInTheLayoutPassAndOnlyForRowsInView) {
  table->reloadData();
  EXPECT_TRUE(source->asked.empty());
  driver.settle();
  // 200 points of 44-point rows: rows 0 to 4.
  EXPECT_EQ(source->asked.size(), 5u);
  EXPECT_EQ(table->indexPathsForVisibleRows().back(), (IndexPath{0, 4}));
  EXPECT_EQ(table->contentSize(), (Size{320, 880}));
  EXPECT_TRUE(driver.findByText("row 3"));
  EXPECT_FALSE(driver.findByText("row 9"));
}

TEST_F(TableViewTest, ReusedCellsComeBackWithTheirOldContent) {
  driver.settle();
  auto first = table->cellForRowAtIndexPath({0, 0});
  ASSERT_TRUE(first);
  first->setSelected(true);
  source->setTextOnReuse = false;
  table->setContentOffset({0, 44 * 10});
  driver.settle();
  // Row 0 left the screen; its cell serves a new row, still showing "row 0"
  // until the data source fills it, and no longer selected.
  bool found = false;
  for (auto& cell : table->visibleCells()) {
    if (cell == first) {
      found = true;
      EXPECT_EQ(cell->textLabel()->text(), "row 0");
      EXPECT_FALSE(cell->isSelected());
    }
  }
  EXPECT_TRUE(found);
}

TEST_F(TableViewTest, SelectingRowsTellsTheDelegateAndMovesTheSelection) {
  ASSERT_TRUE(driver.selectRow(table, {0, 1}));
  ASSERT_TRUE(driver.selectRow(table, {0, 12}));
  EXPECT_EQ(source->events, (std::vector<std::string>{"select [0, 1]", "deselect [0, 1]", "select [0, 12]"}));
  EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 12}));
  EXPECT_TRUE(table->cellForRowAtIndexPath({0, 12})->isSelected());
  table->deselectRowAtIndexPath({0, 12}, true);
  EXPECT_FALSE(table->indexPathForSelectedRow());
  EXPECT_EQ(source->events.size(), 3u);  // in code: no delegate call
}

TEST_F(TableViewTest, AButtonInsideARowTakesItsTapWithoutSelectingTheRow) {
  driver.settle();
  auto cell = table->cellForRowAtIndexPath({0, 2});
  int taps = 0;
  auto plus = std::make_shared<Button>(Rect{260, 7, 30, 30});
  plus->addAction([&](Control&) { ++taps; }, kControlEventTouchUpInside);
  cell->contentView()->addSubview(plus);
  ASSERT_TRUE(driver.tap(plus));
  EXPECT_EQ(taps, 1);
  EXPECT_TRUE(source->events.empty());
}

TEST_F(TableViewTest, SwipeToDeleteIsOfferedOnlyToADataSourceThatCommits) {
  driver.settle();
  EXPECT_FALSE(driver.swipeToDelete(table, {0, 1}));
  std::vector<IndexPath> committed;
  source->commitEditingStyle = [&](TableView& t, TableViewCellEditingStyle style, IndexPath ip) {
    EXPECT_EQ(style, TableViewCellEditingStyle::Delete);
    committed.push_back(ip);
    source->sections[0].erase(source->sections[0].begin() + ip.row);
    t.deleteRowsAtIndexPaths({ip}, TableViewRowAnimation::Automatic);
  };
  ASSERT_TRUE(driver.swipeToDelete(table, {0, 1}));
  auto button = table->cellForRowAtIndexPath({0, 1})->deleteConfirmationButton();
  ASSERT_TRUE(button);
  EXPECT_EQ(button->currentTitle(), "删除");
  // A tap on the row while its button shows only puts the button away.
  ASSERT_TRUE(driver.selectRow(table, {0, 3}));
  EXPECT_FALSE(table->swipedRow());
  EXPECT_TRUE(source->events.empty());
  ASSERT_TRUE(driver.swipeToDelete(table, {0, 1}));
  ASSERT_TRUE(driver.tapText("删除"));
  EXPECT_EQ(committed, (std::vector<IndexPath>{{0, 1}}));
  EXPECT_EQ(table->numberOfRowsInSection(0), 19);
  EXPECT_TRUE(driver.findByText("row 2"));
  EXPECT_FALSE(driver.findByText("row 1"));
}

TEST_F(TableViewTest, AnUpdateThatDoesNotMatchTheDataSourceIsReportedAndReloadsEverything) {
  driver.settle();
  std::vector<std::string> errors;
  sys::Log::setSinkForTesting([&](sys::Log::Level level, const std::string& line) {
    if (level == sys::Log::Level::Error) errors.push_back(line);
  });
  source->sections[0].push_back("extra");
  table->deleteRowsAtIndexPaths({{0, 0}}, TableViewRowAnimation::Fade);  // says one fewer, there is one more
  EXPECT_EQ(table->numberOfRowsInSection(0), 21);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("has 21 rows, expected 19"), std::string::npos);
  driver.settle();
  EXPECT_TRUE(driver.findByText("row 0"));
}

TEST_F(TableViewTest, ReloadingRowsAsksOnlyForThoseRows) {
  driver.settle();
  source->asked.clear();
  source->sections[0][2] = "changed";
  table->reloadRowsAtIndexPaths({{0, 2}}, TableViewRowAnimation::Automatic);
  driver.settle();
  EXPECT_EQ(source->asked, (std::vector<IndexPath>{{0, 2}}));
  EXPECT_TRUE(driver.findByText("changed"));
}

TEST_F(TableViewTest, SectionHeadersTakeTheirHeightsAndStayAtTheTopInThePlainStyle) {
  source->sections = {names(3), names(10)};
  source->titles = {"", "Dishes"};
  table->reloadData();
  driver.settle();
  EXPECT_EQ(table->rectForHeaderInSection(0).height(), 0);
  EXPECT_EQ(table->rectForHeaderInSection(1), (Rect{0, 132, 320, 22}));
  table->scrollToRowAtIndexPath({1, 0}, TableViewScrollPosition::Top, false);
  EXPECT_EQ(table->contentOffset().y, 132);
  table->setContentOffset({0, 300});
  driver.settle();
  auto header = table->headerViewForSection(1);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->frame().minY(), 300);
  source->headerHeight = 10;
  table->reloadData();
  EXPECT_EQ(table->rectForHeaderInSection(0).height(), 10);
}

}  // namespace
}  // namespace mirevo::ui
