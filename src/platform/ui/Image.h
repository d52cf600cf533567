#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace mirevo::ui {

struct Drawing;

// An image: its size in points and where it came from (a bundle name, a
// download, a colour, a drawing). Pixels are not kept; what a screen can ask
// of an image is its size, scale, caps and identity. The empty image (size
// zero) is what a missing name or undecodable data gives.
class Image {
 public:
  enum class RenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };

  Image() = default;

  // The bundle image of that name ("learn_1", "nav_back.png"); the empty
  // image, still carrying the name, when the bundle has none.
  static Image named(std::string_view name);
  // An image of one colour (1 x 1 point at scale 1 unless a size is given).
  static Image withColor(const Color& color, Size size = {1, 1});
  // An image decoded from downloaded bytes (PNG, GIF or JPEG header); none
  // when the bytes are no image.
  static std::optional<Image> fromData(std::string_view bytes, double scale = 1);
  // Reads the pixel size of PNG, GIF or JPEG bytes.
  static std::optional<Size> pixelSize(std::string_view bytes);

  bool isEmpty() const { return size_.width <= 0 || size_.height <= 0; }
  const std::string& name() const { return name_; }
  Size size() const { return size_; }
  double scale() const { return scale_; }
  const std::optional<Color>& fillColor() const { return fillColor_; }
  const std::string& sourceUrl() const { return sourceUrl_; }
  EdgeInsets capInsets() const { return capInsets_; }
  bool isResizable() const { return resizable_; }
  RenderingMode renderingMode() const { return renderingMode_; }
  const std::shared_ptr<const Drawing>& drawing() const { return drawing_; }

  // A copy that stretches inside the caps (the centre tiles or stretches).
  Image resizable(EdgeInsets caps) const;
  // The older form: caps of leftCap and topCap, the right and bottom caps
  // being the rest less one point.
  Image stretchable(double leftCap, double topCap) const;
  Image withRenderingMode(RenderingMode mode) const;

  // Same source, size and caps.
  friend bool operator==(const Image& a, const Image& b);

  // "learn_1 100x40", "#ff0000 1x1", "url:http://... 70x70", "(drawn) 20x20".
  std::string description() const;

  // Makers used by the bundle, the image cache and the graphics context.
  static Image make(std::string name, Size size, double scale);
  static Image fromDrawing(Size size, double scale, std::shared_ptr<const Drawing> drawing);
  Image withSourceUrl(std::string url) const;

 private:
  std::string name_;
  Size size_;
  double scale_ = 1;
  std::optional<Color> fillColor_;
  std::string sourceUrl_;
  EdgeInsets capInsets_;
  bool resizable_ = false;
  RenderingMode renderingMode_ = RenderingMode::Automatic;
  std::shared_ptr<const Drawing> drawing_;
  uint64_t serial_ = 0;  // tells apart two drawings or decodings of equal size
};

}  // namespace mirevo::ui
