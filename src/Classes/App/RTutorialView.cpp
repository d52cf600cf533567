/*
 * Builds a swipe tutorial from three layers: a background scroll view, a paging scroll view
 * holding one picture per page, and a done button and page indicator on top. Pages are built
 * lazily in layoutSubviews, once names are set and the bounds are known; setLearningImageNames
 * removes them so the next layout rebuilds them. Each scroll of the paging view moves the
 * background in proportion, tracks the rounded page in previousPage_, tells the delegate when that
 * page changes and shows the done button from the last page on. Views must come from make, which
 * wires the scroll delegate and the button target.
 */
#include "Classes/App/RTutorialView.h"

#include <cmath>

#include "platform/sys/Log.h"

namespace mirevo {

// A non-positive width gives page 0 instead of dividing by it. Example: offset 480 with width 320
// is 1.5, which lround turns into page 2.
long tutorialPageForOffset(double offset, double pageWidth) {
  if (pageWidth <= 0) return 0;
  return std::lround(static_cast<float>(offset) / static_cast<float>(pageWidth));
}

// The scroll delegate and the button target both need the view's shared pointer, so they are set
// after construction; a view built with the constructor alone gets no scroll callbacks, and its
// button does nothing.
std::shared_ptr<RTutorialView> RTutorialView::make(const ui::Rect& frame) {
  auto view = std::make_shared<RTutorialView>(frame);
  view->pagesScrollView->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(view));
  view->doneButton->addTarget(view, &RTutorialView::tutorialDone, ui::kControlEventTouchUpInside);
  return view;
}

RTutorialView::RTutorialView(const ui::Rect& frame) : ui::View(frame) {
  // Both scroll views fill the bounds, resize with the view and lock to one direction.
  const auto scrollingPane = [this] {
    auto pane = std::make_shared<ui::ScrollView>(bounds());
    pane->autoresizingMask = ui::kFlexibleWidth | ui::kFlexibleHeight;
    pane->showsHorizontalScrollIndicator = false;
    pane->directionalLockEnabled = true;
    return pane;
  };
  // The order of addSubview sets the stacking: background first, then pages, with the button and
  // the indicator above them.
  backgroundScrollView = scrollingPane();
  addSubview(backgroundScrollView);
  backgroundImageView = std::make_shared<ui::ImageView>();
  backgroundScrollView->addSubview(backgroundImageView);

  pagesScrollView = scrollingPane();
  pagesScrollView->pagingEnabled = true;
  addSubview(pagesScrollView);

  doneButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
  const auto start = ui::Image::named("learn_start");
  doneButton->setBackgroundImage(start);
  doneButton->setFrame({0, 0, start.size().width, start.size().height});
  doneButton->setCenter({bounds().size.width / 2, bounds().size.height - 60});
  doneButton->setHidden(true);
  doneButton->accessibilityIdentifier = "learn_start";  // its picture carries no text
  addSubview(doneButton);

  // The indicator is 200×10 and is centred 15 points above the bottom, here and again on every
  // layout.
  pageControl = std::make_shared<ui::PageControl>(ui::Rect{0, 0, 200, 10});
  centerPageControl();
  addSubview(pageControl);

  // The badge lives inside the paging content at x 1800 and stays hidden until showHourImage
  // slides it in.
  hourImageView = std::make_shared<ui::ImageView>(ui::Rect{1800, 100, 119, 42});
  hourImageView->setImage(ui::Image::named("learn_2hour"));
  hourImageView->setHidden(true);
  pagesScrollView->addSubview(hourImageView);
  pagesScrollView->bringSubviewToFront(hourImageView.get());
  setup();
}

void RTutorialView::setup() {
  previousPage_ = 0;
  learningPages.clear();
}

void RTutorialView::setLearningImageNames(std::vector<std::string> names) {
  learningImageNames_ = std::move(names);
  // Dropping the old pages lets layoutSubviews build pages for the new names; the indicator's page
  // count follows the number of names.
  for (const auto& page : learningPages) page->removeFromSuperview();
  learningPages.clear();
  pageControl->setNumberOfPages(static_cast<int>(learningImageNames_.size()));
  setNeedsLayout();
}

void RTutorialView::setBackgroundImage(const ui::Image& image) {
  backgroundImage_ = image;
  backgroundImageView->setImage(image);
}

void RTutorialView::centerPageControl() {
  pageControl->setCenter({bounds().size.width / 2, bounds().size.height - 15});
}

void RTutorialView::layoutSubviews() {
  ui::View::layoutSubviews();
  // With no names nothing is laid out, not even the background.
  if (learningImageNames_.empty()) return;
  centerPageControl();
  const auto size = bounds().size;
  if (backgroundImage_) {
    // The background keeps its image's own width at the view's height, so it can scroll by the
    // image width minus the view width.
    backgroundImageView->setFrame({0, 0, backgroundImage_->size().width, size.height});
    backgroundScrollView->setContentSize(backgroundImageView->frame().size);
  }
  // Pages are built only once; later layouts keep their frames until the names are set again.
  if (!learningPages.empty()) return;
  for (size_t i = 0; i < learningImageNames_.size(); ++i) {
    auto page = std::make_shared<ui::ImageView>(ui::Image::named(learningImageNames_[i]));
    // Tags count from 10000, so page 0 is tagged 10000 and page 2 is tagged 10002.
    page->tag = 10000 + static_cast<int>(i);
    // Page i starts at i × width: with width 320, page 2 starts at 640, and 3 pages give a content
    // width of 960.
    page->setFrame({size.width * static_cast<double>(i), 0, size.width, size.height});
    pagesScrollView->addSubview(page);
    learningPages.push_back(page);
  }
  pagesScrollView->setContentSize(
      {size.width * static_cast<double>(learningImageNames_.size()), size.height});
  pagesScrollView->setFrame(bounds());
}

void RTutorialView::scrollViewDidScroll(ui::ScrollView& scrollView) {
  if (&scrollView != pagesScrollView.get()) return;
  const double width = bounds().size.width;
  const double x = scrollView.contentOffset().x;
  // Example: 3 pages of width 320 can scroll 960 − 320 = 640.
  const double pagesTravel = scrollView.contentSize().width - width;
  // The background follows at its own pace, but not into the bounces.
  if (x >= 0 && x <= pagesTravel && pagesTravel > 0) {
    // Proportional follow: a background image 800 wide in a view 320 wide can travel 480, so a
    // page offset of 320 of 640 puts the background at 240.
    const double backgroundTravel = backgroundScrollView->contentSize().width - width;
    backgroundScrollView->setContentOffset({backgroundTravel * x / pagesTravel, 0});
  }
  const long page = tutorialPageForOffset(x, width);
  // The delegate hears only about changes of the rounded page, not about every scroll step.
  if (page != previousPage_) {
    didPageTo(page);
    previousPage_ = page;
  }
  // Compared as unsigned numbers, as the page control counts them.
  const auto last = static_cast<unsigned long>(learningImageNames_.size()) - 1;
  // The button is hidden while the page is before the last one: with 3 names, last is 2, so it
  // shows on page 2.
  doneButton->setHidden(static_cast<unsigned long>(page) < last);
}

void RTutorialView::didPageTo(long page) {
  // The indicator and the delegate receive the same page; a delegate that no longer exists is
  // skipped.
  pageControl->setCurrentPage(static_cast<int>(page));
  if (auto delegate = tutorialDelegate.lock())
    delegate->tutorialView(*this, static_cast<unsigned>(page));
}

void RTutorialView::tutorialDone() {
  // This is the done button's touch-up-inside action.
  if (auto delegate = tutorialDelegate.lock()) delegate->tutorialDidFinish(*this);
}

void RTutorialView::showHourImage() {
  // Runs only while the badge is hidden, so later calls do not restart the animation; nothing
  // hides it again.
  if (!hourImageView->isHidden()) return;
  sys::Log::debug("RTutorialView", "show animate");
  const double width = bounds().size.width;
  hourImageView->setHidden(false);
  // Starts one page to the right at alpha 0.2 and slides in over 0.4 s to 25 points into the third
  // page: with width 320, x goes from 960 to 665.
  hourImageView->setFrame({3 * width, 125, 119, 42});
  hourImageView->setAlpha(0.2);
  // The closure holds its own shared pointer, so the badge outlives the animation even if the view
  // drops it.
  auto badge = hourImageView;
  ui::View::animate(0.4, [badge, width] {
    badge->setFrame({2 * width + 25, 125, 119, 42});
    badge->setAlpha(1.0);
  });
}

}  // namespace mirevo
