/*
 * Builds Image values from bundle names, colours, drawings and downloaded bytes, reading pixel
 * sizes from PNG, GIF and JPEG headers without decoding pixels. fromData and fromDrawing stamp a
 * fresh serial so equal-sized results stay distinct under operator==, while named, made and colour
 * images keep serial 0 and compare by their fields. The resizable, stretchable and with methods
 * return modified copies.
 */
#include "platform/ui/Image.h"

#include <atomic>

#include "platform/ui/ImageBundle.h"

namespace mirevo::ui {
namespace {

uint64_t nextSerial() {
  // Pre-increment makes the first serial 1, so 0 marks an image neither decoded nor drawn; the
  // atomic gives distinct values across threads.
  static std::atomic<uint64_t> serial{0};
  return ++serial;
}

// Callers check the length first; bytes are read as unsigned so values above 127 do not
// sign-extend.
uint32_t be32(std::string_view b, size_t at) {
  return (static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
         (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3]));
}
uint32_t be16(std::string_view b, size_t at) {
  return (static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 8) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1]));
}
uint32_t le16(std::string_view b, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
         (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8);
}

}  // namespace

Image Image::named(std::string_view name) { return ImageBundle::shared().image(name); }

Image Image::withColor(const Color& color, Size size) {
  Image img;
  img.size_ = size;
  img.scale_ = 1;
  img.fillColor_ = color;
  return img;
}

std::optional<Size> Image::pixelSize(std::string_view b) {
  // Width and height are big-endian 32-bit fields after the header chunk's type, hence the 24-byte
  // minimum.
  if (b.size() >= 24 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8) && b.substr(12, 4) == "IHDR") {
    const uint32_t w = be32(b, 16);
    const uint32_t h = be32(b, 20);
    if (w == 0 || h == 0) return std::nullopt;
    return Size{static_cast<double>(w), static_cast<double>(h)};
  }
  // The size is two little-endian 16-bit values at offsets 6 and 8.
  if (b.size() >= 10 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a")) {
    const uint32_t w = le16(b, 6);
    const uint32_t h = le16(b, 8);
    if (w == 0 || h == 0) return std::nullopt;
    return Size{static_cast<double>(w), static_cast<double>(h)};
  }
  if (b.size() >= 4 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8) {
    // JPEG: walk the segments to the first start-of-frame marker.
    size_t i = 2;
    // The bound keeps the reads up to i + 8 inside the bytes; truncated data leaves the loop with
    // no size.
    while (i + 9 < b.size()) {
      if (static_cast<unsigned char>(b[i]) != 0xFF) return std::nullopt;
      const auto marker = static_cast<unsigned char>(b[i + 1]);
      // These markers carry no length field, so only their two bytes are skipped.
      if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
        i += 2;
        continue;
      }
      const uint32_t len = be16(b, i + 2);
      // A frame header stores height before width, each big-endian after the length and one
      // precision byte.
      const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (sof) {
        const uint32_t h = be16(b, i + 5);
        const uint32_t w = be16(b, i + 7);
        if (w == 0 || h == 0) return std::nullopt;
        return Size{static_cast<double>(w), static_cast<double>(h)};
      }
      // The length counts its own two bytes; one below 2 would not move past the field, so it
      // fails instead.
      if (len < 2) return std::nullopt;
      i += 2 + len;
    }
  }
  return std::nullopt;
}

std::optional<Image> Image::fromData(std::string_view bytes, double scale) {
  const auto px = pixelSize(bytes);
  if (!px || scale <= 0) return std::nullopt;
  Image img;
  // Sizes are in points: 140x140 pixels at scale 2 give 70x70.
  img.size_ = {px->width / scale, px->height / scale};
  img.scale_ = scale;
  img.serial_ = nextSerial();
  return img;
}

Image Image::make(std::string name, Size size, double scale) {
  Image img;
  img.name_ = std::move(name);
  img.size_ = size;
  img.scale_ = scale;
  return img;
}

Image Image::fromDrawing(Size size, double scale, std::shared_ptr<const Drawing> drawing) {
  Image img;
  img.size_ = size;
  img.scale_ = scale;
  img.drawing_ = std::move(drawing);
  img.serial_ = nextSerial();
  return img;
}

Image Image::withSourceUrl(std::string url) const {
  Image img = *this;
  img.sourceUrl_ = std::move(url);
  return img;
}

Image Image::resizable(EdgeInsets caps) const {
  Image img = *this;
  img.capInsets_ = caps;
  img.resizable_ = true;
  return img;
}

Image Image::stretchable(double leftCap, double topCap) const {
  EdgeInsets caps{topCap, leftCap, 0, 0};
  // Example: a 20-point-wide image with leftCap 5 gets a right cap of 14, leaving one stretching
  // point; a zero cap leaves the opposite cap zero.
  if (leftCap > 0) caps.right = size_.width - leftCap - 1;
  if (topCap > 0) caps.bottom = size_.height - topCap - 1;
  return resizable(caps);
}

Image Image::withRenderingMode(RenderingMode mode) const {
  Image img = *this;
  img.renderingMode_ = mode;
  return img;
}

bool operator==(const Image& a, const Image& b) {
  // Drawings compare by pointer, not by their ops.
  return a.name_ == b.name_ && a.size_ == b.size_ && a.scale_ == b.scale_ && a.fillColor_ == b.fillColor_ &&
         a.sourceUrl_ == b.sourceUrl_ && a.capInsets_ == b.capInsets_ && a.resizable_ == b.resizable_ &&
         a.renderingMode_ == b.renderingMode_ && a.drawing_ == b.drawing_ && a.serial_ == b.serial_;
}

std::string Image::description() const {
  std::string what;
  if (!name_.empty()) {
    what = name_;
  } else if (fillColor_) {
    what = fillColor_->description();
  } else if (!sourceUrl_.empty()) {
    what = "url:" + sourceUrl_;
  } else if (drawing_) {
    what = "(drawn)";
  } else if (isEmpty()) {
    // An empty image with no source prints only (none); one with a source prints it followed by
    // (missing).
    return "(none)";
  } else {
    what = "(image)";
  }
  if (isEmpty()) return what + " (missing)";
  return what + " " + formatNumber(size_.width) + "x" + formatNumber(size_.height);
}

}  // namespace mirevo::ui
