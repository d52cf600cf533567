/*
 * Drives a TableView through the UI test harness against an in-memory source that serves as both
 * its data source and its delegate. The source holds rows as nested string vectors and records
 * every cell request and selection event. Each test changes those vectors and calls the table's
 * update, scroll or selection methods. It then lets driver.settle run layout before checking what
 * was asked for, shown or reported. Cells are requested only during that layout pass, so every
 * check on asked rows or visible text comes after settle. The update tests send the log's error
 * lines to a local vector to catch mismatches between the table's changes and the source.
 */
#include "platform/ui/TableView.h"

#include "platform/sys/Log.h"

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

// A list of names in sections; writes down what the table asks.
class Source : public TableViewDataSource, public TableViewDelegate {
 public:
  // Starts with one empty section; each inner vector holds one section's row texts, so the counts
  // the table reads come straight from these sizes.
  std::vector<std::vector<std::string>> sections{{}};
  // Every index path passed to cellForRowAtIndexPath, in call order, so tests can check which rows
  // the table asked for and when.
  std::vector<IndexPath> asked;
  // Delegate select and deselect calls, recorded as text with the index path's description.
  std::vector<std::string> events;
  // Returned as the header height for every section; left empty, no height is given.
  std::optional<double> headerHeight;
  // Per-row height answer; the default gives no answer for any row.
  std::function<std::optional<double>(IndexPath)> rowHeightFor = [](IndexPath) { return std::nullopt; };
  // When false, a dequeued cell keeps the text it last showed, which lets a test see exactly what
  // reuse hands back.
  bool setTextOnReuse = true;
  // Header titles by section index; sections past its end get no title.
  std::vector<std::string> titles;
  // A row of its own, made once and never reused (a form's row with a field).
  IndexPath ownRowAt{-1, -1};
  // Handed back for ownRowAt in place of a dequeued cell, so the table gets this same object every
  // time it asks for that row.
  std::shared_ptr<TableViewCell> ownRow;

  int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(sections.size()); }
  // Indexes without a bounds check, so the table must only ask for sections below the count from
  // numberOfSectionsInTableView.
  int numberOfRowsInSection(TableView&, int s) override { return static_cast<int>(sections[static_cast<size_t>(s)].size()); }
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, IndexPath ip) override {
    asked.push_back(ip);
    // Checked before dequeueing, so the own row never takes a cell from the reuse queue.
    if (ip == ownRowAt && ownRow) return ownRow;
    auto cell = table.dequeueReusableCellWithIdentifier("row");
    const bool reused = cell != nullptr;
    if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "row");
    // A fresh cell always gets its text; a reused one only when setTextOnReuse holds.
    if (!reused || setTextOnReuse) cell->textLabel()->setText(sections[static_cast<size_t>(ip.section)][static_cast<size_t>(ip.row)]);
    return cell;
  }
  std::optional<std::string> titleForHeaderInSection(TableView&, int s) override {
    if (static_cast<size_t>(s) < titles.size()) return titles[static_cast<size_t>(s)];
    return std::nullopt;
  }
  std::optional<double> heightForHeaderInSection(TableView&, int) override { return headerHeight; }
  std::optional<double> heightForRowAtIndexPath(TableView&, IndexPath ip) override { return rowHeightFor(ip); }
  void didSelectRowAtIndexPath(TableView&, IndexPath ip) override { events.push_back("select " + ip.description()); }
  void didDeselectRowAtIndexPath(TableView&, IndexPath ip) override { events.push_back("deselect " + ip.description()); }
  std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, IndexPath) override {
    return "删除";
  }
};

// Builds the texts "row 0" up to "row n-1", which the tests later look for on screen.
std::vector<std::string> names(int n) {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back("row " + std::to_string(i));
  return v;
}

class TableViewTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // 200 points high, so with 44-point rows it holds four and a half rows.
    table = std::make_shared<TableView>(Rect{0, 64, 320, 200});
    source = std::make_shared<Source>();
    source->sections = {names(20)};
    table->dataSource = source;
    // One object serves as both data source and delegate, so its records see both sides of the
    // table.
    table->setDelegate(source);
    rootView()->addSubview(table);
  }
  std::shared_ptr<TableView> table;
  std::shared_ptr<Source> source;
};

TEST_F(TableViewTest, CellsAreAskedForInTheLayoutPassAndOnlyForRowsInView) {
  // reloadData alone asks for no cells; only the layout run by settle does.
  table->reloadData();
  EXPECT_TRUE(source->asked.empty());
  driver.settle();
  // 200 points of 44-point rows: rows 0 to 4.
  EXPECT_EQ(source->asked.size(), 5u);
  EXPECT_EQ(table->indexPathsForVisibleRows().back(), (IndexPath{0, 4}));
  // 20 rows of 44 points give a height of 880; the width follows the table's 320.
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
  // An offset of 440 brings rows 10 to 14 into view, so row 0's cell goes back to the reuse queue
  // and is handed out again.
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
  // Selecting a second row deselects the first before the new selection is reported.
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
  // The button sits inside row 2's content view, so the tap reaches it and no select event is
  // recorded.
  ASSERT_TRUE(driver.tap(plus));
  EXPECT_EQ(taps, 1);
  EXPECT_TRUE(source->events.empty());
}

TEST_F(TableViewTest, SwipeToDeleteIsOfferedOnlyToADataSourceThatCommits) {
  driver.settle();
  // With no commitEditingStyle set, the test expects the swipe to be refused.
  EXPECT_FALSE(driver.swipeToDelete(table, {0, 1}));
  std::vector<IndexPath> committed;
  source->commitEditingStyle = [&](TableView& t, TableViewCellEditingStyle style, IndexPath ip) {
    EXPECT_EQ(style, TableViewCellEditingStyle::Delete);
    committed.push_back(ip);
    // The source removes the row before telling the table, so the counts agree when the table
    // checks them.
    source->sections[0].erase(source->sections[0].begin() + ip.row);
    t.deleteRowsAtIndexPaths({ip}, TableViewRowAnimation::Automatic);
  };
  ASSERT_TRUE(driver.swipeToDelete(table, {0, 1}));
  auto button = table->cellForRowAtIndexPath({0, 1})->deleteConfirmationButton();
  ASSERT_TRUE(button);
  EXPECT_EQ(button->currentTitle(), "删除");
  // A tap on the row while its button shows only puts the button away.
  ASSERT_TRUE(driver.selectRow(table, {0, 3}));
  // The first tap only clears the swiped row and reaches no delegate method.
  EXPECT_FALSE(table->swipedRow());
  EXPECT_TRUE(source->events.empty());
  ASSERT_TRUE(driver.swipeToDelete(table, {0, 1}));
  ASSERT_TRUE(driver.tapText("删除"));
  EXPECT_EQ(committed, (std::vector<IndexPath>{{0, 1}}));
  // 20 rows less the deleted one leave 19.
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
  // The source now has 21 rows while the update claims one deletion from 20, so the table expects
  // 19.
  table->deleteRowsAtIndexPaths({{0, 0}}, TableViewRowAnimation::Fade);  // says one fewer, there is one more
  // After the mismatch the table's count follows the source, not the update.
  EXPECT_EQ(table->numberOfRowsInSection(0), 21);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("has 21 rows, expected 19"), std::string::npos);
  driver.settle();
  // Row 0 was never removed from the source, so the full reload brings it back.
  EXPECT_TRUE(driver.findByText("row 0"));
}

TEST_F(TableViewTest, RowChangesInsideAnUpdateBlockAreCheckedTogetherAtItsEnd) {
  std::vector<std::string> errors;
  sys::Log::setSinkForTesting([&](sys::Log::Level level, const std::string& line) {
    if (level == sys::Log::Level::Error) errors.push_back(line);
  });
  // Each case sets up sections, changes the source, then names the rows it deleted and inserted;
  // nested adds an empty inner block.
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> before;
    std::function<void(Source&)> change;
    std::vector<IndexPath> deleted;
    std::vector<IndexPath> inserted;
    std::set<int> insertedSections;
    bool nested;
    std::string error;  // empty: the block matches the data source
  };
  const std::vector<Case> cases{
      {"one row out and another in", {names(20)},
       [](Source& s) {
         // Deleting row 0 and inserting at 2 keep the count at 20, yet the block must still name
         // both changes.
         s.sections[0].erase(s.sections[0].begin());
         s.sections[0].insert(s.sections[0].begin() + 2, "new");
       },
       {{0, 0}}, {{0, 2}}, {}, false, ""},
      {"a row moved to another section", {names(3), names(3)},
       [](Source& s) {
         // Section 0 loses row 1 and section 1 gains a fourth row, at index 3.
         s.sections[1].push_back(s.sections[0][1]);
         s.sections[0].erase(s.sections[0].begin() + 1);
       },
       {{0, 1}}, {{1, 3}}, {}, false, ""},
      {"nested blocks, checked at the outer end", {names(20)},
       [](Source& s) { s.sections[0][0] = "new"; }, {{0, 0}}, {{0, 0}}, {}, true, ""},
      {"a new section with its rows", {names(3)},
       [](Source& s) { s.sections.insert(s.sections.begin(), std::vector<std::string>{"new", "newer"}); }, {},
       {{0, 0}, {0, 1}}, {0}, false, ""},
      {"a deletion the data source did not make", {names(20)}, [](Source&) {}, {{0, 0}}, {}, {}, false,
       "has 20 rows, expected 19"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case resets the source and reloads, so every case starts from settled, known rows.
    source->sections = c.before;
    table->reloadData();
    driver.settle();
    // Errors from the reload are dropped, so only the block's own errors are counted.
    errors.clear();
    table->beginUpdates();
    c.change(*source);
    // Sections go in before the row changes are named, so the inserted rows' paths use the new
    // section numbering.
    if (!c.insertedSections.empty()) table->insertSections(c.insertedSections, TableViewRowAnimation::Automatic);
    table->deleteRowsAtIndexPaths(c.deleted, TableViewRowAnimation::Automatic);
    // An inner pair that closes early must not run the check; only the outer endUpdates does.
    if (c.nested) {
      table->beginUpdates();
      table->endUpdates();
    }
    table->insertRowsAtIndexPaths(c.inserted, TableViewRowAnimation::Automatic);
    // Nothing is checked yet, even though the rows named so far don't match the source on their
    // own.
    EXPECT_TRUE(errors.empty());
    table->endUpdates();
    driver.settle();
    if (c.error.empty()) {
      EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
    } else {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
    // Either way the table shows the data source's rows.
    for (size_t sec = 0; sec < source->sections.size(); ++sec) {
      EXPECT_EQ(table->numberOfRowsInSection(static_cast<int>(sec)), static_cast<int>(source->sections[sec].size()));
    }
    // Every case leaves at least two rows in section 0, so indexes 0 and 1 are in range.
    const auto& first = source->sections[0];
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->textLabel()->text(), first[0]);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->textLabel()->text(), first[1]);
  }
}

TEST_F(TableViewTest, RowsInViewAndRowsAtPointsAgreeWithTheRowRectsAtUnevenHeights) {
  // Fractional heights, and empty rows, which never show.
  source->rowHeightFor = [](IndexPath ip) { return ip.row % 7 == 3 ? 0.0 : 10.1 + (ip.row % 5) * 3.3; };
  source->sections = {names(150), names(150)};
  table->reloadData();
  driver.settle();
  for (int sec = 0; sec < 2; ++sec) {
    for (int row = 0; row < 150; ++row) {
      const Rect r = table->rectForRowAtIndexPath({sec, row});
      // A zero-height row covers no point, so there is nothing to look up for it.
      if (r.height() == 0) continue;
      EXPECT_EQ(table->indexPathForRowAtPoint({10, r.minY()}), (IndexPath{sec, row}));
      EXPECT_EQ(table->indexPathForRowAtPoint({10, r.midY()}), (IndexPath{sec, row}));
    }
  }
  // A point below the content lies in no row.
  EXPECT_FALSE(table->indexPathForRowAtPoint({10, table->contentSize().height + 1}));
  // This offset brings row 50's top exactly to the view's bottom edge, a boundary case for which
  // rows count as in view.
  const double rowAtBottomEdge = table->rectForRowAtIndexPath({0, 50}).minY() - table->bounds().height();
  // The offsets cover the top, an uneven value, that edge, a spot 100 points above section 1, and
  // the end of the content.
  for (double offset : {0.0, 333.3, rowAtBottomEdge, table->rectForSection(1).minY() - 100,
                        table->contentSize().height - table->bounds().height()}) {
    SCOPED_TRACE(offset);
    table->setContentOffset({0, offset});
    driver.settle();
    const Rect view = table->bounds();
    std::vector<IndexPath> inView;
    for (int sec = 0; sec < 2; ++sec) {
      for (int row = 0; row < 150; ++row) {
        const Rect r = table->rectForRowAtIndexPath({sec, row});
        // The expected list is built from the row rects alone, apart from the table's own
        // visible-row bookkeeping.
        if (r.height() > 0 && r.intersects(view)) inView.push_back({sec, row});
      }
    }
    EXPECT_EQ(table->indexPathsForVisibleRows(), inView);
    for (const auto& ip : inView) {
      // A view keeps its centre and size, so its frame may differ in the last bit.
      const Rect shown = table->cellForRowAtIndexPath(ip)->frame();
      const Rect r = table->rectForRowAtIndexPath(ip);
      EXPECT_NEAR(shown.minY(), r.minY(), 1e-9);
      EXPECT_NEAR(shown.height(), r.height(), 1e-9);
    }
  }
}

TEST_F(TableViewTest, ReloadingRowsAsksOnlyForThoseRows) {
  driver.settle();
  source->asked.clear();
  source->sections[0][2] = "changed";
  table->reloadRowsAtIndexPaths({{0, 2}}, TableViewRowAnimation::Automatic);
  driver.settle();
  // Only the reloaded row is asked for again; the others keep their cells.
  EXPECT_EQ(source->asked, (std::vector<IndexPath>{{0, 2}}));
  EXPECT_TRUE(driver.findByText("changed"));
}

TEST_F(TableViewTest, SectionHeadersTakeTheirHeightsAndStayAtTheTopInThePlainStyle) {
  source->sections = {names(3), names(10)};
  source->titles = {"", "Dishes"};
  table->reloadData();
  driver.settle();
  // Section 0's header takes no height here.
  EXPECT_EQ(table->rectForHeaderInSection(0).height(), 0);
  // Section 1's header starts after section 0's three 44-point rows, at 132, and is 22 high.
  EXPECT_EQ(table->rectForHeaderInSection(1), (Rect{0, 132, 320, 22}));
  table->scrollToRowAtIndexPath({1, 0}, TableViewScrollPosition::Top, false);
  // Scrolling without animation moves the offset at once, to 132, the top of section 1's header.
  EXPECT_EQ(table->contentOffset().y, 132);
  table->setContentOffset({0, 300});
  driver.settle();
  auto header = table->headerViewForSection(1);
  ASSERT_TRUE(header);
  // At offset 300 the header is held at the top of the visible area while section 1's rows still
  // run on below.
  EXPECT_EQ(header->frame().minY(), 300);
  source->headerHeight = 10;
  table->reloadData();
  // reloadData takes the new header height at once, even for section 0.
  EXPECT_EQ(table->rectForHeaderInSection(0).height(), 10);
}

// The keyboard coming up shrinks a form's table under the row just tapped:
// its field goes on taking the typing while the row is out of view, and the
// row goes as any other once the editing has ended.
TEST_F(TableViewTest, ARowBeingEditedStaysWhileOutOfViewUntilItsEditingEnds) {
  source->ownRowAt = {0, 3};
  source->ownRow = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "form");
  auto field = std::make_shared<TextField>(Rect{10, 5, 300, 34});
  source->ownRow->contentView()->addSubview(field);
  table->reloadData();
  driver.settle();
  ASSERT_TRUE(driver.type(field, "MRV")) << driver.lastError();

  // Now only 100 high, the view holds rows 0 to 2 (0 to 132), which leaves row 3 at 132 to 176 out
  // of view.
  table->setFrame({0, 64, 320, 100});
  driver.settle();
  EXPECT_TRUE(field->isEditing());
  ASSERT_TRUE(driver.type(field, "10")) << driver.lastError();
  EXPECT_EQ(field->text(), "MRV10");
  EXPECT_FALSE(driver.isVisible(*field)) << "out of view all the same";
  // The table still hands back the own row while it is out of view and its field is editing.
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 3}), source->ownRow);

  ASSERT_TRUE(driver.dismissKeyboard());
  // With the editing over, the view from 10 to 110 still misses row 3, so its cell is let go.
  table->setContentOffset({0, 10});
  driver.settle();
  EXPECT_FALSE(source->ownRow->superview());
  EXPECT_FALSE(table->cellForRowAtIndexPath({0, 3}));
}

}  // namespace
}  // namespace mirevo::ui
