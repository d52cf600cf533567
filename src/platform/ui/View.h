#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Responder.h"

namespace mirevo::ui {

class GestureRecognizer;
class ViewController;
class Window;

enum class ContentMode {
  ScaleToFill, ScaleAspectFit, ScaleAspectFill, Redraw, Center, Top, Bottom, Left, Right,
  TopLeft, TopRight, BottomLeft, BottomRight
};

// Autoresizing mask bits.
enum Autoresizing : unsigned {
  kAutoresizeNone = 0,
  kFlexibleLeftMargin = 1 << 0,
  kFlexibleWidth = 1 << 1,
  kFlexibleRightMargin = 1 << 2,
  kFlexibleTopMargin = 1 << 3,
  kFlexibleHeight = 1 << 4,
  kFlexibleBottomMargin = 1 << 5,
};

// Options of block animations and transitions.
enum AnimationOption : unsigned {
  kAnimationAllowUserInteraction = 1 << 1,
  kAnimationBeginFromCurrentState = 1 << 2,
  kAnimationRepeat = 1 << 3,
  kAnimationAutoreverse = 1 << 4,
  kAnimationShowHideTransitionViews = 1 << 8,
  kAnimationCurveEaseInOut = 0,
  kAnimationCurveEaseIn = 1 << 16,
  kAnimationCurveEaseOut = 2 << 16,
  kAnimationCurveLinear = 3 << 16,
  kTransitionFlipFromLeft = 1 << 20,
  kTransitionFlipFromRight = 2 << 20,
  kTransitionCurlUp = 3 << 20,
  kTransitionCurlDown = 4 << 20,
  kTransitionCrossDissolve = 5 << 20,
  kTransitionFlipFromTop = 6 << 20,
  kTransitionFlipFromBottom = 7 << 20,
};
using AnimationOptions = unsigned;

using AnimationCompletion = std::function<void(bool finished)>;

// A rectangular area of the screen and the base of every visual element.
// Views are held by std::shared_ptr: a superview owns its subviews, a
// subview knows its superview without owning it. Geometry follows the
// platform: the frame is derived from the centre, the bounds size and the
// transform; the bounds origin is the scroll position of the content.
class View : public Responder, public std::enable_shared_from_this<View> {
 public:
  View();
  explicit View(const Rect& frame);
  ~View() override;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  template <class T = View>
  std::shared_ptr<T> self() {
    return std::static_pointer_cast<T>(shared_from_this());
  }
  template <class T = View>
  std::weak_ptr<T> weakSelf() {
    return std::static_pointer_cast<T>(shared_from_this());
  }

  // --- geometry
  Rect frame() const;
  virtual void setFrame(const Rect& frame);
  Rect bounds() const { return bounds_; }
  virtual void setBounds(const Rect& bounds);
  Point center() const { return center_; }
  void setCenter(Point c);
  AffineTransform transform() const { return transform_; }
  void setTransform(const AffineTransform& t);

  // Edge and size accessors in the superview's coordinates.
  double left() const { return frame().minX(); }
  double top() const { return frame().minY(); }
  double right() const { return frame().maxX(); }
  double bottom() const { return frame().maxY(); }
  double width() const { return frame().width(); }
  double height() const { return frame().height(); }

  // --- looks
  double alpha() const { return alpha_; }
  void setAlpha(double a);
  bool isHidden() const { return hidden_; }
  virtual void setHidden(bool hidden);
  const std::optional<Color>& backgroundColor() const { return background_; }
  virtual void setBackgroundColor(std::optional<Color> c);
  bool clipsToBounds = false;
  bool opaque = true;
  ContentMode contentMode = ContentMode::ScaleToFill;
  std::optional<Color> tintColor;
  Layer& layer() { return *layer_; }
  const Layer& layer() const { return *layer_; }

  // --- identity and input
  int tag = 0;
  bool userInteractionEnabled = true;
  bool multipleTouchEnabled = false;
  bool exclusiveTouch = false;
  std::string accessibilityLabel;
  std::string accessibilityIdentifier;
  unsigned autoresizingMask = kAutoresizeNone;
  bool autoresizesSubviews = true;

  // --- hierarchy
  std::shared_ptr<View> superview() const;
  View* superviewPtr() const { return superview_; }
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  // Adds on top; a view in another superview leaves it first.
  void addSubview(const std::shared_ptr<View>& view);
  void insertSubview(const std::shared_ptr<View>& view, size_t index);
  void insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling);
  void insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling);
  void removeFromSuperview();
  void bringSubviewToFront(const View* view);
  void sendSubviewToBack(const View* view);
  void exchangeSubviews(size_t a, size_t b);
  bool isDescendantOf(const View* view) const;
  Window* window() const;
  // This view if its tag matches, else the first match depth first.
  std::shared_ptr<View> viewWithTag(int tag);
  // The controller whose root view contains this view, starting at the
  // superview (not the view itself).
  std::shared_ptr<ViewController> viewController() const;
  // The controller that owns this view as its root view, if any.
  ViewController* owningController() const { return controller_; }

  // --- layout and display
  void setNeedsLayout();
  void layoutIfNeeded();
  bool needsLayout() const { return needsLayout_; }
  virtual void layoutSubviews() {}
  virtual Size sizeThatFits(Size size) const;
  void sizeToFit();
  void setNeedsDisplay();
  // Draws into a recording context; what was drawn is kept on the layer.
  virtual void drawRect(const Rect& rect);
  // Draws now when needed (done by the display pass for views in windows).
  void displayIfNeeded();

  // --- coordinates
  Point convertPointTo(Point p, const View* to) const;
  Point convertPointFrom(Point p, const View* from) const;
  Rect convertRectTo(const Rect& r, const View* to) const;
  Rect convertRectFrom(const Rect& r, const View* from) const;
  // Screen coordinates: a tree's root (a window) is placed on the screen by
  // its own frame.
  Point convertPointToScreen(Point p) const;
  Point convertPointFromScreen(Point p) const;
  Rect convertRectToScreen(const Rect& r) const;

  // --- touches
  virtual std::shared_ptr<View> hitTest(Point p, const Event* event);
  virtual bool pointInside(Point p, const Event* event) const;
  void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
  void removeGestureRecognizer(const GestureRecognizer* recognizer);
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer);
  // Resigns the first responder when it is this view or inside it; forced,
  // the responder's delegate is not asked.
  bool endEditing(bool force = true);
  // True while a forced end of editing runs.
  static bool isEndingEditingByForce();

  Responder* nextResponder() const override;

  // --- hierarchy callbacks
  virtual void willMoveToSuperview(View*) {}
  virtual void didMoveToSuperview() {}
  virtual void willMoveToWindow(Window*) {}
  virtual void didMoveToWindow() {}
  virtual void didAddSubview(View*) {}
  virtual void willRemoveSubview(View*) {}

  // --- animations
  static void animate(double duration, const std::function<void()>& animations,
                      AnimationCompletion completion = {});
  static void animate(double duration, double delay, AnimationOptions options,
                      const std::function<void()>& animations, AnimationCompletion completion = {});
  // Replaces `from` by `to` in from's superview (or shows/hides them with
  // kAnimationShowHideTransitionViews) under a transition animation.
  static void transition(const std::shared_ptr<View>& from, const std::shared_ptr<View>& to, double duration,
                         AnimationOptions options, AnimationCompletion completion = {});
  static void transition(const std::shared_ptr<View>& view, double duration, AnimationOptions options,
                         const std::function<void()>& animations, AnimationCompletion completion = {});
  // The older begin/commit form.
  static void beginAnimations(const std::string& name = {});
  static void setAnimationDuration(double duration);
  static void setAnimationDelay(double delay);
  static void setAnimationCurve(AnimationOptions curve);
  static void setAnimationRepeatCount(float count);
  static void setAnimationDidStop(std::function<void(const std::string& name, bool finished)> handler);
  static void commitAnimations();
  static void setAnimationsEnabled(bool enabled);
  static bool areAnimationsEnabled();
  static void performWithoutAnimation(const std::function<void()>& changes);

  // --- for the driver and dumps
  // The text the view shows (a label's text, a button's title).
  virtual std::optional<std::string> displayedText() const { return std::nullopt; }
  // Whether the view shows `text` (a field also by its placeholder).
  virtual bool showsText(const std::string& text) const;
  // State words for the dump: "selected", "disabled", "tag=5", ...
  virtual void describeState(std::vector<std::string>& out) const;
  // Whether the view handles a touch at `p` (its own coordinates) itself,
  // beside controls and gesture recognisers: a view that overrides the
  // touch handlers to act on them says so, so the driver can tell a touch
  // that does something from one lost on a plain view.
  virtual bool actsOnTouchAt(Point p) const {
    (void)p;
    return false;
  }
  // Private parts of a control (a button's title label) are left out of
  // dumps and searches; the control describes them itself.
  bool isInternal() const { return internal_; }
  void markInternal() { internal_ = true; }
  std::string className() const;

 protected:
  // Adds a private part (see isInternal).
  void addInternalSubview(const std::shared_ptr<View>& view);
  // Called when the bounds size changed.
  virtual void boundsSizeChanged(Size oldSize);

 private:
  friend class ViewController;
  void setBoundsSize(Size s);
  void resizeSubviews(Size oldSize);
  void detachSubview(View* child);
  void attach(const std::shared_ptr<View>& view, size_t index);
  void notifyWindowChange(Window* oldWindow, Window* newWindow);
  Point toSuperview(Point p) const;
  Point fromSuperview(Point p) const;
  const View* root() const;

  Point center_;
  Rect bounds_;
  AffineTransform transform_;
  double alpha_ = 1;
  bool hidden_ = false;
  std::optional<Color> background_;
  std::shared_ptr<Layer> layer_;
  View* superview_ = nullptr;
  ViewController* controller_ = nullptr;
  std::vector<std::shared_ptr<View>> subviews_;
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
  bool needsLayout_ = true;
  bool needsDisplay_ = true;
  bool internal_ = false;
};

}  // namespace mirevo::ui
