#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AttributedString.h"
#include "platform/ui/BezierPath.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace mirevo::ui {

enum class LineCap { Butt, Round, Square };

// One recorded drawing operation, in the context's own coordinates (the
// current transform already applied).
struct DrawOp {
  enum class Kind { FillRect, StrokeRect, FillPath, StrokePath, LinearGradient, Text, Image };
  Kind kind = Kind::FillRect;
  Rect rect;
  BezierPath path;
  std::optional<Color> color;
  double lineWidth = 1;
  LineCap lineCap = LineCap::Butt;
  std::vector<Color> colors;  // gradient stops, evenly spaced
  Point start;
  Point end;
  std::string text;
  Font font;
  TextAlignment alignment = TextAlignment::Left;
  ui::Image image;
  Rect clip = Rect::null();  // the clip in force; null when none
};

struct Drawing {
  std::vector<DrawOp> ops;
};

// A drawing context that records what is drawn, so that what a view draws
// (its drawRect) and what an image context makes can be read by tests.
class GraphicsContext {
 public:
  explicit GraphicsContext(Size size, double scale = 1);

  // The context drawing goes to now: the one of the view being drawn or of
  // the open image context; none outside drawing.
  static GraphicsContext* current();
  // Makes `ctx` current until the matching pop (the view display pass).
  static void push(GraphicsContext* ctx);
  static void pop();

  // Image contexts.
  static void beginImageContext(Size size, bool opaque = false, double scale = 1);
  static Image imageFromCurrentImageContext();
  static void endImageContext();

  Size size() const { return size_; }
  double scale() const { return scale_; }

  void saveGState();
  void restoreGState();
  void setFillColor(const Color& c);
  void setStrokeColor(const Color& c);
  void setLineWidth(double w);
  void setLineCap(LineCap cap);
  void translate(double dx, double dy);
  void scaleBy(double sx, double sy);
  void clipToRect(const Rect& r);

  void fillRect(const Rect& r);
  void strokeRect(const Rect& r);

  // The current path.
  void beginPath();
  void moveTo(Point p);
  void addLineTo(Point p);
  void addQuadCurveTo(Point p, Point control);
  void addCurveTo(Point p, Point c1, Point c2);
  void addRect(const Rect& r);
  void addPath(const BezierPath& p);
  void closePath();
  void fillPath();
  void strokePath();

  void drawLinearGradient(const std::vector<Color>& colors, Point start, Point end);
  void drawText(const std::string& text, const Rect& rect, const Font& font, const Color& color,
                TextAlignment alignment = TextAlignment::Left);
  void drawImage(const ui::Image& image, const Rect& rect);

  const Drawing& drawing() const { return *drawing_; }
  std::shared_ptr<const Drawing> takeDrawing() const { return drawing_; }

 private:
  struct State {
    Color fill = Color::blackColor();
    Color stroke = Color::blackColor();
    double lineWidth = 1;
    LineCap cap = LineCap::Butt;
    AffineTransform ctm;
    Rect clip = Rect::null();
  };
  DrawOp op(DrawOp::Kind kind) const;
  Point map(Point p) const { return state_.ctm.apply(p); }
  Rect map(const Rect& r) const { return state_.ctm.apply(r); }

  Size size_;
  double scale_;
  State state_;
  std::vector<State> saved_;
  BezierPath path_;
  std::shared_ptr<Drawing> drawing_ = std::make_shared<Drawing>();
};

}  // namespace mirevo::ui
