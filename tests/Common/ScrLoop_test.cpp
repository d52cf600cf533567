/*
 * Tests the banner carousel, which shows its pictures on three pages: the previous banner, the
 * current one and the next, wrapping around. Each turn, from the timer or a swipe, refills the
 * pages and scrolls back to the middle. A row of dots has a red marker that follows the current
 * page. A loopback server holds one small PNG per banner, and the fixture loads each into the
 * shared image cache before the carousel is built. The tests cover the timer's run loop mode, its
 * stop when the carousel leaves the window, taps reported to the delegate and click recorder, and
 * the one- and zero-banner cases.
 */
#include "Common/ScrLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageView.h"
#include "tests/gateway/LoopbackServer.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace mirevo {
namespace {

using testing::LoopbackServer;
using testing::Reply;

// Builds the smallest header a decoder needs: the 16 fixed bytes, then the width w and a height of
// 100 as 4-byte big-endian numbers, then 16 zero bytes. Each banner gets a different width, so its
// picture differs from the others.
std::string png(uint32_t w) {
  std::string b("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  for (uint32_t v : {w, 100u}) {
    for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xFF);
  }
  return b + std::string(16, '\0');
}

class RecordingDelegate : public ScrLoopDelegate {
 public:
  // Records the index reported for a tap and the tag of the button that was tapped.
  void btnDown(int32_t index, ui::Button& btn) override {
    indexes.push_back(index);
    tags.push_back(btn.tag);
  }
  std::vector<int32_t> indexes;
  std::vector<int> tags;
};

// Carousels in a key window over banners "A", "B", "C", … whose pictures a
// loopback server holds; the pictures are fetched once before a carousel is
// built, so its pages show them at once.
class ScrLoopTest : public ui::testing::UiTest {
 protected:
  std::vector<Json> banners(const std::string& names) {
    std::vector<Json> list;
    uint32_t width = 100;
    // Each letter names a banner, and its picture lives at /<letter>.png on the server.
    for (char name : names) {
      const std::string path = std::string("/") + name + ".png";
      Reply picture;
      picture.body = png(width++);
      picture.contentType = "image/png";
      server.reply(path, picture);
      bool loaded = false;
      // Waiting for the load to finish before the carousel is built lets its pages show the
      // pictures at once. If the load fails within 30 seconds, the test fails there.
      ui::ImageCache::shared().load(server.url(path), [&](const auto&) { loaded = true; });
      EXPECT_TRUE(sys::RunLoop::main().runUntil([&] { return loaded; }, sys::Seconds(30)));
      list.push_back(Json{{"url", server.url(path)}, {"activityUrl", name}});
    }
    return list;
  }
  std::shared_ptr<ScrLoop> show(std::vector<Json> data, double height = 150) {
    auto loop = std::make_shared<ScrLoop>(ui::Rect{0, 0, 320, height}, std::move(data));
    rootView()->addSubview(loop);
    return loop;
  }
  // The banner each page shows: its name, from the picture's address.
  std::string pages(const ScrLoop& loop) const {
    std::string shown;
    for (int tag : {ScrLoop::kLeftPageTag, ScrLoop::kMiddlePageTag, ScrLoop::kRightPageTag}) {
      auto button = std::dynamic_pointer_cast<ui::Button>(loop.scrView->viewWithTag(tag));
      const auto image = button->backgroundImageForState(ui::kControlStateNormal);
      const std::string url = image ? image->sourceUrl() : "";
      // The letter is the character just before ".png" at the end of the address. A page with no
      // image reads as "?".
      shown += url.empty() ? "?" : url.substr(url.size() - 5, 1);
    }
    return shown;
  }
  // One tick waits for the timer to fire and for the slide it starts to end.
  void tick() { driver.advance(ScrLoop::kTurnInterval + ScrLoop::kSlideDuration); }

  LoopbackServer server;
};

TEST_F(ScrLoopTest, TicksMoveThePagesAndTheMarkerAround) {
  struct Case {
    const char* banners;
    int ticks;
    const char* pages;  // left, middle, right
    int64_t page;
  };
  // With three banners the pages start as C, A, B, and each tick moves them by one, coming back to
  // CAB after three ticks. With two banners the sides both show the other banner, so the pages
  // read BAB and then ABA.
  const Case cases[] = {
      {"ABC", 0, "CAB", 0}, {"ABC", 1, "ABC", 1}, {"ABC", 2, "BCA", 2}, {"ABC", 3, "CAB", 0},
      {"AB", 0, "BAB", 0},  {"AB", 1, "ABA", 1},  {"AB", 2, "BAB", 0},
  };
  for (const auto& c : cases) {
    auto loop = show(banners(c.banners));
    for (int i = 0; i < c.ticks; ++i) tick();
    EXPECT_EQ(pages(*loop), c.pages) << c.banners << " after " << c.ticks;
    EXPECT_EQ(loop->page, c.page) << c.banners << " after " << c.ticks;
    EXPECT_EQ(loop->redView->frame(), loop->viewWithTag(ScrLoop::kDotTag + c.page)->frame());
    // After every turn the scroll view rests on the middle page at x 320.
    EXPECT_EQ(loop->scrView->contentOffset(), (ui::Point{320, 0}));
    loop->removeFromSuperview();
  }
}

TEST_F(ScrLoopTest, DotsEndTenPointsBeforeTheScreensEdgeWithTheMarkerOnTheFirst) {
  auto loop = show(banners("ABC"));
  for (int i = 0; i < 3; ++i) {
    // With three dots 16 apart, the last ends at 272 + 32 + 6 = 310, 10 short of 320. The marker
    // starts on the first dot.
    EXPECT_EQ(loop->viewWithTag(ScrLoop::kDotTag + i)->frame(), (ui::Rect{272.0 + 16 * i, 130, 6, 6}));
  }
  EXPECT_EQ(loop->redView->frame(), (ui::Rect{272, 130, 6, 6}));
  EXPECT_EQ(loop->holderImage, ui::Image::named(ScrLoop::kLargePlaceholder));
  // A carousel 140 high or less gets the small placeholder, and one 141 high gets the large one.
  EXPECT_EQ(ScrLoop(ui::Rect{0, 0, 320, 140}, banners("A")).holderImage, ui::Image::named(ScrLoop::kSmallPlaceholder));
  EXPECT_EQ(ScrLoop(ui::Rect{0, 0, 320, 141}, banners("A")).holderImage, ui::Image::named(ScrLoop::kLargePlaceholder));
}

TEST_F(ScrLoopTest, SwipingBackAndForthMovesByOneAndRestartsTheTimerInTheDefaultModeOnly) {
  auto loop = show(banners("ABC"));
  ASSERT_TRUE(loop->time);
  // The timer first runs in the common mode.
  EXPECT_EQ(loop->time->mode(), sys::RunLoopMode::Common);

  loop->scrollViewWillBeginDragging();
  // Beginning a drag stops the timer. Ending on page 0 at offset 0 moves back by one, from 0 round
  // to 2. The restarted timer runs in the default mode.
  EXPECT_FALSE(loop->time) << "no turning while the finger is down";
  loop->scrView->setContentOffset({0, 0});
  loop->scrollViewDidEndDecelerating();
  EXPECT_EQ(loop->page, 2);
  EXPECT_EQ(pages(*loop), "BCA");
  EXPECT_EQ(loop->redView->frame(), loop->viewWithTag(ScrLoop::kDotTag + 2)->frame());
  ASSERT_TRUE(loop->time);
  EXPECT_EQ(loop->time->mode(), sys::RunLoopMode::Default);

  loop->scrollViewWillBeginDragging();
  // Ending on the right page at offset 640 moves forward by one, from 2 round to 0.
  loop->scrView->setContentOffset({640, 0});
  loop->scrollViewDidEndDecelerating();
  EXPECT_EQ(loop->page, 0);
  EXPECT_EQ(pages(*loop), "CAB");
}

TEST_F(ScrLoopTest, ASlideCutShortStillMovesTheBannersOn) {
  auto loop = show(banners("ABC"));
  // Removing the slide's animation still lets the turn complete, so the pages move on as if the
  // slide had ended.
  loop->timing();
  loop->scrView->layer().removeAllAnimations();
  driver.settle();
  EXPECT_EQ(loop->page, 1);
  EXPECT_EQ(pages(*loop), "ABC");
}

TEST_F(ScrLoopTest, TheTimerStopsOutOfTheWindowAndWithTheCarouselAndHoldsItWeakly) {
  auto loop = show(banners("AB"));
  const std::weak_ptr<sys::Timer> first = loop->time;
  // Leaving the window drops the timer and stops it, so ticks no longer turn the pages.
  loop->removeFromSuperview();
  EXPECT_FALSE(loop->time);
  EXPECT_FALSE(first.lock() && first.lock()->isValid());
  tick();
  EXPECT_EQ(loop->page, 0) << "no turning out of sight";

  // Returning to the window starts a new timer in the common mode.
  rootView()->addSubview(loop);
  ASSERT_TRUE(loop->time);
  EXPECT_EQ(loop->time->mode(), sys::RunLoopMode::Common);
  tick();
  EXPECT_EQ(loop->page, 1);

  const std::weak_ptr<sys::Timer> running = loop->time;
  const std::weak_ptr<ScrLoop> weak = loop;
  loop->removeFromSuperview();
  rootView()->addSubview(loop);
  // Once the test's own pointer and the root view let go, the carousel is destroyed and its timer
  // is stopped, so the timer holds the carousel only weakly.
  loop.reset();
  rootView()->subviews().back()->removeFromSuperview();
  EXPECT_TRUE(weak.expired()) << "the timer does not keep the carousel";
  EXPECT_FALSE(running.lock() && running.lock()->isValid());
}

TEST_F(ScrLoopTest, ATapRecordsTheClickAndReportsTheBannerOnShow) {
  std::vector<std::string> recorded;
  // The click recorder is shared by all carousels; it is reset at the end so it does not reach
  // other tests.
  ScrLoop::setClickRecorder([&](const ui::View& view, const CommonViewClick& click) {
    recorded.push_back(view.className() + " " + click.eventId + " " + click.eventFunc + " " +
                       click.nextPageName + " " + click.nextPageParam + " [" + click.pageParam + "]");
  });
  auto delegate = std::make_shared<RecordingDelegate>();
  auto loop = show(banners("ABC"));
  loop->delegate = delegate;
  ASSERT_TRUE(driver.tap(loop->scrView->viewWithTag(ScrLoop::kMiddlePageTag)));
  tick();
  ASSERT_TRUE(driver.tap(loop->scrView->viewWithTag(ScrLoop::kMiddlePageTag)));
  // A tap on the middle page reports the current page as its index, 0 and then 1 after a tick, and
  // the page's tag.
  EXPECT_EQ(delegate->indexes, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(delegate->tags, (std::vector<int>{ScrLoop::kMiddlePageTag, ScrLoop::kMiddlePageTag}));
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0], "ScrLoop scrBtnDown scrBtnDown WebViewController url []");
  ScrLoop::setClickRecorder(nullptr);
}

TEST_F(ScrLoopTest, OneBannerStandsStillAndNoBannerShowsNothing) {
  auto delegate = std::make_shared<RecordingDelegate>();
  auto single = show(banners("A"));
  single->delegate = delegate;
  EXPECT_FALSE(single->time);
  EXPECT_FALSE(single->scrView->scrollEnabled);
  EXPECT_FALSE(single->redView);
  EXPECT_FALSE(single->viewWithTag(ScrLoop::kDotTag));
  // A single banner has no timer, no scrolling, no dots and no marker. Its page under the left tag
  // still reports index 0 when tapped.
  ASSERT_TRUE(driver.tap(single->scrView->viewWithTag(ScrLoop::kLeftPageTag)));
  EXPECT_EQ(delegate->indexes, (std::vector<int32_t>{0}));
  tick();
  EXPECT_EQ(single->page, 0);

  // With no banners the carousel adds no subviews and no timer, and its total is 0.
  auto empty = show({});
  EXPECT_TRUE(empty->subviews().empty());
  EXPECT_FALSE(empty->time);
  EXPECT_EQ(empty->total, 0);
}

}  // namespace
}  // namespace mirevo
