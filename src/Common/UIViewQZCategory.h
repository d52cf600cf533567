#pragma once

#include <array>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "Common/CustomActivityIndicatorView.h"
#include "platform/ui/Color.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace mirevo {

// Red, green, blue and alpha, each 0 to 1, as the drawing routines take them.
using ColorComponents = std::array<double, 4>;

// The view extension every code-built layout uses: frame accessors by edge
// and size (in the superview's coordinates), searches up and down the view
// tree, spinner placement and drawing routines for the current graphics
// context.
struct UIViewQZCategory {
  // --- frame accessors
  static double left(const ui::View& v) { return v.frame().origin.x; }
  static double top(const ui::View& v) { return v.frame().origin.y; }
  static double right(const ui::View& v) { return v.frame().origin.x + v.frame().size.width; }
  static double bottom(const ui::View& v) { return v.frame().origin.y + v.frame().size.height; }
  static double width(const ui::View& v) { return v.frame().size.width; }
  static double height(const ui::View& v) { return v.frame().size.height; }
  static double centerX(const ui::View& v) { return v.center().x; }
  static double centerY(const ui::View& v) { return v.center().y; }
  static ui::Point origin(const ui::View& v) { return v.frame().origin; }
  static ui::Size size(const ui::View& v) { return v.frame().size; }

  static void setLeft(ui::View& v, double x);
  static void setTop(ui::View& v, double y);
  // Move the view so that its right (bottom) edge is at the value; the size stays.
  static void setRight(ui::View& v, double right);
  static void setBottom(ui::View& v, double bottom);
  static void setWidth(ui::View& v, double width);
  static void setHeight(ui::View& v, double height);
  static void setCenterX(ui::View& v, double x);
  static void setCenterY(ui::View& v, double y);
  static void setOrigin(ui::View& v, ui::Point origin);
  static void setSize(ui::View& v, ui::Size size);
  static void setOriginX(ui::View& v, double x) { setLeft(v, x); }
  static void setOriginY(ui::View& v, double y) { setTop(v, y); }

  // --- searches
  // The view itself when it is a T; else the first T depth first among its
  // subviews (each subview's whole tree before the next subview).
  template <class T>
  static std::shared_ptr<T> descendantOrSelfWithClass(ui::View& v) {
    if (isA<T>(v)) return std::static_pointer_cast<T>(v.shared_from_this());
    for (const auto& child : v.subviews()) {
      if (auto found = descendantOrSelfWithClass<T>(*child)) return found;
    }
    return nullptr;
  }
  // The view itself when it is a T; else the nearest T up the superviews.
  template <class T>
  static std::shared_ptr<T> ancestorOrSelfWithClass(ui::View& v) {
    for (ui::View* at = &v; at; at = at->superviewPtr()) {
      if (isA<T>(*at)) return std::static_pointer_cast<T>(at->shared_from_this());
    }
    return nullptr;
  }
  // The screen that contains the view (see ui::View::viewController).
  static std::shared_ptr<ui::ViewController> viewController(const ui::View& v);

  // --- removal
  // Removes the topmost subview first.
  static void removeAllSubviews(ui::View& v);
  // Removes the bottommost subview first.
  static void removeAllSubViews(ui::View& v);
  static void dismissAsKeyboardAnimationDidStop(ui::View& v);

  // The view's layer tree drawn into an image of the bounds' size at scale
  // 1, passed through the lossy photographic encoding (so it has no
  // transparency left).
  static ui::Image screenshot(ui::View& v);

  // --- spinners: added to the view, in front, not started (so hidden)
  static std::shared_ptr<CustomActivityIndicatorView> activityWithOrigin(ui::View& v, ui::Point origin);
  // A zero size means 19 x 19.
  static std::shared_ptr<CustomActivityIndicatorView> activityAtCenterWithSize(ui::View& v, ui::Size size);
  static std::shared_ptr<CustomActivityIndicatorView> activityAtCenter(ui::View& v);

  // --- drawing into the current graphics context (nothing without one)
  static void drawGradientInRect(const ui::Rect& rect, const std::vector<ui::Color>& colors);
  static void drawLinearGradientInRect(const ui::Rect& rect, const std::array<double, 8>& colors);
  // Filled with the context's current fill colour.
  static void drawRoundRectangleInRect(const ui::Rect& rect, double radius);
  static void drawLineInRect(const ui::Rect& rect, const ColorComponents& colors, double width, ui::LineCap cap);
  static void drawLineInRect(const ui::Rect& rect, const ColorComponents& colors);
  static void drawLineInRect(const ui::Rect& rect, double red, double green, double blue, double alpha);
  static void drawRect(const ui::Rect& rect, const std::optional<ColorComponents>& fill, double radius);
  static void drawRect(const ui::Rect& rect, const std::optional<ui::Color>& fillColor, double radius);
  static void strokeLines(const ui::Rect& rect, const ColorComponents& stroke);

 private:
  template <class T>
  static bool isA(ui::View& v) {
    if constexpr (std::is_base_of_v<T, ui::View>) {
      return true;
    } else {
      return dynamic_cast<T*>(&v) != nullptr;
    }
  }
};

}  // namespace mirevo
