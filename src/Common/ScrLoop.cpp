/*
 * Runs the looping banner carousel. The constructor builds three page-sized buttons in a scroll
 * view three pages wide and keeps the middle one in view. A turn either comes from the timer,
 * through timing's slide, or from a finished drag. leftScr or backScr then moves the pictures one
 * button over, snaps the scroll view back to the middle, and loads the banner that becomes newly
 * adjacent. placeMarker then moves the marker. Buttons, timer and animations reach the carousel
 * only through the weakly held Strip.
 */
#include "Common/ScrLoop.h"

#include "Common/UIColorQZCategory.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace mirevo {
namespace {

// One recorder shared by every carousel; setClickRecorder replaces it for all of them.
ScrLoop::ClickRecorder& clickRecorder() {
  static ScrLoop::ClickRecorder recorder;
  return recorder;
}

// An empty address when the banner is not an object or its "url" is missing or not a string.
std::string pictureAddress(const Json& banner) {
  if (!banner.is_object()) return "";
  const auto it = banner.find("url");
  return it != banner.end() && it->is_string() ? it->get<std::string>() : "";
}

}  // namespace

// The carousel's ears: the strip's delegate, the page buttons' action and
// the timer's target. Only the carousel owns it, so whoever else holds it
// weakly finds it gone with the carousel.
class ScrLoop::Strip : public ui::ScrollViewDelegate {
 public:
  explicit Strip(ScrLoop& owner) : owner(owner) {}
  void scrollViewWillBeginDragging(ui::ScrollView&) override { owner.scrollViewWillBeginDragging(); }
  void scrollViewDidEndDecelerating(ui::ScrollView&) override { owner.scrollViewDidEndDecelerating(); }
  ScrLoop& owner;
};

void ScrLoop::setClickRecorder(ClickRecorder recorder) { clickRecorder() = std::move(recorder); }

ScrLoop::ScrLoop(const ui::Rect& frame, std::vector<Json> data)
    : View(frame), strip_(std::make_shared<Strip>(*this)) {
  // An empty list returns before any scroll view exists, so scrView stays null and pageButton
  // finds no buttons.
  if (data.empty()) return;
  const double w = frame.width();
  const double h = frame.height();
  page = 0;
  dataArr = std::move(data);
  total = static_cast<int64_t>(dataArr.size());
  // Carousels taller than 140 points get the large placeholder.
  holderImage = ui::Image::named(h > 140 ? kLargePlaceholder : kSmallPlaceholder);

  scrView = std::make_shared<ui::ScrollView>(bounds());
  // Pages sit at x = 0, w and 2w, and the middle one is the one on show.
  scrView->setContentSize({3 * w, h});
  scrView->setDelegate(strip_);
  scrView->showsHorizontalScrollIndicator = false;
  scrView->pagingEnabled = true;
  addSubview(scrView);

  // Middle shows banner 0, right banner 1 and left the last one; with exactly two banners, left
  // and right both show banner 1.
  if (total >= 2) {
    loadBanner(*makePageButton(w, kMiddlePageTag, true), 0);
    loadBanner(*makePageButton(2 * w, kRightPageTag, true), 1);
    loadBanner(*makePageButton(0, kLeftPageTag, false), total - 1);
    // Started in the common mode, unlike the default-mode restart after a drag.
    startTimer(sys::RunLoopMode::Common);
    scrView->setContentOffset({w, 0});
  } else {
    // A single banner gets one tappable button at the middle position, tagged as the left page, no
    // scrolling, no timer and no dots. With no middle or right button, leftScr and backScr do
    // nothing.
    loadBanner(*makePageButton(w, kLeftPageTag, true), 0);
    scrView->scrollEnabled = false;
    scrView->setContentOffset({w, 0});
    return;
  }

  // Dots are placed against the main screen's width, not the carousel's.
  const double screenWidth = ui::Screen::main().bounds().width();
  for (int64_t i = 0; i < total; ++i) {
    auto dot = std::make_shared<ui::ImageView>(dotFrame(i, total, h, screenWidth));
    dot->setImage(ui::Image::named(kDotImage));
    dot->tag = kDotTag + static_cast<int>(i);
    addSubview(dot);
  }
  redView = std::make_shared<ui::View>(dotFrame(0, total, h, screenWidth));
  redView->layer().cornerRadius = 3;
  redView->setBackgroundColor(UIColorQZCategory::colorWithHex(kMarkerColor));
  addSubview(redView);
}

ScrLoop::~ScrLoop() { stopTimer(); }

// Each button is as large as the carousel and sits at `x` in the strip.
std::shared_ptr<ui::Button> ScrLoop::makePageButton(double x, int tag, bool tappable) {
  auto button = std::make_shared<ui::Button>(ui::Rect{x, 0, frame().width(), frame().height()},
                                             ui::ButtonType::Custom);
  button->tag = tag;
  button->adjustsImageWhenHighlighted = false;
  if (tappable) {
    button->addAction(
        [weak = std::weak_ptr<Strip>(strip_)](ui::Control& sender) {
          // The action holds the Strip weakly, so a tap after the carousel is gone does nothing.
          if (auto strip = weak.lock()) strip->owner.scrBtnDown(static_cast<ui::Button&>(sender));
        },
        ui::kControlEventTouchUpInside);
  }
  scrView->addSubview(button);
  return button;
}

std::shared_ptr<ui::Button> ScrLoop::pageButton(int tag) const {
  return scrView ? std::dynamic_pointer_cast<ui::Button>(scrView->viewWithTag(tag)) : nullptr;
}

// `index` must be within dataArr; the placeholder shows until the picture loads.
void ScrLoop::loadBanner(ui::Button& button, int64_t index) const {
  button.setBackgroundImageWithURL(pictureAddress(dataArr[static_cast<size_t>(index)]),
                                   ui::kControlStateNormal, holderImage);
}

// Dots are 6 points wide and 16 apart. For 3 banners on a 320-point screen, dots 0, 1 and 2 start
// at x = 320 - 18 - 20 + 16i - 10, that is 272, 288 and 304. The last one ends 10 points from the
// right edge, 20 points above the bottom.
ui::Rect ScrLoop::dotFrame(int64_t index, int64_t count, double height, double screenWidth) {
  const double n = static_cast<double>(count);
  return {screenWidth - 6 * n - (10 * n - 10) + 16 * static_cast<double>(index) - 10, height - 20, 6, 6};
}

int64_t ScrLoop::previousIndex(int64_t page, int64_t count) { return page == 0 ? count - 1 : page - 1; }

int64_t ScrLoop::nextIndex(int64_t page, int64_t count) { return page == count - 1 ? 0 : page + 1; }

void ScrLoop::startTimer(sys::RunLoopMode mode) {
  // The guard on `time` keeps repeated window moves from stacking timers.
  if (total < 2 || time) return;
  time = sys::RunLoop::main().scheduleTimer(
      sys::Seconds(kTurnInterval), true,
      [weak = std::weak_ptr<Strip>(strip_)](sys::Timer&) {
        if (auto strip = weak.lock()) strip->owner.timing();
      },
      mode);
}

void ScrLoop::stopTimer() {
  // Resetting `time` after invalidating lets startTimer schedule a fresh one.
  if (time) time->invalidate();
  time.reset();
}

void ScrLoop::willMoveToWindow(ui::Window* newWindow) {
  if (newWindow) {
    startTimer(sys::RunLoopMode::Common);
  } else {
    stopTimer();
  }
}

void ScrLoop::timing() {
  const double w = frame().width();
  // Slides to the right page, then the completion shifts the pictures back so the middle button
  // holds them.
  View::animate(
      kSlideDuration, [this, w] { scrView->setContentOffset({2 * w, 0}); },
      // Whether the slide finished or a drag cut it short, the banners move on.
      [weak = std::weak_ptr<Strip>(strip_)](bool) {
        auto strip = weak.lock();
        if (!strip) return;
        strip->owner.leftScr();
        strip->owner.placeMarker();
      });
}

// Middle's picture moves left and right's moves to middle, and the snap back to w keeps the same
// picture on screen. For 3 banners, page 2 becomes 3, wraps to 0, and right loads banner
// nextIndex(0, 3) = 1.
void ScrLoop::leftScr() {
  auto left = pageButton(kLeftPageTag);
  auto middle = pageButton(kMiddlePageTag);
  auto right = pageButton(kRightPageTag);
  if (!left || !middle || !right) return;
  left->setBackgroundImage(middle->backgroundImageForState(ui::kControlStateNormal));
  middle->setBackgroundImage(right->backgroundImageForState(ui::kControlStateNormal));
  ++page;
  scrView->setContentOffset({frame().width(), 0});
  if (page == total) page = 0;
  loadBanner(*right, nextIndex(page, total));
}

// The mirror of leftScr: from page 0, page becomes -1 and wraps to total - 1, and left loads the
// banner before it.
void ScrLoop::backScr() {
  auto left = pageButton(kLeftPageTag);
  auto middle = pageButton(kMiddlePageTag);
  auto right = pageButton(kRightPageTag);
  if (!left || !middle || !right) return;
  right->setBackgroundImage(middle->backgroundImageForState(ui::kControlStateNormal));
  middle->setBackgroundImage(left->backgroundImageForState(ui::kControlStateNormal));
  --page;
  scrView->setContentOffset({frame().width(), 0});
  if (page < 0) page = total - 1;
  loadBanner(*left, previousIndex(page, total));
}

void ScrLoop::placeMarker() {
  // Only carousels of two or more banners have a marker; it takes the frame of the dot tagged
  // kDotTag + page.
  if (!redView) return;
  if (auto dot = viewWithTag(kDotTag + static_cast<int>(page))) redView->setFrame(dot->frame());
}

// Dragging stops the timer so it cannot slide the strip under the finger.
void ScrLoop::scrollViewWillBeginDragging() { stopTimer(); }

void ScrLoop::scrollViewDidEndDecelerating() {
  const double w = frame().width();
  // An offset past w means the user paged right (to 2w) and below w means left (to 0). An offset
  // of exactly w moves nothing.
  if (scrView->contentOffset().x > w) leftScr();
  if (scrView->contentOffset().x < w) backScr();
  placeMarker();
  // Restarted in the default mode only: it waits while any list is dragged.
  startTimer(sys::RunLoopMode::Default);
}

void ScrLoop::scrBtnDown(ui::Button& button) {
  if (const auto& record = clickRecorder()) {
    record(*this, CommonViewClick{"", "scrBtnDown", "scrBtnDown", "WebViewController", "url"});
  }
  // The delegate hears the banner index on show; a delegate already destroyed is not called.
  if (auto listener = delegate.lock()) listener->btnDown(static_cast<int32_t>(page), button);
}

void ScrLoop::describeState(std::vector<std::string>& out) const {
  View::describeState(out);
  // Shown one-based, for example "page=2/3".
  if (total >= 2) out.push_back("page=" + std::to_string(page + 1) + "/" + std::to_string(total));
}

}  // namespace mirevo
