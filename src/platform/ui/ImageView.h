#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/View.h"

namespace mirevo::ui {

// Shows an image: a named one, or one loaded from an address through the
// image cache with a placeholder until it arrives.
class ImageView : public View {
 public:
  ImageView();
  explicit ImageView(const Rect& frame);
  // Sized to the image.
  explicit ImageView(const Image& image);
  ~ImageView() override;

  const std::optional<Image>& image() const { return image_; }
  void setImage(std::optional<Image> image);
  const std::optional<Image>& highlightedImage() const { return highlightedImage_; }
  void setHighlightedImage(std::optional<Image> image);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);

  // Shows `placeholder` now and the image at `url` when it has loaded; a
  // later call (or setImage) replaces a load still under way.
  void setImageWithURL(const std::string& url, std::optional<Image> placeholder = std::nullopt);
  const std::string& imageURL() const { return url_; }
  // A load of imageURL is still under way.
  bool isLoadingImage() const { return ticket_.has_value(); }

  std::vector<Image> animationImages;
  double animationDuration = 0;
  void startAnimating() { animating_ = !animationImages.empty(); }
  void stopAnimating() { animating_ = false; }
  bool isAnimating() const { return animating_; }

  Size sizeThatFits(Size size) const override;
  void describeState(std::vector<std::string>& out) const override;

 private:
  void cancelLoad();
  std::optional<Image> image_;
  std::optional<Image> highlightedImage_;
  bool highlighted_ = false;
  std::string url_;
  std::optional<ImageCache::Ticket> ticket_;
  bool animating_ = false;
};

}  // namespace mirevo::ui
