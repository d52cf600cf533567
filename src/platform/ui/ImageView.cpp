/*
 * Shows an image or a highlighted image, or one fetched through the shared image cache.
 * setImageWithURL shows the placeholder and keeps the cache's ticket while the load is pending.
 * setImage, a new URL or destruction cancels that ticket.
 */
#include "platform/ui/ImageView.h"

namespace mirevo::ui {

ImageView::ImageView() { userInteractionEnabled = false; }

ImageView::ImageView(const Rect& frame) : View(frame) { userInteractionEnabled = false; }

ImageView::ImageView(const Image& image) : View(Rect{{0, 0}, image.size()}), image_(image) {
  userInteractionEnabled = false;
}

ImageView::~ImageView() { cancelLoad(); }

void ImageView::cancelLoad() {
  if (ticket_) ImageCache::shared().cancel(*ticket_);
  ticket_.reset();
}

void ImageView::setImage(std::optional<Image> image) {
  cancelLoad();
  url_.clear();
  image_ = std::move(image);
  setNeedsDisplay();
}

void ImageView::setHighlightedImage(std::optional<Image> image) {
  highlightedImage_ = std::move(image);
  setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  setNeedsDisplay();
}

void ImageView::setImageWithURL(const std::string& url, std::optional<Image> placeholder) {
  cancelLoad();
  url_ = url;
  image_ = std::move(placeholder);
  setNeedsDisplay();
  // A view not held by a shared_ptr captures an empty weak_ptr, so its loaded image never arrives.
  std::weak_ptr<ImageView> weak =
      weak_from_this().expired() ? std::weak_ptr<ImageView>() : std::static_pointer_cast<ImageView>(shared_from_this());
  ticket_ = ImageCache::shared().load(url, [weak, url](const std::optional<Image>& loaded) {
    auto self = weak.lock();
    // A late reply for an address this view has since replaced is ignored.
    if (!self || self->url_ != url) return;
    self->ticket_.reset();
    // A failed load keeps the placeholder.
    if (loaded) self->image_ = loaded;
    self->setNeedsDisplay();
  });
}

Size ImageView::sizeThatFits(Size) const { return image_ ? image_->size() : Size{}; }

void ImageView::describeState(std::vector<std::string>& out) const {
  View::describeState(out);
  const auto& shown = (highlighted_ && highlightedImage_) ? highlightedImage_ : image_;
  if (shown) out.push_back("image=" + shown->description());
  // Reported as loading until the shown image carries this address as its source, so a placeholder
  // still on show counts as loading.
  if (!url_.empty() && (!shown || shown->sourceUrl() != url_)) out.push_back("loading=" + url_);
  if (animating_) out.push_back("animating-images");
}

}  // namespace mirevo::ui
