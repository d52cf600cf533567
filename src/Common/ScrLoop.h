#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sys/Json.h"
#include "platform/sys/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace mirevo {

// What a carousel's owner hears of taps; each operation is optional and
// does nothing unless answered. The carousel sends only the second.
class ScrLoopDelegate {
 public:
  virtual ~ScrLoopDelegate() = default;
  virtual void btnDown(int32_t index) { (void)index; }
  virtual void btnDown(int32_t index, ui::Button& btn) { (void)index, (void)btn; }
};

// A click a common view records: page parameter, event id and function, the
// next page and its parameter (no event parameter, no search fields).
struct CommonViewClick {
  std::string pageParam;
  std::string eventId;
  std::string eventFunc;
  std::string nextPageName;
  std::string nextPageParam;
};

// The looping banner strip: three page buttons inside a paging scroll view
// serve any number of banners, the middle one showing banner `page`. With
// two or more banners it turns every 5 seconds and shows one dot per
// banner with a marker on the current one; a tap records a click and tells
// the delegate the index of the banner on show. The turning timer holds the
// carousel weakly, stops while the carousel is out of a window and when it
// is destroyed, and starts again when it returns to one. Main thread only.
class ScrLoop : public ui::View {
 public:
  static constexpr double kTurnInterval = 5.0;
  static constexpr double kSlideDuration = 0.5;
  static constexpr int kLeftPageTag = 1400;
  static constexpr int kMiddlePageTag = 1401;
  static constexpr int kRightPageTag = 1402;
  static constexpr int kDotTag = 8000;
  static constexpr const char* kLargePlaceholder = "Banner_Default.png";
  static constexpr const char* kSmallPlaceholder = "ShopBanner_Default";
  static constexpr const char* kDotImage = "scrollow_dot.png";
  static constexpr const char* kMarkerColor = "#ff5757";

  // The shell records the carousel's clicks through this link (a common
  // view cannot reach the statistics hooks of the application).
  using ClickRecorder = std::function<void(const ui::View& view, const CommonViewClick& click)>;
  static void setClickRecorder(ClickRecorder recorder);

  // Builds the carousel over `data`, the banners in display order (each
  // one's "url" is its picture address); an empty list gives an empty view.
  ScrLoop(const ui::Rect& frame, std::vector<Json> data);
  ~ScrLoop() override;

  std::vector<Json> dataArr;
  ui::Image holderImage;
  std::weak_ptr<ScrLoopDelegate> delegate;
  std::shared_ptr<ui::ScrollView> scrView;
  int64_t page = 0;
  int64_t total = 0;
  std::shared_ptr<ui::View> redView;
  std::shared_ptr<sys::Timer> time;

  // Timer tick: the right page slides in, then the banners move on by one.
  void timing();
  // Advance by one banner.
  void leftScr();
  void scrBtnDown(ui::Button& button);

  void scrollViewWillBeginDragging();
  void scrollViewDidEndDecelerating();

  // The frame of dot `index` for `count` banners in a carousel `height`
  // high on a screen `screenWidth` wide.
  static ui::Rect dotFrame(int64_t index, int64_t count, double height, double screenWidth);
  // The index of the banner before and after `page`, wrapping around.
  static int64_t previousIndex(int64_t page, int64_t count);
  static int64_t nextIndex(int64_t page, int64_t count);

  void willMoveToWindow(ui::Window* newWindow) override;
  void describeState(std::vector<std::string>& out) const override;

 private:
  class Strip;
  std::shared_ptr<ui::Button> pageButton(int tag) const;
  std::shared_ptr<ui::Button> makePageButton(double x, int tag, bool tappable);
  void loadBanner(ui::Button& button, int64_t index) const;
  void backScr();
  void placeMarker();
  // Schedules the turning timer (two or more banners only).
  void startTimer(sys::RunLoopMode mode);
  void stopTimer();

  std::shared_ptr<Strip> strip_;
};

}  // namespace mirevo
