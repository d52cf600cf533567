/*
 * Checks pickers and small controls. PickerView draws two columns from one object that is both
 * data source and delegate, and picking a city reloads the district column. A date picker sheet
 * keeps the chosen time on its minute interval and within its bounds, then hands it back through
 * the callback. Segmented and page controls send value-changed only on user taps. Segment titles
 * take attributes per state, with missing ones falling back.
 */
#include "platform/ui/PickerView.h"

#include <gtest/gtest.h>

#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PickerSheet.h"
#include "platform/ui/SegmentedControl.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo::ui {
namespace {

// Cities and their districts, the second column following the first.
class Regions : public PickerViewDataSource, public PickerViewDelegate {
 public:
  // Each entry is a city and its districts. Column 1's rows depend on the row selected in column
  // 0.
  std::vector<std::pair<std::string, std::vector<std::string>>> data{
      {"北京", {"朝阳区", "海淀区", "东城区"}}, {"天津", {"和平区"}}};
  std::vector<std::string> log;
  int numberOfComponentsInPickerView(PickerView&) override { return 2; }
  int numberOfRowsInComponent(PickerView& p, int c) override {
    if (c == 0) return static_cast<int>(data.size());
    // A negative selection in column 0 is treated as row 0 when counting districts.
    return static_cast<int>(data[static_cast<size_t>(p.selectedRowInComponent(0) < 0 ? 0 : p.selectedRowInComponent(0))].second.size());
  }
  std::optional<std::string> titleForRow(PickerView& p, int row, int c) override {
    if (c == 0) return data[static_cast<size_t>(row)].first;
    return data[static_cast<size_t>(p.selectedRowInComponent(0))].second[static_cast<size_t>(row)];
  }
  // Each choice is logged as "component:row". A city change reloads the districts and selects the
  // first one, so column 1 never points past the new city's list. For example, picking 天津 leaves
  // one row, 和平区, at 0.
  void didSelectRow(PickerView& p, int row, int c) override {
    log.push_back(std::to_string(c) + ":" + std::to_string(row));
    if (c == 0) {
      p.reloadComponent(1);
      p.selectRow(0, 1, true);
    }
  }
};

class PickerTest : public testing::UiTest {};

TEST_F(PickerTest, ColumnsFollowTheDataSourceAndASpinTellsTheDelegate) {
  auto picker = std::make_shared<PickerView>(Rect{0, 352, 320, 216});
  auto regions = std::make_shared<Regions>();
  picker->dataSource = regions;
  picker->delegate = regions;
  rootView()->addSubview(picker);
  picker->reloadAllComponents();
  // The arguments are component then row, as the logged "1:2" shows.
  ASSERT_TRUE(driver.selectPickerRow(picker, 1, 2));
  EXPECT_TRUE(driver.findByText("东城区"));
  ASSERT_TRUE(driver.selectPickerRow(picker, 0, 1));
  EXPECT_EQ(picker->numberOfRowsInComponent(1), 1);
  EXPECT_EQ(picker->selectedRowInComponent(1), 0);
  EXPECT_TRUE(driver.findByText("和平区"));
  // Row 5 does not exist, so selection fails and nothing is logged. The selectRow in didSelectRow
  // is not logged either.
  EXPECT_FALSE(driver.selectPickerRow(picker, 1, 5));
  EXPECT_EQ(regions->log, (std::vector<std::string>{"1:2", "0:1"}));
}

TEST_F(PickerTest, DateSheetHandsBackTheChosenTimeOnTheMinuteInterval) {
  using namespace std::chrono;
  const sys::WallTime start{seconds(1'700'000'100)};  // on a 5-minute boundary
  std::optional<sys::WallTime> picked;
  auto sheet = PickerSheet::withDatePicker("选择用餐时间", DatePickerMode::Time, start,
                                           [&](sys::WallTime t) { picked = t; });
  sheet->datePicker()->minuteInterval = 5;
  sheet->datePicker()->minimumDate = start;
  sheet->datePicker()->maximumDate = start + hours(3);
  sheet->show();
  // 17 minutes past the start becomes 15, a multiple of the 5-minute interval.
  ASSERT_TRUE(driver.pickDate(sheet->datePicker(), start + minutes(17)));
  EXPECT_EQ(sheet->datePicker()->date(), start + minutes(15));
  // Nine hours is past the maximum, so the date stops at start plus 3 hours.
  ASSERT_TRUE(driver.pickDate(sheet->datePicker(), start + hours(9)));
  EXPECT_EQ(sheet->datePicker()->date(), start + hours(3));
  // Tapping Done hands the clamped time to the callback and hides the sheet.
  ASSERT_TRUE(driver.tapText("Done"));
  EXPECT_EQ(picked, start + hours(3));
  EXPECT_FALSE(sheet->isVisible());
}

TEST_F(PickerTest, SegmentedControlAndPageControlChangeOnTapsOnly) {
  auto segments = std::make_shared<SegmentedControl>(std::vector<std::string>{"默认", "价格", "销量"});
  segments->setFrame({10, 100, 300, 29});
  int changes = 0;
  segments->addAction([&](Control&) { ++changes; }, kControlEventValueChanged);
  rootView()->addSubview(segments);
  // Selecting in code sends no value-changed action.
  segments->setSelectedSegmentIndex(0);
  ASSERT_TRUE(driver.tapText("销量"));
  EXPECT_EQ(segments->selectedSegmentIndex(), 2);
  ASSERT_TRUE(driver.tapText("销量"));
  // Tapping the segment that is already selected counts no second change.
  EXPECT_EQ(changes, 1);

  auto dots = std::make_shared<PageControl>(Rect{60, 200, 200, 20});
  dots->setNumberOfPages(3);
  dots->addAction([&](Control&) { ++changes; }, kControlEventValueChanged);
  rootView()->addSubview(dots);
  EXPECT_EQ(PageControl::sizeForNumberOfPages(3).width, 39);
  // A tap at x 250, in the right part of the 60–260 frame, takes the control from page 0 to page
  // 1.
  ASSERT_TRUE(driver.tapAt({250, 210}));
  EXPECT_EQ(dots->currentPage(), 1);
  // Page 7 is past the last of three pages, so it becomes 2. Being set in code, it adds no change,
  // leaving one count from the segment and one from the dot tap.
  dots->setCurrentPage(7);
  EXPECT_EQ(dots->currentPage(), 2);
  EXPECT_EQ(changes, 2);
}

TEST_F(PickerTest, SegmentsWithoutAttributesOfTheirStateShowTheNormalOnes) {
  struct Look {
    Font font;
    Color color;
  };
  const Look standard{Font::systemFont(13), Color::blackColor()};
  // Builds title attributes where either the font or the colour may be left unset.
  auto attrs = [](std::optional<Font> font, std::optional<Color> color) {
    TextAttributes a;
    a.font = font;
    a.foregroundColor = color;
    return a;
  };
  struct Case {
    const char* what;
    std::map<unsigned, TextAttributes> set;
    Look normal;
    Look selected;
  };
  // A state with no attributes shows the normal ones. A field missing from the selected attributes
  // takes the standard 13-point black, not the normal state's value.
  const std::vector<Case> cases{
      {"nothing set", {}, standard, standard},
      {"normal only",
       {{kControlStateNormal, attrs(Font::systemFont(15), Color::redColor())}},
       {Font::systemFont(15), Color::redColor()},
       {Font::systemFont(15), Color::redColor()}},
      {"both, the selected one without a font",
       {{kControlStateNormal, attrs(Font::systemFont(15), Color::redColor())},
        {kControlStateSelected, attrs(std::nullopt, Color::blueColor())}},
       {Font::systemFont(15), Color::redColor()},
       {Font::systemFont(13), Color::blueColor()}},
      {"selected only", {{kControlStateSelected, attrs(Font::systemFont(16), std::nullopt)}}, standard,
       {Font::systemFont(16), Color::blackColor()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto segments = std::make_shared<SegmentedControl>(std::vector<std::string>{"默认", "价格"});
    for (const auto& [state, attrs] : c.set) segments->setTitleTextAttributes(attrs, state);
    // Segment 1 is selected and segment 0 stays normal, so each label shows one state.
    segments->setSelectedSegmentIndex(1);
    rootView()->addSubview(segments);
    driver.settle();
    auto normal = std::dynamic_pointer_cast<Label>(driver.findByText("默认"));
    auto selected = std::dynamic_pointer_cast<Label>(driver.findByText("价格"));
    ASSERT_TRUE(normal && selected);
    EXPECT_EQ(normal->font(), c.normal.font);
    EXPECT_EQ(normal->textColor(), c.normal.color);
    EXPECT_EQ(selected->font(), c.selected.font);
    EXPECT_EQ(selected->textColor(), c.selected.color);
    // The control is removed so the next case's text search does not find these labels.
    segments->removeFromSuperview();
  }
}

}  // namespace
}  // namespace mirevo::ui
