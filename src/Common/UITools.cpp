/*
 * Produces images by drawing into an offscreen image context. Each function begins a context,
 * draws, captures the image and ends the context, and that begin, capture and end sequence must
 * stay paired so that no context is left current.
 */
#include "Common/UITools.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Screen.h"

namespace mirevo {

ui::Image UITools::createImageWithColor(const ui::Color& color, ui::Size size) {
  // At scale 1 the pixel size equals the point size, so the one-argument overload yields a single
  // pixel.
  ui::GraphicsContext::beginImageContext(size, false, 1);
  auto* ctx = ui::GraphicsContext::current();
  ctx->setFillColor(color);
  ctx->fillRect({{0, 0}, size});
  ui::Image image = ui::GraphicsContext::imageFromCurrentImageContext();
  ui::GraphicsContext::endImageContext();
  return image;
}

ui::Image UITools::createImageWithColor(const ui::Color& color) { return createImageWithColor(color, {1, 1}); }

ui::Image UITools::clipsImage(const ui::Image& image, const ui::Rect& rect) {
  const ui::Size size = image.size();
  ui::GraphicsContext::beginImageContext(size, false, ui::Screen::main().scale());
  auto* ctx = ui::GraphicsContext::current();
  // Images draw bottom-up: flipping the context keeps the picture upright.
  ctx->translate(0, size.height);
  ctx->scaleBy(1, -1);
  // Drawing at the rectangle's origin with the full image size shifts the picture inside a canvas
  // of the same size, so whatever is pushed past an edge is cut off.
  ctx->drawImage(image, {rect.origin, size});
  ui::Image clipped = ui::GraphicsContext::imageFromCurrentImageContext();
  ui::GraphicsContext::endImageContext();
  return clipped;
}

}  // namespace mirevo
