/*
 * Implements the view helpers. The frame setters read the frame, change one part and write it
 * back. Spinner placement goes through one shared helper. The screenshot walks the view tree in
 * software, and the drawing routines act on whatever graphics context is current. Most drawing
 * routines save and restore the context state around their colour, clip and line settings, so
 * callers keep their own; drawRoundRectangleInRect does not, because it fills with the caller's
 * colour. renderTree, roundRectanglePath, placeSpinner, colorOf and changeFrame are private to
 * this file.
 */
#include "Common/UIViewQZCategory.h"

#include "platform/ui/BezierPath.h"

namespace mirevo {
namespace {

// Index order is red, green, blue, alpha; the array type fixes the count at four.
ui::Color colorOf(const ColorComponents& c) { return ui::Color::rgba(c[0], c[1], c[2], c[3]); }

// The frame is a value: the copy is changed and then set back, since changing the copy alone would
// not move the view.
void changeFrame(ui::View& v, const std::function<void(ui::Rect&)>& change) {
  ui::Rect frame = v.frame();
  change(frame);
  v.setFrame(frame);
}

// Draws what a view shows (background, layer contents, its own drawing) and
// then its subviews, in the view's coordinates.
void renderTree(ui::GraphicsContext& ctx, ui::View& view) {
  // This returns before any state is saved, so a skipped subtree leaves no save/restore pair open.
  if (view.isHidden() || view.alpha() <= 0) return;
  // The view brings its layer contents or drawing up to date before they are read below.
  view.displayIfNeeded();
  const ui::Rect bounds = view.bounds();
  // Each save here is matched by the restore at the end, so clipping and colours set for this view
  // never reach its siblings or parent.
  ctx.saveGState();
  if (view.clipsToBounds) ctx.clipToRect(bounds);
  if (const auto& background = view.backgroundColor(); background && !background->isClear()) {
    ctx.setFillColor(*background);
    ctx.fillRect(bounds);
  }
  if (view.layer().contents) ctx.drawImage(*view.layer().contents, bounds);
  if (const auto& drawing = view.layer().drawing()) {
    // Ops are replayed in order, so later ones paint over earlier ones; a fill, stroke or path op
    // without a colour keeps whatever colour the context already has.
    for (const auto& op : drawing->ops) {
      using Kind = ui::DrawOp::Kind;
      switch (op.kind) {
        case Kind::FillRect:
          if (op.color) ctx.setFillColor(*op.color);
          ctx.fillRect(op.rect);
          break;
        case Kind::StrokeRect:
          if (op.color) ctx.setStrokeColor(*op.color);
          ctx.setLineWidth(op.lineWidth);
          ctx.strokeRect(op.rect);
          break;
        case Kind::FillPath:
          if (op.color) ctx.setFillColor(*op.color);
          ctx.beginPath();
          ctx.addPath(op.path);
          ctx.fillPath();
          break;
        case Kind::StrokePath:
          if (op.color) ctx.setStrokeColor(*op.color);
          ctx.setLineWidth(op.lineWidth);
          ctx.setLineCap(op.lineCap);
          ctx.beginPath();
          ctx.addPath(op.path);
          ctx.strokePath();
          break;
        case Kind::LinearGradient: ctx.drawLinearGradient(op.colors, op.start, op.end); break;
        case Kind::Text:
          // Text with no colour falls back to black rather than to the context's current colour.
          ctx.drawText(op.text, op.rect, op.font, op.color.value_or(ui::Color::blackColor()), op.alignment);
          break;
        case Kind::Image: ctx.drawImage(op.image, op.rect); break;
      }
    }
  }
  for (const auto& child : view.subviews()) {
    const ui::Rect frame = child->frame();
    ctx.saveGState();
    // Subtracting the bounds origin accounts for a scrolled parent: a child at frame x 50 in a
    // parent whose bounds start at x 20 is drawn at x 30.
    ctx.translate(frame.minX() - bounds.origin.x, frame.minY() - bounds.origin.y);
    // The recursion draws each child's whole subtree before the next child, so later subviews end
    // up on top.
    renderTree(ctx, *child);
    ctx.restoreGState();
  }
  ctx.restoreGState();
}

// The rounded rectangle of the drawing routines: from the middle of the
// left edge, clockwise round the four corners, closed.
ui::BezierPath roundRectanglePath(const ui::Rect& r, double radius) {
  using Kind = ui::BezierPath::Kind;
  ui::BezierPath path;
  // For a rect {0, 0, 100, 40} the outline starts at (0, 20), halfway down the left edge.
  path.moveTo({r.minX(), r.midY()});
  const ui::BezierPath corners = ui::BezierPath::roundedRect(r, radius);
  for (const auto& e : corners.elements()) {
    switch (e.kind) {
      case Kind::Move:
      // Turning the rounded rect's move into a line keeps the result as one connected subpath
      // starting from the midpoint.
      case Kind::Line: path.addLineTo(e.to); break;
      case Kind::Quad: path.addQuadCurveTo(e.to, e.control1); break;
      case Kind::Cubic: path.addCurveTo(e.to, e.control1, e.control2); break;
      case Kind::Close: path.close(); break;
    }
  }
  return path;
}

// A new spinner, not started, in front of the view's other subviews.
std::shared_ptr<CustomActivityIndicatorView> placeSpinner(ui::View& v, const ui::Rect& frame) {
  auto spinner = CustomActivityIndicatorView::initWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::Gray);
  // The spinner is hidden while stopped, so the freshly placed one stays invisible until someone
  // starts it.
  spinner->setHidesWhenStopped(true);
  spinner->setFrame(frame);
  v.addSubview(spinner);
  v.bringSubviewToFront(spinner.get());
  return spinner;
}

}  // namespace

void UIViewQZCategory::setLeft(ui::View& v, double x) {
  changeFrame(v, [&](ui::Rect& f) { f.origin.x = x; });
}
void UIViewQZCategory::setTop(ui::View& v, double y) {
  changeFrame(v, [&](ui::Rect& f) { f.origin.y = y; });
}
void UIViewQZCategory::setRight(ui::View& v, double right) {
  // Example: a width of 80 and a right edge of 300 give x 220.
  changeFrame(v, [&](ui::Rect& f) { f.origin.x = right - f.size.width; });
}
void UIViewQZCategory::setBottom(ui::View& v, double bottom) {
  changeFrame(v, [&](ui::Rect& f) { f.origin.y = bottom - f.size.height; });
}
void UIViewQZCategory::setWidth(ui::View& v, double width) {
  changeFrame(v, [&](ui::Rect& f) { f.size.width = width; });
}
void UIViewQZCategory::setHeight(ui::View& v, double height) {
  changeFrame(v, [&](ui::Rect& f) { f.size.height = height; });
}
// Going through the center keeps the size and moves only one axis.
void UIViewQZCategory::setCenterX(ui::View& v, double x) { v.setCenter({x, v.center().y}); }
void UIViewQZCategory::setCenterY(ui::View& v, double y) { v.setCenter({v.center().x, y}); }
void UIViewQZCategory::setOrigin(ui::View& v, ui::Point origin) {
  changeFrame(v, [&](ui::Rect& f) { f.origin = origin; });
}
void UIViewQZCategory::setSize(ui::View& v, ui::Size size) {
  changeFrame(v, [&](ui::Rect& f) { f.size = size; });
}

std::shared_ptr<ui::ViewController> UIViewQZCategory::viewController(const ui::View& v) {
  return v.viewController();
}

// The live list is read again after each removal, so the loop stops exactly when no subview is
// left.
void UIViewQZCategory::removeAllSubviews(ui::View& v) {
  while (!v.subviews().empty()) v.subviews().back()->removeFromSuperview();
}

void UIViewQZCategory::removeAllSubViews(ui::View& v) {
  // This iterates a copy because each removal shrinks the live list, which would otherwise change
  // under the loop.
  const auto subviews = v.subviews();
  for (const auto& child : subviews) child->removeFromSuperview();
}

// This only detaches the view; nothing else about it is reset.
void UIViewQZCategory::dismissAsKeyboardAnimationDidStop(ui::View& v) { v.removeFromSuperview(); }

ui::Image UIViewQZCategory::screenshot(ui::View& v) {
  const ui::Size size = v.bounds().size;
  ui::GraphicsContext::beginImageContext(size, false, 1);
  auto* ctx = ui::GraphicsContext::current();
  // The photographic encoding keeps no transparency: what nothing covers
  // comes back black.
  ctx->setFillColor(ui::Color::blackColor());
  ctx->fillRect({{0, 0}, size});
  // Shifting by the negative bounds origin puts the bounds' top-left corner at the image's corner,
  // and renderTree then draws in the view's own coordinates.
  ctx->translate(-v.bounds().origin.x, -v.bounds().origin.y);
  renderTree(*ctx, v);
  ui::Image image = ui::GraphicsContext::imageFromCurrentImageContext();
  ui::GraphicsContext::endImageContext();
  return image;
}

std::shared_ptr<CustomActivityIndicatorView> UIViewQZCategory::activityWithOrigin(ui::View& v, ui::Point origin) {
  return placeSpinner(v, {origin, {CustomActivityIndicatorView::kSide, CustomActivityIndicatorView::kSide}});
}

std::shared_ptr<CustomActivityIndicatorView> UIViewQZCategory::activityAtCenterWithSize(ui::View& v, ui::Size size) {
  // Example: with a side of 19 in a view 100 x 60, a zero size becomes 19 x 19 and the frame's
  // origin is ((100 - 19) / 2, (60 - 19) / 2) = (40.5, 20.5).
  if (size.isZero()) size = {CustomActivityIndicatorView::kSide, CustomActivityIndicatorView::kSide};
  return placeSpinner(v, {(v.width() - size.width) / 2, (v.height() - size.height) / 2, size.width, size.height});
}

std::shared_ptr<CustomActivityIndicatorView> UIViewQZCategory::activityAtCenter(ui::View& v) {
  return activityAtCenterWithSize(v, {CustomActivityIndicatorView::kSide, CustomActivityIndicatorView::kSide});
}

// ---------------------------------------------------------------- drawing

void UIViewQZCategory::drawGradientInRect(const ui::Rect& rect, const std::vector<ui::Color>& colors) {
  auto* ctx = ui::GraphicsContext::current();
  // An empty colour list draws nothing and touches no state.
  if (!ctx || colors.empty()) return;
  ctx->saveGState();
  ctx->clipToRect(rect);
  // From the context's top, not the rectangle's: what callers have drawn
  // with all along.
  ctx->drawLinearGradient(colors, {0, 0}, {0, rect.size.height});
  ctx->restoreGState();
}

void UIViewQZCategory::drawLinearGradientInRect(const ui::Rect& rect, const std::array<double, 8>& c) {
  auto* ctx = ui::GraphicsContext::current();
  if (!ctx) return;
  ctx->saveGState();
  ctx->clipToRect(rect);
  const double x = rect.origin.x, y = rect.origin.y, h = rect.size.height;
  // The eight numbers are two RGBA colours, start then end; the ramp runs from a quarter to three
  // quarters of the height, so y 0 and height 40 give a ramp from y 10 to y 30.
  ctx->drawLinearGradient({ui::Color::rgba(c[0], c[1], c[2], c[3]), ui::Color::rgba(c[4], c[5], c[6], c[7])},
                          {x, y + h / 4}, {x, y + 3 * h / 4});
  ctx->restoreGState();
}

void UIViewQZCategory::drawRoundRectangleInRect(const ui::Rect& rect, double radius) {
  auto* ctx = ui::GraphicsContext::current();
  if (!ctx) return;
  ctx->beginPath();
  // No colour is set here: the fill uses the context's current fill colour, which drawRect sets
  // before calling.
  ctx->addPath(roundRectanglePath(rect, radius));
  ctx->fillPath();
}

void UIViewQZCategory::drawLineInRect(const ui::Rect& rect, const ColorComponents& colors, double width,
                                      ui::LineCap cap) {
  auto* ctx = ui::GraphicsContext::current();
  if (!ctx) return;
  ctx->saveGState();
  ctx->setStrokeColor(colorOf(colors));
  ctx->setLineCap(cap);
  ctx->setLineWidth(width);
  ctx->beginPath();
  ctx->moveTo(rect.origin);
  // The line is the rectangle's diagonal from its origin to the far corner; a zero height gives a
  // horizontal line.
  ctx->addLineTo({rect.origin.x + rect.size.width, rect.origin.y + rect.size.height});
  ctx->strokePath();
  ctx->restoreGState();
}

void UIViewQZCategory::drawLineInRect(const ui::Rect& rect, const ColorComponents& colors) {
  // This overload uses a width of 1 point and butt caps.
  drawLineInRect(rect, colors, 1, ui::LineCap::Butt);
}

void UIViewQZCategory::drawLineInRect(const ui::Rect& rect, double red, double green, double blue, double alpha) {
  drawLineInRect(rect, ColorComponents{red, green, blue, alpha});
}

void UIViewQZCategory::drawRect(const ui::Rect& rect, const std::optional<ColorComponents>& fill, double radius) {
  auto* ctx = ui::GraphicsContext::current();
  // Nothing is drawn when no fill colour is given.
  if (!ctx || !fill) return;
  ctx->saveGState();
  ctx->setFillColor(colorOf(*fill));
  // Any nonzero radius, negative included, takes the rounded path; only exactly 0 gives a plain
  // rectangle.
  if (radius != 0) {
    drawRoundRectangleInRect(rect, radius);
  } else {
    ctx->fillRect(rect);
  }
  ctx->restoreGState();
}

void UIViewQZCategory::drawRect(const ui::Rect& rect, const std::optional<ui::Color>& fillColor, double radius) {
  if (!fillColor) return;
  // The colour is converted to components so that both overloads share one drawing path.
  drawRect(rect, std::optional<ColorComponents>{{fillColor->red, fillColor->green, fillColor->blue, fillColor->alpha}},
           radius);
}

void UIViewQZCategory::strokeLines(const ui::Rect& rect, const ColorComponents& stroke) {
  auto* ctx = ui::GraphicsContext::current();
  if (!ctx) return;
  const double x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
  ctx->saveGState();
  ctx->setStrokeColor(colorOf(stroke));
  ctx->setLineWidth(1);
  ctx->beginPath();
  // Half-point offsets centre each 1-point line on a pixel row or column; the top line runs at y -
  // 0.5, just above the rectangle.
  ctx->moveTo({x + 0.5, y - 0.5});  // top
  ctx->addLineTo({x + w, y - 0.5});
  ctx->moveTo({x + 0.5, y + h - 0.5});  // bottom
  ctx->addLineTo({x + w - 0.5, y + h - 0.5});
  ctx->moveTo({x + w - 0.5, y});  // right
  ctx->addLineTo({x + w - 0.5, y + h});
  ctx->moveTo({x + 0.5, y});  // left
  ctx->addLineTo({x + 0.5, y + h});
  ctx->strokePath();
  ctx->restoreGState();
}

}  // namespace mirevo
