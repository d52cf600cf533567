/*
 * Records drawing as a list of operations instead of pixels: each draw call copies the current
 * clip, line width, cap and colour into a DrawOp and maps its geometry through the current
 * transform. A file-wide stack decides which context is current, and open image contexts are owned
 * in a separate list and pushed on that stack too. The expected order is beginImageContext, draw,
 * imageFromCurrentImageContext, then endImageContext.
 */
#include "platform/ui/GraphicsContext.h"

namespace mirevo::ui {
namespace {

// Contexts belong to the main thread, like every drawing.
std::vector<GraphicsContext*>& stack() {
  // Holds borrowed pointers, so a pushed context must stay alive until it is popped.
  static std::vector<GraphicsContext*> s;
  return s;
}
std::vector<std::unique_ptr<GraphicsContext>>& imageContexts() {
  // Owns each open image context, newest last; imageFromCurrentImageContext reads the newest
  // whatever current() returns.
  static std::vector<std::unique_ptr<GraphicsContext>> s;
  return s;
}

}  // namespace

GraphicsContext::GraphicsContext(Size size, double scale) : size_(size), scale_(scale) {}

GraphicsContext* GraphicsContext::current() { return stack().empty() ? nullptr : stack().back(); }
void GraphicsContext::push(GraphicsContext* ctx) { stack().push_back(ctx); }
void GraphicsContext::pop() {
  if (!stack().empty()) stack().pop_back();
}

// The opaque flag is ignored; pushing the context lets drawing calls made through current() reach
// it.
void GraphicsContext::beginImageContext(Size size, bool, double scale) {
  imageContexts().push_back(std::make_unique<GraphicsContext>(size, scale));
  push(imageContexts().back().get());
}

Image GraphicsContext::imageFromCurrentImageContext() {
  if (imageContexts().empty()) return {};
  const auto& ctx = *imageContexts().back();
  const auto& ops = ctx.drawing().ops;
  // A context filled wholly with one colour gives that colour's image.
  if (ops.size() == 1 && ops[0].kind == DrawOp::Kind::FillRect && ops[0].color &&
      ops[0].rect.contains(Rect{{0, 0}, ctx.size()})) {
    return Image::withColor(*ops[0].color, ctx.size());
  }
  // The ops are copied into a new Drawing, so later drawing into the context does not change this
  // image.
  return Image::fromDrawing(ctx.size(), ctx.scale(), std::make_shared<Drawing>(ctx.drawing()));
}

void GraphicsContext::endImageContext() {
  if (imageContexts().empty()) return;
  auto* ctx = imageContexts().back().get();
  auto& s = stack();
  // Erases the newest stack entry for this context wherever it sits, so contexts pushed above it
  // stay; std::next(it).base() is the forward iterator to that same element.
  for (auto it = s.rbegin(); it != s.rend(); ++it) {
    if (*it == ctx) {
      s.erase(std::next(it).base());
      break;
    }
  }
  imageContexts().pop_back();
}

void GraphicsContext::saveGState() { saved_.push_back(state_); }
void GraphicsContext::restoreGState() {
  // A restore with nothing saved keeps the current state.
  if (saved_.empty()) return;
  state_ = saved_.back();
  saved_.pop_back();
}
void GraphicsContext::setFillColor(const Color& c) { state_.fill = c; }
void GraphicsContext::setStrokeColor(const Color& c) { state_.stroke = c; }
void GraphicsContext::setLineWidth(double w) { state_.lineWidth = w; }
void GraphicsContext::setLineCap(LineCap cap) { state_.cap = cap; }
void GraphicsContext::translate(double dx, double dy) {
  // The translation is put in front of the transform in force, so with a scale of 2 set,
  // translate(10, 0) sends (0, 0) to (20, 0).
  state_.ctm = AffineTransform::translation(dx, dy).concat(state_.ctm);
}
void GraphicsContext::scaleBy(double sx, double sy) { state_.ctm = AffineTransform::scale(sx, sy).concat(state_.ctm); }
void GraphicsContext::clipToRect(const Rect& r) {
  // The clip is stored in context coordinates; while it is null the mapped rectangle is taken as
  // is, afterwards each call narrows it.
  const Rect mapped = map(r);
  state_.clip = state_.clip.isNull() ? mapped : state_.clip.intersection(mapped);
}

DrawOp GraphicsContext::op(DrawOp::Kind kind) const {
  DrawOp o;
  o.kind = kind;
  o.clip = state_.clip;
  o.lineWidth = state_.lineWidth;
  o.lineCap = state_.cap;
  return o;
}

void GraphicsContext::fillRect(const Rect& r) {
  auto o = op(DrawOp::Kind::FillRect);
  // Under a rotation this records the axis-aligned box around the mapped rectangle, not the
  // rotated shape.
  o.rect = map(r);
  o.color = state_.fill;
  drawing_->ops.push_back(std::move(o));
}

void GraphicsContext::strokeRect(const Rect& r) {
  auto o = op(DrawOp::Kind::StrokeRect);
  o.rect = map(r);
  o.color = state_.stroke;
  drawing_->ops.push_back(std::move(o));
}

void GraphicsContext::beginPath() { path_ = BezierPath{}; }
// Points are mapped as they are added, so changing the transform mid-path affects only later
// points.
void GraphicsContext::moveTo(Point p) { path_.moveTo(map(p)); }
void GraphicsContext::addLineTo(Point p) { path_.addLineTo(map(p)); }
void GraphicsContext::addQuadCurveTo(Point p, Point c) { path_.addQuadCurveTo(map(p), map(c)); }
void GraphicsContext::addCurveTo(Point p, Point c1, Point c2) { path_.addCurveTo(map(p), map(c1), map(c2)); }
void GraphicsContext::addRect(const Rect& r) { addPath(BezierPath::rect(r)); }
void GraphicsContext::addPath(const BezierPath& p) {
  for (const auto& e : p.elements()) {
    switch (e.kind) {
      case BezierPath::Kind::Move: moveTo(e.to); break;
      case BezierPath::Kind::Line: addLineTo(e.to); break;
      case BezierPath::Kind::Quad: addQuadCurveTo(e.to, e.control1); break;
      case BezierPath::Kind::Cubic: addCurveTo(e.to, e.control1, e.control2); break;
      case BezierPath::Kind::Close: closePath(); break;
    }
  }
}
void GraphicsContext::closePath() { path_.close(); }

void GraphicsContext::fillPath() {
  auto o = op(DrawOp::Kind::FillPath);
  o.path = path_;
  // rect is the bounds of the already mapped path; the path is cleared afterwards, as after
  // stroking.
  o.rect = path_.bounds();
  o.color = state_.fill;
  drawing_->ops.push_back(std::move(o));
  path_ = BezierPath{};
}

void GraphicsContext::strokePath() {
  auto o = op(DrawOp::Kind::StrokePath);
  o.path = path_;
  o.rect = path_.bounds();
  o.color = state_.stroke;
  drawing_->ops.push_back(std::move(o));
  path_ = BezierPath{};
}

void GraphicsContext::drawLinearGradient(const std::vector<Color>& colors, Point start, Point end) {
  auto o = op(DrawOp::Kind::LinearGradient);
  o.colors = colors;
  o.start = map(start);
  o.end = map(end);
  drawing_->ops.push_back(std::move(o));
}

void GraphicsContext::drawText(const std::string& text, const Rect& rect, const Font& font, const Color& color,
                               TextAlignment alignment) {
  auto o = op(DrawOp::Kind::Text);
  o.text = text;
  o.rect = map(rect);
  o.font = font;
  o.color = color;
  o.alignment = alignment;
  drawing_->ops.push_back(std::move(o));
}

void GraphicsContext::drawImage(const ui::Image& image, const Rect& rect) {
  auto o = op(DrawOp::Kind::Image);
  o.image = image;
  o.rect = map(rect);
  drawing_->ops.push_back(std::move(o));
}

}  // namespace mirevo::ui
