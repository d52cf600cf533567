/*
 * Builds the picture pager's paging strip and page dots, rebuilds one image view per picture entry
 * whenever the items change, and loads pictures lazily as pages scroll into view. Entries resolve
 * to addresses through ProductModel::imageUrlOf, and the page arithmetic comes from WareBRules. A
 * process-wide store-record source, guarded by a mutex, is copied under the lock and then called
 * on a background queue while the pager is held weakly.
 */
#include "Classes/WareInfoB/WareBImageView.h"

#include <mutex>

#include "Classes/NetService/QZNetServiceStore.h"
#include "Classes/WareInfoB/ProductModel.h"
#include "Classes/WareInfoB/WareBRules.h"
#include "platform/sys/DispatchQueue.h"
#include "platform/sys/RunLoop.h"
#include "platform/ui/Screen.h"

namespace mirevo {
namespace {

// Guards the process-wide source, which setEshopInfoSource writes and setStoreWithStoreId reads.
std::mutex& sourceMutex() {
  static std::mutex mutex;
  return mutex;
}
std::shared_ptr<StoreInfoModel> storeInfoOfFacade(const std::string& storeId, const std::string& venderId) {
  return QZNetServiceStore::getEshopInfoByStoreId(storeId, venderId);
}
// A function-local static, so the facade query becomes the source on first use.
WareBImageView::EshopInfoSource& eshopInfoSource() {
  static WareBImageView::EshopInfoSource source = storeInfoOfFacade;
  return source;
}

}  // namespace

// The two ids are ignored; the delegate is set here because a constructor has no shared pointer to
// itself yet.
std::shared_ptr<WareBImageView> WareBImageView::initWithFrame(const ui::Rect& frame, const std::string&,
                                                              const std::string&) {
  auto pager = std::make_shared<WareBImageView>(frame);
  pager->photoSlider_->setDelegate(pager);
  return pager;
}

WareBImageView::WareBImageView(const ui::Rect& frame) : ui::View(frame) {
  const double screenWidth = ui::Screen::main().bounds().width();
  clipsToBounds = true;
  // The strip's height scales with the screen width at 240 points per 320, e.g. 300 on a 400-point
  // screen.
  photoSlider_ = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, frame.width(), screenWidth * 240 / 320});
  photoSlider_->setBackgroundColor(ui::Color::whiteColor());
  photoSlider_->pagingEnabled = true;
  photoSlider_->showsHorizontalScrollIndicator = false;
  addSubview(photoSlider_);
  // The dots sit 218/320 of the screen width down, inside the strip's lower part.
  pageControl_ = std::make_shared<ui::PageControl>(ui::Rect{0, screenWidth * 218 / 320, frame.width(), 20});
  pageControl_->setCurrentPage(0);
  pageControl_->pageIndicatorTintColor = ui::Color::grayColor();
  pageControl_->currentPageIndicatorTintColor = ui::Color::rgb255(244, 61, 64);
  addSubview(pageControl_);
}

void WareBImageView::setImgItems(const Json& items) {
  // A non-array input becomes an empty list, so the pager shows no pages.
  items_ = items.is_array() ? items : Json::array();
  refreshImages();
}

void WareBImageView::refreshImages() {
  const double screenWidth = ui::Screen::main().bounds().width();
  // The subview list is copied first because removing views changes the list being walked.
  for (const auto& subview : std::vector(photoSlider_->subviews())) subview->removeFromSuperview();
  imageViews_.clear();
  const int count = static_cast<int>(items_.size());
  // Each page is one screen wide; e.g. 5 entries on a 375-point screen make a strip 1875 points
  // wide.
  photoSlider_->setContentSize({count * screenWidth, kPictureHeight});
  pageControl_->setNumberOfPages(count);
  for (int i = 0; i < count; ++i) {
    auto picture = std::make_shared<ui::ImageView>(ui::Rect{i * screenWidth, 0, screenWidth, kPictureHeight});
    picture->setImage(ui::Image::named(kPlaceholder));
    // Only the first three pictures load now; the rest keep the placeholder until
    // scrollViewDidScroll reaches them.
    if (i < 3) {
      if (auto url = getImgURLByIndex(i)) picture->setImageWithURL(*url, ui::Image::named(kPlaceholder));
    }
    picture->userInteractionEnabled = true;
    picture->contentMode = ui::ContentMode::ScaleAspectFit;
    photoSlider_->addSubview(picture);
    imageViews_.push_back(picture);
  }
}

std::optional<std::string> WareBImageView::getImgURLByIndex(int index) const {
  // An out-of-range index gives none instead of reading items_.
  if (index < 0 || static_cast<size_t>(index) >= items_.size()) return std::nullopt;
  return ProductModel::imageUrlOf(items_[static_cast<size_t>(index)]);
}

void WareBImageView::scrollViewDidScroll(ui::ScrollView& strip) {
  const int page = pagerPageForOffset(strip.contentOffset().x, strip.width());
  pageControl_->setCurrentPage(page);
  // E.g. offset 400 on a 375-wide strip gives page 1, which loads pictures 0 to 2; a picture
  // already showing its address is not loaded again.
  for (int i : picturesToLoadForPage(page, static_cast<int>(imageViews_.size()))) {
    const auto url = getImgURLByIndex(i);
    if (url && imageViews_[static_cast<size_t>(i)]->imageURL() != *url) {
      imageViews_[static_cast<size_t>(i)]->setImageWithURL(*url, ui::Image::named(kLazyPlaceholder));
    }
  }
}

void WareBImageView::setEshopInfoSource(EshopInfoSource source) {
  std::lock_guard lock(sourceMutex());
  // An empty function restores the facade query.
  eshopInfoSource() = source ? std::move(source) : storeInfoOfFacade;
}

void WareBImageView::setStoreWithStoreId(const std::optional<std::string>& storeId, const std::string& venderId) {
  // The source is copied under the lock and called outside it, so a slow fetch never holds the
  // mutex.
  EshopInfoSource source;
  {
    std::lock_guard lock(sourceMutex());
    source = eshopInfoSource();
  }
  if (!source) return;
  // A missing store id is passed on as an empty text, and the pager is captured weakly so the
  // fetch does not keep it alive.
  sys::DispatchQueue::global().async(
      [weak = weakSelf<WareBImageView>(), source, store = storeId.value_or(""), venderId] {
        const auto record = source(store, venderId);
        if (!record) return;
        sys::MainQueue::async([weak, record] {
          // The record is fetched but, as before, not shown.
          (void)weak.lock();
        });
      });
}

void WareBImageView::setName(const std::string& name, const std::optional<std::string>& logoUrl) {
  // Each part is set only when its view exists, and the logo only when an address is given.
  if (logoUrl && storeLogo_) storeLogo_->setImageWithURL(*logoUrl, ui::Image::named(kStoreLogoPlaceholder));
  if (lblName_) lblName_->setText(name);
}

}  // namespace mirevo
