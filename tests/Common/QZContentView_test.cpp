// The section container: where its stack puts each view, what a full or a
// one-section reload removes and moves, and the touch highlight of its items.
#include "Common/QZContentView.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "Common/QZContentItem.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo {
namespace {

using ui::Rect;

// Sections of given heights, each made anew when asked, with separators
// under the sections that have one; counts what it is asked.
class StackSource : public QZContentViewDataSource {
 public:
  // One section for each entry, with that entry's height; the entry count is what the count query
  // returns.
  std::vector<double> heights;
  // The height of the separator under a section. A missing key means that section has no
  // separator.
  std::map<int64_t, double> separatorHeights;
  // Counts count queries, so a test can tell whether a change caused a full reload.
  int countQueries = 0;
  // Counts section builds, so a test can tell whether anything was rebuilt.
  int sectionQueries = 0;
  // The views last handed out, by index.
  std::map<int64_t, std::shared_ptr<ui::View>> sections;
  // The separators last handed out, by section index.
  std::map<int64_t, std::shared_ptr<ui::View>> separators;

  std::shared_ptr<ui::View> contentViewSectionAtIndex(QZContentView&, int64_t index) override {
    ++sectionQueries;
    // .at throws for an index past the heights, so a request beyond the count fails the test
    // loudly.
    auto view = std::make_shared<ui::View>(Rect{0, 0, 320, heights.at(static_cast<size_t>(index))});
    sections[index] = view;
    return view;
  }
  int64_t numberOfSectionsInConentView(QZContentView&) override {
    ++countQueries;
    return static_cast<int64_t>(heights.size());
  }
  std::shared_ptr<ui::View> separatorViewOfSection(int64_t index) override {
    const auto it = separatorHeights.find(index);
    // Returning null means no separator under this section.
    if (it == separatorHeights.end()) return nullptr;
    auto view = std::make_shared<ui::View>(Rect{0, 0, 320, it->second});
    separators[index] = view;
    return view;
  }
};

std::shared_ptr<ui::View> separatorOf(QZContentView& container, int64_t index) {
  // Separators are found by tag: kSeparatorTag plus the section index.
  return container.viewWithTag(QZContentView::kSeparatorTag + static_cast<int>(index));
}

std::vector<double> sectionTops(QZContentView& container, int64_t count) {
  std::vector<double> tops;
  for (int64_t i = 0; i < count; ++i) {
    auto section = container.sectionAtIndex(i);
    // -1 marks a missing section, so the vector comparison shows where the gap is.
    tops.push_back(section ? section->top() : -1);
  }
  return tops;
}

// A container 500 points tall over three sections of 100, 50 and 80 points,
// a 1-point separator under each of the first two.
class ContentStack : public ::testing::Test {
 protected:
  void SetUp() override {
    source->heights = {100, 50, 80};
    source->separatorHeights = {{0, 1}, {1, 1}};
    // Assigning the source alone loads nothing. The tests place sections through reloadData, or
    // through a header or footer change, which reloads.
    container->dataSource = source;
  }

  std::shared_ptr<StackSource> source = std::make_shared<StackSource>();
  std::shared_ptr<QZContentView> container = std::make_shared<QZContentView>(Rect{0, 0, 320, 500});
};

TEST_F(ContentStack, StacksSectionsAndSeparatorsBelowTheHeadMarginOrTheHeader) {
  struct Case {
    const char* name;
    double header;  // 0: none
    double footer;  // 0: none
    double footMargin;
    std::vector<double> tops;
    std::vector<double> separatorTops;
    double footerTop;
    double contentHeight;
  };
  // Tracing the first case: the head margin of 10 puts section 0 at 10, its 100 points end at 110
  // where its 1-point separator sits, section 1 starts at 111 and section 2 at 162, and the
  // content ends at 242. A 40-point header takes the margin's place and shifts everything by 30. A
  // 20-point footer sits at 242, and the 5-point foot margin brings the height to 267.
  const Case cases[] = {
      {"margin only", 0, 0, 0, {10, 111, 162}, {110, 161}, 0, 242},
      {"a header replaces the margin", 40, 0, 0, {40, 141, 192}, {140, 191}, 0, 272},
      {"footer and foot margin below", 0, 20, 5, {10, 111, 162}, {110, 161}, 242, 267},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto fresh = std::make_shared<QZContentView>(Rect{0, 0, 320, 500});
    fresh->dataSource = source;
    fresh->setHeadMargin(10);
    // The header is given y 99, yet it is expected at top 0: the container places it itself.
    if (c.header > 0) fresh->setHeaderView(std::make_shared<ui::View>(Rect{0, 99, 320, c.header}));
    if (c.footer > 0) fresh->setFooterView(std::make_shared<ui::View>(Rect{0, 0, 320, c.footer}));
    if (c.footMargin != 0) fresh->setFootMargin(c.footMargin);
    fresh->reloadData();
    EXPECT_EQ(sectionTops(*fresh, 3), c.tops);
    ASSERT_TRUE(separatorOf(*fresh, 0) && separatorOf(*fresh, 1));
    EXPECT_EQ(separatorOf(*fresh, 0)->top(), c.separatorTops[0]);
    EXPECT_EQ(separatorOf(*fresh, 1)->top(), c.separatorTops[1]);
    EXPECT_FALSE(separatorOf(*fresh, 2)) << "no separator was given for the last section";
    if (c.header > 0) {
      EXPECT_EQ(fresh->headerView()->top(), 0);
      EXPECT_EQ(fresh->headerView()->superviewPtr(), fresh.get());
    }
    if (c.footer > 0) {
      EXPECT_EQ(fresh->footerView()->top(), c.footerTop);
    }
    EXPECT_EQ(fresh->contentSize().height, c.contentHeight);
  }
}

TEST_F(ContentStack, AlwaysScrollableKeepsTheContentOnePointTallerThanTheView) {
  struct Case {
    double stack;
    bool alwaysScrollable;
    double contentHeight;
  };
  // With alwaysScrollable on, a stack of 300 or 500 in the 500-point view becomes 501, while 520
  // already scrolls and stays. With it off, the content is just the stack.
  const Case cases[] = {{300, true, 501}, {500, true, 501}, {520, true, 520}, {300, false, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stack);
    source->heights = {c.stack};
    source->separatorHeights.clear();
    container->alwaysScrollable = c.alwaysScrollable;
    container->reloadData();
    EXPECT_EQ(container->contentSize().height, c.contentHeight)
        << (c.alwaysScrollable ? "on" : "off");
  }
}

TEST_F(ContentStack, AFullReloadRemovesEverySectionTheLastOneCounted) {
  // Five 10-point sections, each with a 1-point separator.
  source->heights = {10, 10, 10, 10, 10};
  source->separatorHeights = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}};
  auto header = std::make_shared<ui::View>(Rect{0, 0, 320, 40});
  container->setHeaderView(header);
  const auto oldSections = source->sections;
  const auto oldSeparators = source->separators;
  ASSERT_EQ(oldSections.size(), 5u);

  // The count drops to three, so the reload has to remove all five earlier sections, not only the
  // three it now counts.
  source->heights = {10, 10, 10};
  container->reloadData();
  for (const auto& [index, view] : oldSections)
    EXPECT_FALSE(view->superviewPtr()) << "old section " << index;
  for (const auto& [index, view] : oldSeparators)
    EXPECT_FALSE(view->superviewPtr()) << "old separator " << index;
  EXPECT_FALSE(container->sectionAtIndex(3));
  EXPECT_FALSE(container->sectionAtIndex(4));
  EXPECT_FALSE(separatorOf(*container, 4));
  EXPECT_EQ(header->superviewPtr(), container.get()) << "the header stays";
  // The header, three sections and three separators.
  EXPECT_EQ(container->subviews().size(), 7u);
  // The 40-point header plus three sections of 10 with a 1-point separator each gives 73.
  EXPECT_EQ(container->contentSize().height, 40 + 3 * 11);

  // Without a data source the next reload still removes what the last one
  // placed, and the stack holds only the header.
  source.reset();
  container->reloadData();
  EXPECT_FALSE(container->sectionAtIndex(0));
  EXPECT_EQ(container->subviews().size(), 1u);
  EXPECT_EQ(container->contentSize().height, 40);
}

TEST_F(ContentStack, ReloadingASectionShiftsTheLaterSectionsSeparatorsAndTheFooter) {
  auto footer = std::make_shared<ui::View>(Rect{0, 0, 320, 20});
  container->setFooterView(footer);
  // With no head margin, the sections sit at 0, 101 and 152, and the footer at 152 + 80 = 232.
  ASSERT_EQ(sectionTops(*container, 3), (std::vector<double>{0, 101, 152}));
  ASSERT_EQ(footer->top(), 232);
  const auto laterSection = container->sectionAtIndex(2);
  const auto laterSeparator = separatorOf(*container, 1);
  const int counted = source->countQueries;

  source->heights = {100, 80, 80, 999};  // section 1 grows by 30; a new count is not read
  // Only section 1 is rebuilt; the count is not asked again, so the extra fourth height never
  // appears.
  container->reloadSectionAtIndex(1, true);
  EXPECT_EQ(source->countQueries, counted);
  EXPECT_FALSE(container->sectionAtIndex(3));
  const auto fresh = container->sectionAtIndex(1);
  ASSERT_EQ(fresh, source->sections[1]);
  // Tracing the shift: the new 80-point section 1 stays at 101, its kept separator moves to 181,
  // section 2 to 182 and the footer to 262, and the content is 262 + 20 = 282 tall.
  EXPECT_EQ(fresh->top(), 101);
  EXPECT_EQ(laterSeparator->top(), 181) << "the kept separator goes under the new section";
  EXPECT_EQ(container->sectionAtIndex(2), laterSection) << "later sections are moved, not remade";
  EXPECT_EQ(laterSection->top(), 182);
  EXPECT_EQ(footer->top(), 262);
  EXPECT_EQ(container->contentSize().height, 282);
  // Only the moves below the new section animate.
  EXPECT_TRUE(laterSection->layer().animationForKey("position"));
  EXPECT_FALSE(fresh->layer().animationForKey("position"));

  const int asked = source->sectionQueries;
  const double height = container->contentSize().height;
  // A negative index and one past the sections do nothing: nothing is built and the height stays.
  container->reloadSectionAtIndex(-1, false);
  container->reloadSectionAtIndex(std::numeric_limits<int64_t>::max(), false);
  EXPECT_EQ(source->sectionQueries, asked) << "an index below 0 or not found is ignored";
  EXPECT_EQ(container->contentSize().height, height);
}

TEST_F(ContentStack, AnEqualMarginOrTheSameEdgeViewDoesNotReload) {
  auto header = std::make_shared<ui::View>(Rect{0, 0, 320, 40});
  container->setHeaderView(header);
  container->setHeadMargin(10);
  const int counted = source->countQueries;
  // Each setter compares with its current value and reloads only on a change; a foot margin of 0
  // equals the default.
  container->setHeadMargin(10);
  container->setHeaderView(header);
  container->setFootMargin(0);
  EXPECT_EQ(source->countQueries, counted);

  auto other = std::make_shared<ui::View>(Rect{0, 0, 320, 60});
  container->setHeaderView(other);
  EXPECT_EQ(source->countQueries, counted + 1);
  EXPECT_FALSE(header->superviewPtr()) << "the replaced header leaves";
  // The 60-point header pushes section 0 down to 60.
  EXPECT_EQ(container->sectionAtIndex(0)->top(), 60);
}

TEST(QZContentViewSections, SectionForIdentifierFindsTheFirstItemInSubviewOrder) {
  QZContentView container(Rect{0, 0, 320, 500});
  auto plain = std::make_shared<ui::View>(Rect{0, 0, 320, 10});
  auto first = std::make_shared<QZContentItem>(Rect{0, 10, 320, 10});
  auto second = std::make_shared<QZContentItem>(Rect{0, 20, 320, 10});
  auto nested = std::make_shared<QZContentItem>(Rect{0, 0, 320, 10});
  first->identifier = "detail";
  second->identifier = "detail";
  nested->identifier = "inner";
  plain->addSubview(nested);
  for (const auto& view : {plain, std::static_pointer_cast<ui::View>(first),
                           std::static_pointer_cast<ui::View>(second)})
    container.addSubview(view);
  // Of two items with the same identifier, the earlier one in subview order is returned.
  EXPECT_EQ(container.sectionForIdentifier("detail"), first);
  EXPECT_FALSE(container.sectionForIdentifier("inner")) << "only direct subviews count";
  EXPECT_FALSE(container.sectionForIdentifier("missing"));
}

// An item on a screen, with a delegate counting its taps.
class ItemTouches : public ui::testing::UiTest {
 protected:
  struct TapCounter : QZContentItemDelegate {
    int taps = 0;
    // Counts the taps the item reports to its delegate.
    void didTapAtItemView(QZContentItem&) override { ++taps; }
  };

  void SetUp() override {
    UiTest::SetUp();
    item->delegate = counter;
    rootView()->addSubview(item);
    driver.settle();
  }
  double highlightAlpha() const {
    // -1 when there is no highlight view, so its absence does not look like alpha 0.
    return item->highlightView() ? item->highlightView()->alpha() : -1;
  }

  std::shared_ptr<QZContentItem> item = std::make_shared<QZContentItem>(Rect{0, 100, 320, 80});
  std::shared_ptr<TapCounter> counter = std::make_shared<TapCounter>();
};

TEST_F(ItemTouches, TheHighlightEndsAfterHalfASecondWhileTheFingerStaysDown) {
  item->setEnableTouchEffect(true);
  ASSERT_TRUE(item->highlightView());
  // The highlight is inserted first among the subviews, so it is drawn beneath the item's content.
  EXPECT_EQ(item->subviews().front(), item->highlightView()) << "behind everything else";
  EXPECT_EQ(highlightAlpha(), 0);

  ASSERT_TRUE(driver.drag(item, {160, 40}, {160, 40}, 1)) << driver.lastError();
  EXPECT_EQ(highlightAlpha(), 1);
  // At 0.45 s the highlight is still full, and by 0.55 s it is gone: it ends after half a second
  // even while held.
  driver.advance(0.45);
  EXPECT_EQ(highlightAlpha(), 1);
  driver.advance(0.1);
  EXPECT_EQ(highlightAlpha(), 0) << "the finger is still down";
  EXPECT_EQ(counter->taps, 0);
  ASSERT_TRUE(driver.release());
  EXPECT_EQ(counter->taps, 1) << "a touch that ends on the item is a tap, however long";

  // A second touch highlights again for its own half second.
  ASSERT_TRUE(driver.drag(item, {160, 40}, {160, 40}, 1));
  EXPECT_EQ(highlightAlpha(), 1);
  ASSERT_TRUE(driver.release());
  // Releasing within the half second ends the highlight at once.
  EXPECT_EQ(highlightAlpha(), 0);
  EXPECT_EQ(counter->taps, 2);
}

TEST_F(ItemTouches, WithoutTheEffectEveryEndedTouchStillReportsATap) {
  item->setEnableTouchEffect(true);
  // Turning the effect off removes the highlight view again.
  item->setEnableTouchEffect(false);
  EXPECT_FALSE(item->highlightView());
  EXPECT_TRUE(item->subviews().empty()) << "the highlight leaves with the effect";
  ASSERT_TRUE(driver.tap(item)) << driver.lastError();
  // Each ended touch reports a tap, with or without the effect.
  ASSERT_TRUE(driver.tap(item));
  EXPECT_EQ(counter->taps, 2);
}

}  // namespace
}  // namespace mirevo
