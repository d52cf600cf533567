/*
 * These tests cover a carousel that shows a list of images through three pages (left, centre,
 * right). After each swipe or timed move it refills the pages around the centre image and
 * re-centres the scroll offset. The fixture's show builds a 320-wide carousel at y 50 with
 * single-letter image names, centred dots and left-aligned titles. It adds the carousel to the
 * root view, since the move timer runs only inside a window. The test driver simulates swipes and
 * advances the clock, so every timing check is a count of intervals and delays.
 */
#include "Classes/Store/AdScrollView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo {
namespace {

// The width of each carousel. It is also the content offset's x while the centre page is showing.
constexpr double kWidth = 320;

// Carousels over named images "A", "B", … in a key window, with centred
// page dots.
class AdScrollViewTest : public ui::testing::UiTest {
 protected:
  std::shared_ptr<AdScrollView> show(const std::string& names, std::vector<std::string> titles = {}) {
    auto carousel = std::make_shared<AdScrollView>(ui::Rect{0, 50, kWidth, 150}, 0);
    std::vector<std::string> images;
    // Each character becomes one image name, so "ABC" gives three images and "" gives none.
    for (char name : names) images.emplace_back(1, name);
    carousel->setImageNameArray(images);
    carousel->setPageControlShowStyle(2);
    carousel->setAdTitleArray(std::move(titles), 1);
    rootView()->addSubview(carousel);
    return carousel;
  }
  // The image each page shows, left to right ("-" for none).
  static std::string pages(const AdScrollView& carousel) {
    std::string shown;
    // Pages are read left, centre, right, with "-" for an empty page. "A--" means only the left
    // page holds an image.
    for (const auto* page : {&carousel.leftImageView(), &carousel.centerImageView(), &carousel.rightImageView()}) {
      const auto& image = (*page)->image();
      shown += image ? image->name() : "-";
    }
    return shown;
  }
  static std::string titles(const AdScrollView& carousel) {
    return carousel.leftTitleLabel()->text() + "|" + carousel.centerTitleLabel()->text() + "|" +
           carousel.rightTitleLabel()->text();
  }
  // A swipe that pages once: the finger moves 200 points and lets go.
  void swipe(const std::shared_ptr<AdScrollView>& carousel, char direction) {
    const bool toRight = direction == 'R';
    // The finger moves 200 points along y 75. A right swipe drags from 260 to 60, bringing in the
    // right page. The extra 0.1 s past the deceleration time lets the page come to rest and the
    // refill run.
    ASSERT_TRUE(driver.swipe(carousel, {toRight ? 260.0 : 60.0, 75}, {toRight ? 60.0 : 260.0, 75}))
        << driver.lastError();
    driver.advance(ui::ScrollView::kDecelerationDuration + 0.1);
  }
  // `ticks` automatic moves, each with its re-centring.
  void tick(int ticks = 1) {
    // Each move advances one interval. The re-centring delay is added once after all moves, so the
    // last move has settled when the pages are read; with 0 ticks only the delay passes.
    for (int i = 0; i < ticks; ++i) driver.advance(AdScrollView::kMoveInterval);
    driver.advance(AdScrollView::kRecentreDelay);
  }
};

TEST_F(AdScrollViewTest, SwipesAndTicksRefillThePagesAroundTheCentreImage) {
  struct Case {
    const char* images;
    const char* swipes;  // R: to the right page, L: to the left page
    int ticks;
    const char* pages;  // left, centre, right
    int64_t index;
  };
  // Worked traces. "ABC" R puts C in the centre and refills to BCA, index 2; "ABC" L gives CAB,
  // index 0. For "AB", one tick puts A in the centre and gives BAB. "ABCD" after four ticks wraps
  // back to ABC, index 1. A single image stays A-- after one R and shows AAA at index 0 after two.
  const Case cases[] = {
      {"A", "", 2, "A--", 1},       {"A", "R", 0, "A--", 1},     {"A", "RR", 0, "AAA", 0},
      {"AB", "", 0, "AB-", 1},      {"AB", "", 1, "BAB", 0},     {"AB", "", 2, "ABA", 1},
      {"AB", "R", 0, "BAB", 0},     {"AB", "L", 0, "BAB", 0},    {"ABC", "", 0, "ABC", 1},
      {"ABC", "R", 0, "BCA", 2},    {"ABC", "L", 0, "CAB", 0},   {"ABC", "LL", 0, "BCA", 2},
      {"ABC", "", 3, "ABC", 1},     {"ABC", "RL", 1, "BCA", 2},  {"ABCD", "", 1, "BCD", 2},
      {"ABCD", "", 2, "CDA", 3},    {"ABCD", "", 3, "DAB", 0},   {"ABCD", "", 4, "ABC", 1},
      {"ABCD", "LL", 0, "CDA", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.images) + " swipes " + c.swipes + " ticks " + std::to_string(c.ticks));
    auto carousel = show(c.images);
    for (const char* s = c.swipes; *s; ++s) swipe(carousel, *s);
    tick(c.ticks);
    EXPECT_EQ(pages(*carousel), c.pages);
    EXPECT_EQ(carousel->currentImageIndex(), c.index);
    const auto n = static_cast<int64_t>(std::string(c.images).size());
    // With two or more images the dots follow the centre index, and the offset returns to one page
    // width, which is the centre page.
    if (n > 1) {
      EXPECT_EQ(carousel->pageControl()->currentPage(), c.index) << "the dots follow the centre image";
      EXPECT_EQ(carousel->contentOffset(), (ui::Point{kWidth, 0}));
    }
    carousel->removeFromSuperview();
  }
}

TEST_F(AdScrollViewTest, OnlyTwoOrMoreImagesMoveByThemselves) {
  auto single = show("A");
  EXPECT_FALSE(single->isMoveTimerRunning());
  // A single image sits at offset 0, on the left page, and no timer runs. An empty list starts no
  // timer either.
  EXPECT_EQ(single->contentOffset(), (ui::Point{0, 0})) << "a single image shows on the left page";
  auto empty = show("");
  EXPECT_FALSE(empty->isMoveTimerRunning());
  auto pair = show("AB");
  EXPECT_TRUE(pair->isMoveTimerRunning());
}

TEST_F(AdScrollViewTest, AnEmptyListIgnoresSwipesAndTicks) {
  auto carousel = show("");
  // With no images, swipes and ticks change nothing: the pages stay empty, the index stays 1, and
  // there are no dots.
  swipe(carousel, 'R');
  swipe(carousel, 'R');
  swipe(carousel, 'L');
  tick(2);
  EXPECT_EQ(pages(*carousel), "---");
  EXPECT_EQ(carousel->currentImageIndex(), 1);
  EXPECT_EQ(carousel->pageControl()->numberOfPages(), 0);
}

TEST_F(AdScrollViewTest, ASwipePutsTheNextTickAFullIntervalAfterIt) {
  auto carousel = show("ABC");
  driver.advance(2.0);
  // Timeline: the swipe starts at 2.0 s and rests at 2.5 s. At 5.3 s there has still been no move,
  // even though the 3.0 s tick had been due. At 5.5 s, a full interval after the rest, C moves to
  // A, index 0.
  swipe(carousel, 'R');  // comes to rest 0.5 s later, at 2.5 s
  ASSERT_EQ(carousel->currentImageIndex(), 2);
  driver.advance(2.8);  // past the 3.0 s tick the swipe put off
  EXPECT_EQ(carousel->currentImageIndex(), 2);
  EXPECT_EQ(pages(*carousel), "BCA");
  driver.advance(0.2 + AdScrollView::kRecentreDelay);
  EXPECT_EQ(carousel->currentImageIndex(), 0);
}

TEST_F(AdScrollViewTest, ASwipeBackToTheCentrePageKeepsTheTickOnTime) {
  auto carousel = show("ABC");
  driver.advance(2.0);
  // Too short to turn the page: the view springs back to the centre.
  ASSERT_TRUE(driver.swipe(carousel, {200, 75}, {150, 75}));
  driver.advance(ui::ScrollView::kDecelerationDuration + 0.1);
  EXPECT_EQ(pages(*carousel), "ABC");
  driver.advance(0.4 + AdScrollView::kRecentreDelay);  // past 3.0 s and its re-centring
  EXPECT_EQ(carousel->currentImageIndex(), 2);
}

TEST_F(AdScrollViewTest, TitlesFollowTheirImagesAndMissingOnesAreEmpty) {
  // Three images with two titles: image C's title is empty. After one tick the pages are BCA, so
  // the titles read "b||a". Two left swipes then bring A to the centre, giving "|a|b".
  auto carousel = show("ABC", {"a", "b"});
  EXPECT_EQ(titles(*carousel), "a|b|");
  EXPECT_EQ(carousel->centerTitleLabel()->textAlignment(), ui::TextAlignment::Left);
  // The title sits 10 in from the left at y 110 of the 150-tall carousel, the carousel's full 320
  // wide and 20 high.
  EXPECT_EQ(carousel->centerTitleLabel()->frame(), (ui::Rect{10, 110, kWidth, 20}));
  tick();
  EXPECT_EQ(titles(*carousel), "b||a");
  swipe(carousel, 'L');
  swipe(carousel, 'L');
  EXPECT_EQ(titles(*carousel), "|a|b");
}

TEST_F(AdScrollViewTest, TitleStylesAlignAndStyleZeroMakesNoLabels) {
  const struct {
    int32_t style;
    ui::TextAlignment alignment;
  } cases[] = {{1, ui::TextAlignment::Left}, {2, ui::TextAlignment::Center}, {3, ui::TextAlignment::Right}};
  for (const auto& c : cases) {
    AdScrollView carousel({0, 0, kWidth, 150}, 0);
    carousel.setAdTitleArray({"a"}, c.style);
    EXPECT_EQ(carousel.leftTitleLabel()->textAlignment(), c.alignment) << c.style;
  }
  AdScrollView untitled({0, 0, kWidth, 150}, 0);
  untitled.setAdTitleArray({"a"}, 0);
  EXPECT_FALSE(untitled.leftTitleLabel());
  EXPECT_EQ(untitled.adTitleArray(), std::vector<std::string>{"a"});
}

TEST_F(AdScrollViewTest, PageDotsJoinTheSuperviewAMomentLaterWhereTheStyleSays) {
  const struct {
    int32_t style;
    ui::Rect frame;
  } cases[] = {
      {1, {10, 180, 60, 20}},
      {2, {130, 180, 60, 20}},
      {3, {260, 180, 60, 20}},
  };
  for (const auto& c : cases) {
    auto carousel = std::make_shared<AdScrollView>(ui::Rect{0, 50, kWidth, 150}, 0);
    carousel->setImageNameArray({"A", "B", "C"});
    carousel->setPageControlShowStyle(c.style);
    rootView()->addSubview(carousel);
    const auto dots = carousel->pageControl();
    EXPECT_EQ(dots->frame(), c.frame) << c.style;
    EXPECT_EQ(dots->currentPage(), 1);
    EXPECT_FALSE(dots->userInteractionEnabled);
    // The dots join the carousel's superview only after kPageControlDelay, not the carousel
    // itself. That is why each case removes them separately.
    EXPECT_FALSE(dots->superview());
    driver.advance(AdScrollView::kPageControlDelay);
    EXPECT_EQ(dots->superview(), rootView()) << c.style;
    carousel->removeFromSuperview();
    dots->removeFromSuperview();
  }
  AdScrollView plain({0, 0, kWidth, 150}, 0);
  plain.setPageControlShowStyle(0);
  // Style 0 makes no page control.
  EXPECT_FALSE(plain.pageControl());
}

TEST_F(AdScrollViewTest, TheTimerRunsOnlyInAWindowAndNeverKeepsTheCarouselAlive) {
  auto early = std::make_shared<AdScrollView>(ui::Rect{0, 0, kWidth, 150}, 0);
  early->setImageNameArray({"A", "B"});
  // Images set before the carousel is in a window start no timer. Joining the window starts it,
  // leaving stops it, and joining again restarts it.
  EXPECT_FALSE(early->isMoveTimerRunning()) << "images given before the carousel joins a window";
  rootView()->addSubview(early);
  EXPECT_TRUE(early->isMoveTimerRunning());
  early->removeFromSuperview();

  auto carousel = show("ABC");
  carousel->removeFromSuperview();
  EXPECT_FALSE(carousel->isMoveTimerRunning());
  driver.advance(10);
  EXPECT_EQ(carousel->currentImageIndex(), 1) << "no move while out of the window";

  rootView()->addSubview(carousel);
  EXPECT_TRUE(carousel->isMoveTimerRunning());
  tick();
  EXPECT_EQ(carousel->currentImageIndex(), 2);

  std::weak_ptr<AdScrollView> gone = carousel;
  carousel->removeFromSuperview();
  carousel.reset();
  // The weak pointer expires once the test drops its reference, so the running timer holds no
  // strong reference to the carousel.
  EXPECT_TRUE(gone.expired());
  driver.advance(10);  // nothing left to fire on a destroyed carousel
}

TEST_F(AdScrollViewTest, DestroyedWhileMovingLeavesNothingToFire) {
  auto carousel = show("ABC");
  // After one interval the move is under way and its re-centring is still pending. Destroying the
  // carousel at this point must leave nothing to fire when the clock runs on.
  driver.advance(AdScrollView::kMoveInterval);  // mid-move: the re-centring is still to come
  std::weak_ptr<AdScrollView> gone = carousel;
  carousel->removeFromSuperview();
  carousel.reset();
  EXPECT_TRUE(gone.expired());
  driver.advance(AdScrollView::kRecentreDelay + 1);
}

TEST_F(AdScrollViewTest, NewImagesReplaceTheRunningTimerAndStartOverOnImageOne) {
  auto carousel = show("ABC");
  tick();
  driver.advance(2.0);
  // At this point one tick and 2.0 s have passed. New images reset the pages to XY- and the index
  // to 1, and restart the timer from now. So there is no move at 2.9 s, and at 3.0 s X takes the
  // centre, giving YXY.
  carousel->setImageNameArray({"X", "Y"});
  EXPECT_EQ(pages(*carousel), "XY-");
  EXPECT_EQ(carousel->currentImageIndex(), 1);
  EXPECT_EQ(carousel->pageControl()->numberOfPages(), 2);
  driver.advance(2.9);  // the old timer would have ticked by now
  EXPECT_EQ(carousel->currentImageIndex(), 1);
  driver.advance(0.1 + AdScrollView::kRecentreDelay);
  EXPECT_EQ(carousel->currentImageIndex(), 0);
  EXPECT_EQ(pages(*carousel), "YXY");

  // A single new image stops the timer and shows only on the left page.
  carousel->setImageNameArray({"Z"});
  EXPECT_FALSE(carousel->isMoveTimerRunning());
  EXPECT_EQ(pages(*carousel), "Z--");
}

TEST_F(AdScrollViewTest, AddressImagesLoadWithoutPlaceholderFirstAndWithOneWhenRefilled) {
  auto carousel = std::make_shared<AdScrollView>(ui::Rect{0, 0, kWidth, 150}, AdScrollView::kImageTypeUrl);
  // These images load from web addresses; the checks read only the placeholder state, not a
  // downloaded image.
  carousel->setImageUrlArray({"http://127.0.0.1:9/a.png", "http://127.0.0.1:9/b.png", "http://127.0.0.1:9/c.png"});
  rootView()->addSubview(carousel);
  EXPECT_EQ(carousel->centerImageView()->imageURL(), "http://127.0.0.1:9/b.png");
  // The first fill sets the centre page's address with no placeholder, so the view has no image
  // yet. The refill after a swipe shows kPlaceholder while the new address loads.
  EXPECT_FALSE(carousel->centerImageView()->image());
  swipe(carousel, 'R');
  EXPECT_EQ(carousel->centerImageView()->imageURL(), "http://127.0.0.1:9/c.png");
  ASSERT_TRUE(carousel->centerImageView()->image());
  EXPECT_EQ(*carousel->centerImageView()->image(), ui::Image::named(AdScrollView::kPlaceholder));
}

}  // namespace
}  // namespace mirevo
