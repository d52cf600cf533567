/*
 * An endless paging carousel built from three image views over content three pages wide, resting
 * on the middle page. After each page change, `recentre` shifts the image index, reloads the pages
 * with the previous, current and next image, and jumps back to the middle without animation, so
 * scrolling never reaches an end. A repeating timer animates to the right page while the view is
 * in a window, and a delayed call recentres after that move. The page control, when made, is added
 * to the superview after a delay. Timers and delayed calls reach the view only through a weak
 * pointer to `Listener`.
 */
#include "Classes/Store/AdScrollView.h"

#include <cmath>

#include "platform/ui/Image.h"

namespace mirevo {
namespace {

constexpr const char* kRecentreKey = "recentre";
constexpr const char* kPageControlKey = "pageControl";
constexpr double kTitleInset = 10;
constexpr double kTitleBottom = 40;
constexpr double kTitleHeight = 20;
constexpr double kDotWidth = 20;
constexpr double kDotHeight = 20;

// i modulo n, always in 0 ..< n (n > 0).
int64_t wrapped(int64_t i, int64_t n) { return ((i % n) + n) % n; }

// Offsets within half a point count as equal, which absorbs fractional positions left by paging.
bool near(double a, double b) { return std::fabs(a - b) < 0.5; }

// Style 1 is left, 2 is centred and any other value is right; callers treat style 0 as "no
// labels".
ui::TextAlignment titleAlignment(int32_t style) {
  if (style == 1) return ui::TextAlignment::Left;
  if (style == 2) return ui::TextAlignment::Center;
  return ui::TextAlignment::Right;
}

}  // namespace

// The carousel's ears: its scroll delegate and the target of its timer and
// delayed calls. Only the carousel owns it, so whoever holds it weakly
// finds it gone with the carousel.
class AdScrollView::Listener : public ui::ScrollViewDelegate {
 public:
  explicit Listener(AdScrollView& owner) : owner(owner) {}
  void scrollViewDidEndDecelerating(ui::ScrollView&) override { owner.recentre(); }
  // A drag let go exactly on a page comes to rest without decelerating.
  void scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) override {
    if (!willDecelerate) owner.recentre();
  }
  AdScrollView& owner;
};

AdScrollView::AdScrollView(const ui::Rect& frame, int32_t imageType)
    : ScrollView(frame), imageType_(imageType), listener_(std::make_shared<Listener>(*this)) {
  const double w = frame.width();
  const double h = frame.height();
  pagingEnabled = true;
  bounces = false;
  showsHorizontalScrollIndicator = false;
  showsVerticalScrollIndicator = false;
  // Content is three pages wide and starts on the middle page, so the user can page one step
  // either way.
  setContentSize({3 * w, h});
  setContentOffset({w, 0});
  setDelegate(listener_);
  leftImageView_ = std::make_shared<ui::ImageView>(ui::Rect{0, 0, w, h});
  centerImageView_ = std::make_shared<ui::ImageView>(ui::Rect{w, 0, w, h});
  rightImageView_ = std::make_shared<ui::ImageView>(ui::Rect{2 * w, 0, w, h});
  addSubview(leftImageView_);
  addSubview(centerImageView_);
  addSubview(rightImageView_);
}

AdScrollView::~AdScrollView() {
  stopMoveTimer();
  // Cancels both keyed delayed calls of this object, the re-centring and the page-control
  // insertion.
  sys::RunLoop::main().cancelPerforms(this);
}

const std::vector<std::string>& AdScrollView::activeImages() const {
  return imageType_ == kImageTypeUrl ? imageUrlArray_ : imageNameArray_;
}

void AdScrollView::setImageUrlArray(std::vector<std::string> urls) {
  setImages(imageUrlArray_, std::move(urls), true);
}

void AdScrollView::setImageNameArray(std::vector<std::string> names) {
  setImages(imageNameArray_, std::move(names), false);
}

// `recentre` and the timer read the array chosen by `imageType_`, not necessarily the one just set
// here.
void AdScrollView::setImages(std::vector<std::string>& target, std::vector<std::string> images, bool fromUrls) {
  // New images replace the old ones outright: their timer, a pending
  // re-centring and what the pages showed.
  stopMoveTimer();
  sys::RunLoop::main().cancelPerform(this, kRecentreKey);
  timerMove_ = false;
  target = std::move(images);
  // `index_` 1 matches the centre page, which shows image 1 of the initial fill.
  index_ = 1;
  for (auto* page : {&leftImageView_, &centerImageView_, &rightImageView_}) (*page)->setImage(std::nullopt);

  const size_t n = target.size();
  const double w = frame().width();
  // The first fill loads without a placeholder.
  if (n >= 1) loadPage(*leftImageView_, target[0], fromUrls, false);
  if (n >= 2) loadPage(*centerImageView_, target[1], fromUrls, false);
  if (n >= 3) loadPage(*rightImageView_, target[2], fromUrls, false);
  // With a single image, the offset is 0 so the left page, which holds it, is the one shown.
  setContentOffset({n == 1 ? 0 : w, 0});
  if (pageControl_) {
    pageControl_->setNumberOfPages(static_cast<int>(n));
    pageControl_->setCurrentPage(1);
  }
  // Outside a window the timer is not started here; `willMoveToWindow` starts it later.
  if (window()) startMoveTimer();
}

void AdScrollView::setAdTitleArray(std::vector<std::string> titles, int32_t style) {
  adTitleArray_ = std::move(titles);
  // Style 0 keeps the titles but neither makes nor realigns labels.
  if (style == 0) return;
  const auto alignment = titleAlignment(style);
  // Labels are made once, on the first non-zero style; later calls only realign and retitle them.
  if (!leftTitleLabel_) {
    leftTitleLabel_ = makeTitleLabel(*leftImageView_, alignment);
    centerTitleLabel_ = makeTitleLabel(*centerImageView_, alignment);
    rightTitleLabel_ = makeTitleLabel(*rightImageView_, alignment);
  }
  for (auto* label : {&leftTitleLabel_, &centerTitleLabel_, &rightTitleLabel_}) (*label)->setTextAlignment(alignment);
  showTitle(leftTitleLabel_, 0);
  showTitle(centerTitleLabel_, 1);
  showTitle(rightTitleLabel_, 2);
}

std::shared_ptr<ui::Label> AdScrollView::makeTitleLabel(ui::ImageView& page, ui::TextAlignment alignment) const {
  const double h = frame().height();
  auto label = std::make_shared<ui::Label>(ui::Rect{kTitleInset, h - kTitleBottom, frame().width(), kTitleHeight});
  label->setTextAlignment(alignment);
  page.addSubview(label);
  return label;
}

void AdScrollView::showTitle(const std::shared_ptr<ui::Label>& label, size_t image) const {
  // A title list shorter than the images leaves the rest untitled.
  if (label) label->setText(image < adTitleArray_.size() ? adTitleArray_[image] : std::string());
}

void AdScrollView::setPageControlShowStyle(int32_t style) {
  if (style == 0) return;
  // The dot count comes from the images set by the time of the call. For example, five images give
  // a row 100 wide, which centred style places at w / 2 - 50.
  const auto pages = static_cast<int>(activeImages().size());
  const auto& f = frame();
  const double width = kDotWidth * pages;
  // `minY` is used because the control goes into the superview, whose coordinates the frame is in.
  // It covers the carousel's bottom 20 points.
  ui::Rect dots{0, f.minY() + f.height() - kDotHeight, width, kDotHeight};
  if (style == 1) {
    dots.origin.x = kTitleInset;
  } else if (style == 2) {
    dots.origin.x = f.width() / 2 - width / 2;
  } else {
    dots.origin.x = f.width() - width;
  }
  pageControl_ = std::make_shared<ui::PageControl>(dots);
  pageControl_->setNumberOfPages(pages);
  pageControl_->setCurrentPage(1);
  pageControl_->userInteractionEnabled = false;
  // The closure reads `pageControl_` when it fires, and does nothing if the carousel is gone or
  // has no superview.
  sys::RunLoop::main().performAfter(this, kPageControlKey, sys::Seconds(kPageControlDelay),
                                    [weak = std::weak_ptr<Listener>(listener_)] {
                                      auto listener = weak.lock();
                                      if (!listener) return;
                                      auto& owner = listener->owner;
                                      if (auto parent = owner.superview()) parent->addSubview(owner.pageControl_);
                                    });
}

void AdScrollView::moveToNextImage() {
  if (activeImages().size() < 2) return;
  setContentOffset({2 * frame().width(), 0}, true);
  // `timerMove_` marks the move as automatic so that `recentre` leaves the timer's schedule alone.
  timerMove_ = true;
  // If a delegate callback has already recentred, the offset is back at w and this call returns
  // without changing anything.
  sys::RunLoop::main().performAfter(this, kRecentreKey, sys::Seconds(kRecentreDelay),
                                    [weak = std::weak_ptr<Listener>(listener_)] {
                                      if (auto listener = weak.lock()) listener->owner.recentre();
                                    });
}

void AdScrollView::recentre() {
  const auto n = static_cast<int64_t>(activeImages().size());
  if (n == 0) return;
  const double w = frame().width();
  const double x = contentOffset().x;
  int64_t step = 0;
  // For example, with n = 5, `index_` 4 and the offset at 2w: the step is +1, `index_` becomes 0,
  // and the pages show images 4, 0 and 1.
  if (near(x, 0)) {
    step = -1;
  } else if (near(x, 2 * w)) {
    step = 1;
  } else {
    return;
  }
  index_ = wrapped(index_ + step, n);
  // The dots move by the same step from their own current page. Both they and `index_` start at 1,
  // so they stay equal.
  if (pageControl_) pageControl_->setCurrentPage(static_cast<int>(wrapped(pageControl_->currentPage() + step, n)));

  const auto previous = static_cast<size_t>(wrapped(index_ - 1, n));
  const auto current = static_cast<size_t>(index_);
  const auto next = static_cast<size_t>(wrapped(index_ + 1, n));
  const auto& images = activeImages();
  const bool fromUrls = imageType_ == kImageTypeUrl;
  loadPage(*leftImageView_, images[previous], fromUrls, true);
  loadPage(*centerImageView_, images[current], fromUrls, true);
  loadPage(*rightImageView_, images[next], fromUrls, true);
  showTitle(leftTitleLabel_, previous);
  showTitle(centerTitleLabel_, current);
  showTitle(rightTitleLabel_, next);
  // The jump back to the middle is not animated; the middle page now holds the image just scrolled
  // to, so nothing visibly moves.
  setContentOffset({w, 0});

  // A move by the user puts the next automatic one a full interval away.
  if (!timerMove_ && moveTimer_) {
    stopMoveTimer();
    startMoveTimer();
  }
  timerMove_ = false;
}

void AdScrollView::loadPage(ui::ImageView& page, const std::string& image, bool fromUrl, bool withPlaceholder) {
  if (fromUrl) {
    // The placeholder is used only after the first fill, while a page loads its new URL.
    page.setImageWithURL(image, withPlaceholder ? std::optional(ui::Image::named(kPlaceholder)) : std::nullopt);
  } else {
    page.setImage(ui::Image::named(image));
  }
}

void AdScrollView::startMoveTimer() {
  // A running timer is never doubled, and fewer than two images give nothing to move to.
  if (moveTimer_ || activeImages().size() < 2) return;
  timerMove_ = false;
  moveTimer_ = sys::RunLoop::main().scheduleTimer(sys::Seconds(kMoveInterval), true,
                                                 [weak = std::weak_ptr<Listener>(listener_)](sys::Timer&) {
                                                   if (auto listener = weak.lock()) listener->owner.moveToNextImage();
                                                 });
}

void AdScrollView::stopMoveTimer() {
  if (moveTimer_) moveTimer_->invalidate();
  moveTimer_.reset();
}

void AdScrollView::willMoveToWindow(ui::Window* newWindow) {
  ScrollView::willMoveToWindow(newWindow);
  // The timer runs only while the carousel is in a window.
  if (newWindow) {
    startMoveTimer();
  } else {
    stopMoveTimer();
  }
}

void AdScrollView::describeState(std::vector<std::string>& out) const {
  ScrollView::describeState(out);
  const auto n = activeImages().size();
  // The modulo covers `index_` 1 left by `setImages` with one image, which shows "image=1/1".
  // Index 0 of 3 shows "image=1/3".
  if (n > 0) out.push_back("image=" + std::to_string(index_ % static_cast<int64_t>(n) + 1) + "/" + std::to_string(n));
}

}  // namespace mirevo
