/*
 * Implements the view tree. A view's geometry is a center, bounds and transform, and its frame is
 * derived from them. Subviews are owned by shared_ptr, with a raw pointer back up to the
 * superview. Layout and display flags are set here and flushed when the DisplayCycle calls
 * layoutIfNeeded and displayIfNeeded. Setters of animatable properties call
 * ViewAnimation::recordChange before storing the new value, so an open animation block sees the
 * change. When a view changes window, the move is announced to it and its whole subtree before and
 * after it is relinked.
 */
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ClassName.h"
#include "platform/ui/DisplayCycle.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace mirevo::ui {
namespace {

// One flag for the whole process; endEditing sets it only while a resignation runs, and
// isEndingEditingByForce reads it.
bool& forcedEndEditing() {
  static bool forced = false;
  return forced;
}

}  // namespace

View::View() : layer_(std::make_shared<Layer>(this)) {}

// The frame becomes bounds with a zero origin and a center; {10, 20, 100, 40} gives center (60,
// 40).
View::View(const Rect& frame) : View() {
  bounds_ = {{0, 0}, frame.size};
  center_ = frame.center();
}

View::~View() {
  // Children may outlive this view through other owners, so their back-pointers are cleared rather
  // than left pointing at this view once it is destroyed.
  for (auto& child : subviews_) child->superview_ = nullptr;
  for (auto& gr : recognizers_) gr->detach();
}

std::string View::className() const { return demangledClassName(typeid(*this)); }

// ---------------------------------------------------------------- geometry

Rect View::frame() const {
  // The bounds box is centred on the origin, transformed about the view's center, then moved to
  // the center.
  const Rect local{-bounds_.size.width / 2, -bounds_.size.height / 2, bounds_.size.width, bounds_.size.height};
  if (transform_.isIdentity()) return local.offsetBy(center_.x, center_.y);
  return transform_.apply(local).offsetBy(center_.x, center_.y);
}

void View::setFrame(const Rect& f) {
  Size size = f.size;
  if (!transform_.isIdentity()) {
    // Solve the bounds size whose transformed box is the frame.
    const double a = std::fabs(transform_.a), b = std::fabs(transform_.b);
    const double c = std::fabs(transform_.c), d = std::fabs(transform_.d);
    const double det = a * d - c * b;
    if (std::fabs(det) > 1e-12) {
      size = {(f.size.width * d - c * f.size.height) / det, (a * f.size.height - b * f.size.width) / det};
    } else {
      // A singular transform, such as a scale of zero, has no solution, so the bounds size stays
      // as it was.
      size = bounds_.size;
    }
  }
  const Point c = f.center();
  // The change is recorded only when the center actually moves.
  if (c != center_) {
    ViewAnimation::recordChange(*this, "position");
    center_ = c;
  }
  setBoundsSize(size);
}

void View::setBounds(const Rect& b) {
  // A new bounds origin shifts the content, so the subviews are laid out again; the size is
  // handled separately.
  if (b.origin != bounds_.origin) {
    ViewAnimation::recordChange(*this, "bounds");
    bounds_.origin = b.origin;
    setNeedsLayout();
  }
  setBoundsSize(b.size);
}

void View::setBoundsSize(Size s) {
  // An unchanged size records nothing and triggers no layout.
  if (s == bounds_.size) return;
  ViewAnimation::recordChange(*this, "bounds");
  const Size old = bounds_.size;
  bounds_.size = s;
  boundsSizeChanged(old);
}

void View::boundsSizeChanged(Size oldSize) {
  // Autoresizing runs before layout is marked, so layoutSubviews later sees children already
  // resized.
  if (autoresizesSubviews) resizeSubviews(oldSize);
  setNeedsLayout();
  if (contentMode == ContentMode::Redraw) setNeedsDisplay();
}

void View::resizeSubviews(Size oldSize) {
  const double dw = bounds_.size.width - oldSize.width;
  const double dh = bounds_.size.height - oldSize.height;
  for (auto& child : subviews_) {
    const unsigned m = child->autoresizingMask;
    if (m == kAutoresizeNone) continue;
    Rect f = child->frame();
    // Example: the parent grows 30 wider and the child has a flexible left margin of 10 and a
    // flexible width of 50. The total is 60, so dx = 30 * 10 / 60 = 5 and dwid = 25. The right
    // margin's share is worked out but not applied.
    auto share = [](double delta, bool first, bool middle, bool last, double a, double b, double c,
                    double& outA, double& outB) {
      // Distributes `delta` among the flexible parts in proportion to them.
      int flexible = (first ? 1 : 0) + (middle ? 1 : 0) + (last ? 1 : 0);
      if (flexible == 0) return;
      double total = (first ? a : 0) + (middle ? b : 0) + (last ? c : 0);
      auto part = [&](bool on, double v) {
        if (!on) return 0.0;
        // When every flexible part measures zero, the change is split equally among them.
        return total > 0 ? delta * v / total : delta / flexible;
      };
      outA = part(first, a);
      outB = part(middle, b);
    };
    double dx = 0, dwid = 0;
    share(dw, m & kFlexibleLeftMargin, m & kFlexibleWidth, m & kFlexibleRightMargin, f.minX(), f.width(),
          oldSize.width - f.maxX(), dx, dwid);
    double dy = 0, dhei = 0;
    share(dh, m & kFlexibleTopMargin, m & kFlexibleHeight, m & kFlexibleBottomMargin, f.minY(), f.height(),
          oldSize.height - f.maxY(), dy, dhei);
    // The new frame goes through setFrame, so a child's transform is taken into account.
    child->setFrame({f.origin.x + dx, f.origin.y + dy, f.size.width + dwid, f.size.height + dhei});
  }
}

void View::setCenter(Point c) {
  if (c == center_) return;
  ViewAnimation::recordChange(*this, "position");
  center_ = c;
  // Moving the center changes no bounds, so only a display cycle is scheduled, not a layout.
  DisplayCycle::shared().schedule();
}

void View::setTransform(const AffineTransform& t) {
  if (t == transform_) return;
  ViewAnimation::recordChange(*this, "transform");
  transform_ = t;
}

// ---------------------------------------------------------------- looks

void View::setAlpha(double a) {
  // Clamping comes first, so setAlpha(2) on a view whose alpha is already 1 records nothing.
  a = std::clamp(a, 0.0, 1.0);
  if (a == alpha_) return;
  ViewAnimation::recordChange(*this, "opacity");
  alpha_ = a;
}

void View::setHidden(bool hidden) {
  if (hidden == hidden_) return;
  // Visibility is not recorded for animation and changes at once.
  hidden_ = hidden;
  DisplayCycle::shared().schedule();
}

void View::setBackgroundColor(std::optional<Color> c) {
  if (c == background_) return;
  ViewAnimation::recordChange(*this, "backgroundColor");
  background_ = c;
}

// ---------------------------------------------------------------- hierarchy

std::shared_ptr<View> View::superview() const {
  if (!superview_) return nullptr;
  // The back-pointer is raw; this returns null when the parent is not held by a shared_ptr.
  return superview_->weak_from_this().lock();
}

Window* View::window() const {
  const View* v = this;
  while (v) {
    // A Window is itself a view, so window() on a window returns that window.
    if (auto* w = dynamic_cast<const Window*>(v)) return const_cast<Window*>(w);
    v = v->superview_;
  }
  return nullptr;
}

const View* View::root() const {
  const View* v = this;
  while (v->superview_) v = v->superview_;
  return v;
}

bool View::isDescendantOf(const View* view) const {
  for (const View* v = this; v; v = v->superview_) {
    if (v == view) return true;
  }
  return false;
}

void View::addSubview(const std::shared_ptr<View>& view) {
  if (view) attach(view, subviews_.size());
}

void View::addInternalSubview(const std::shared_ptr<View>& view) {
  view->markInternal();
  addSubview(view);
}

void View::insertSubview(const std::shared_ptr<View>& view, size_t index) {
  if (view) attach(view, std::min(index, subviews_.size()));
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == sibling; });
  if (it == subviews_.end()) {
    addSubview(view);
    return;
  }
  insertSubview(view, static_cast<size_t>(it - subviews_.begin()));
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == sibling; });
  if (it == subviews_.end()) {
    addSubview(view);
    return;
  }
  insertSubview(view, static_cast<size_t>(it - subviews_.begin()) + 1);
}

void View::attach(const std::shared_ptr<View>& view, size_t index) {
  // Adding this view, or one of its ancestors, is silently ignored.
  if (view.get() == this || isDescendantOf(view.get())) return;  // would make a cycle
  // keep holds the view while its old parent erases it, which may be the last other reference.
  std::shared_ptr<View> keep = view;
  if (view->superview_ == this) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    const auto from = static_cast<size_t>(it - subviews_.begin());
    subviews_.erase(it);
    // index counts from the list before removal. Moving child 0 to index 3 out of four inserts it
    // at 2, just before the child that was at 3.
    if (index > from) --index;
    subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index, subviews_.size())), view);
    DisplayCycle::shared().schedule();
    return;
  }
  // Both windows are taken before the move, so notifications go out only when the window really
  // changes.
  Window* oldWindow = view->window();
  Window* newWindow = window();
  view->willMoveToSuperview(this);
  // First the view is told, still in its old tree, that it is leaving its window; when it had
  // none, both arguments are null.
  if (oldWindow != newWindow) view->notifyWindowChange(oldWindow, nullptr);
  if (view->superview_) view->superview_->detachSubview(view.get());
  subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index, subviews_.size())), view);
  view->superview_ = this;
  // Once linked, the view is told about its new window.
  if (oldWindow != newWindow) view->notifyWindowChange(nullptr, newWindow);
  view->didMoveToSuperview();
  didAddSubview(view.get());
  // A newly added view gets laid out and drawn in the next cycle.
  view->setNeedsLayout();
  view->setNeedsDisplay();
}

void View::detachSubview(View* child) {
  willRemoveSubview(child);
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == child; });
  if (it != subviews_.end()) subviews_.erase(it);
  // No window notifications are sent here; attach and removeFromSuperview send them around this
  // call.
  child->superview_ = nullptr;
}

void View::notifyWindowChange(Window* oldWindow, Window* newWindow) {
  // A first responder leaving the screen stops editing, whatever it says.
  if (oldWindow && !newWindow) endEditing(true);
  willMoveToWindow(newWindow);
  const auto children = subviews_;
  for (auto& child : children) child->notifyWindowChange(oldWindow, newWindow);
  // When both are null, as in attach's first call for a view that had no window, didMoveToWindow
  // is skipped and only the second call reports.
  if (newWindow || oldWindow) didMoveToWindow();
}

void View::removeFromSuperview() {
  if (!superview_) return;
  // The parent's list may hold the last reference, so keep holds this view until the method
  // returns.
  std::shared_ptr<View> keep = weak_from_this().lock();
  View* parent = superview_;
  Window* oldWindow = window();
  willMoveToSuperview(nullptr);
  if (oldWindow) notifyWindowChange(oldWindow, nullptr);
  parent->detachSubview(this);
  didMoveToSuperview();
  DisplayCycle::shared().schedule();
}

void View::bringSubviewToFront(const View* view) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == view; });
  if (it == subviews_.end()) return;
  // keep holds the child while it is erased and put back at the end.
  auto keep = *it;
  subviews_.erase(it);
  subviews_.push_back(keep);
  DisplayCycle::shared().schedule();
}

void View::sendSubviewToBack(const View* view) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == view; });
  if (it == subviews_.end()) return;
  auto keep = *it;
  subviews_.erase(it);
  subviews_.insert(subviews_.begin(), keep);
  DisplayCycle::shared().schedule();
}

void View::exchangeSubviews(size_t a, size_t b) {
  // Indices out of range are ignored, and no display is scheduled either way.
  if (a < subviews_.size() && b < subviews_.size()) std::swap(subviews_[a], subviews_[b]);
}

std::shared_ptr<View> View::viewWithTag(int wanted) {
  // Search is depth-first with the view itself first, so the earliest match in subview order is
  // returned.
  if (tag == wanted) return shared_from_this();
  for (auto& child : subviews_) {
    if (auto found = child->viewWithTag(wanted)) return found;
  }
  return nullptr;
}

std::shared_ptr<ViewController> View::viewController() const {
  // The search starts at the superview, so the controller set on this view is not the one
  // returned.
  for (const View* v = superview_; v; v = v->superview_) {
    if (v->controller_) return v->controller_->weak_from_this().lock();
  }
  return nullptr;
}

Responder* View::nextResponder() const {
  // A view's controller comes before its superview in the responder chain.
  if (controller_) return controller_;
  return superview_;
}

// ---------------------------------------------------------------- layout and display

void View::setNeedsLayout() {
  needsLayout_ = true;
  DisplayCycle::shared().schedule();
}

void View::layoutIfNeeded() {
  // keep holds this view through layout, since layoutSubviews or the controller hooks may remove
  // it from its parent.
  std::shared_ptr<View> keep = weak_from_this().lock();
  if (needsLayout_) {
    // The flag is cleared before layoutSubviews, so a setNeedsLayout made during layout asks for
    // another pass instead of being lost.
    needsLayout_ = false;
    if (controller_) controller_->viewWillLayoutSubviews();
    layoutSubviews();
    if (controller_) controller_->viewDidLayoutSubviews();
  }
  // The parent is laid out before its children, each over a copy of the list in case layout
  // changes it.
  const auto children = subviews_;
  for (auto& child : children) child->layoutIfNeeded();
}

Size View::sizeThatFits(Size) const { return bounds_.size; }

void View::sizeToFit() {
  const Size s = sizeThatFits(bounds_.size);
  Rect f = frame();
  // Only the size changes; setFrame keeps the frame's origin, not the center.
  f.size = s;
  setFrame(f);
}

void View::setNeedsDisplay() {
  needsDisplay_ = true;
  DisplayCycle::shared().schedule();
}

void View::drawRect(const Rect&) {}

void View::displayIfNeeded() {
  if (!needsDisplay_) return;
  needsDisplay_ = false;
  // Each display draws into a fresh context at the screen's scale, pushed so that drawRect can
  // draw into it.
  GraphicsContext ctx(bounds_.size, Screen::main().scale());
  GraphicsContext::push(&ctx);
  drawRect(Rect{{0, 0}, bounds_.size});
  GraphicsContext::pop();
  // A drawRect that draws nothing clears the layer's drawing instead of storing an empty one.
  if (ctx.drawing().ops.empty()) {
    layer_->setDrawing(nullptr);
  } else {
    layer_->setDrawing(ctx.takeDrawing());
  }
}

// ---------------------------------------------------------------- coordinates

Point View::toSuperview(Point p) const {
  // Example: bounds {0, 0, 100, 40} and center (60, 40). Point (0, 0) becomes (-50, -20) from the
  // center, then (10, 20) in the superview.
  const Point local{p.x - bounds_.origin.x - bounds_.size.width / 2, p.y - bounds_.origin.y - bounds_.size.height / 2};
  const Point t = transform_.isIdentity() ? local : transform_.apply(local);
  return {center_.x + t.x, center_.y + t.y};
}

Point View::fromSuperview(Point p) const {
  Point local{p.x - center_.x, p.y - center_.y};
  // Inverts toSuperview step by step: undo the center, then the transform, then the bounds offset.
  if (!transform_.isIdentity()) local = transform_.inverted().apply(local);
  return {local.x + bounds_.origin.x + bounds_.size.width / 2, local.y + bounds_.origin.y + bounds_.size.height / 2};
}

Point View::convertPointTo(Point p, const View* to) const {
  // Up to this view's root; a root that is not a window is placed by its frame.
  const View* v = this;
  while (v->superview_) {
    p = v->toSuperview(p);
    v = v->superview_;
  }
  // With no target, the point stays in the coordinates of this view's root.
  if (!to) return p;
  const View* myRoot = v;
  const View* theirRoot = to->root();
  if (myRoot != theirRoot) {
    // Unrelated trees meet in screen coordinates.
    p = myRoot->toSuperview(p);
    p = theirRoot->fromSuperview(p);
  }
  // From the target's root, convertPointFrom walks down to the target itself.
  return to->convertPointFrom(p, nullptr);
}

Point View::convertPointFrom(Point p, const View* from) const {
  if (from) return from->convertPointTo(p, this);
  // `p` is in the coordinates of this view's root.
  std::vector<const View*> chain;
  // The root is left out of the chain; the steps run from the view just below the root down to
  // this one.
  for (const View* v = this; v->superview_; v = v->superview_) chain.push_back(v);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = (*it)->fromSuperview(p);
  return p;
}

Rect View::convertRectTo(const Rect& r, const View* to) const {
  const Point a = convertPointTo({r.minX(), r.minY()}, to);
  const Point b = convertPointTo({r.maxX(), r.minY()}, to);
  const Point c = convertPointTo({r.minX(), r.maxY()}, to);
  const Point d = convertPointTo({r.maxX(), r.maxY()}, to);
  // Converts all four corners and takes their bounding box, so a rotated rectangle comes out
  // larger.
  const double x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
  const double y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect View::convertRectFrom(const Rect& r, const View* from) const {
  if (from) return from->convertRectTo(r, this);
  const Point a = convertPointFrom({r.minX(), r.minY()}, nullptr);
  const Point d = convertPointFrom({r.maxX(), r.maxY()}, nullptr);
  return {std::min(a.x, d.x), std::min(a.y, d.y), std::fabs(d.x - a.x), std::fabs(d.y - a.y)};
}

Point View::convertPointToScreen(Point p) const {
  const View* r = root();
  // The root is placed by its own center and transform, as if its superview were the screen.
  return r->toSuperview(convertPointTo(p, nullptr));
}

Point View::convertPointFromScreen(Point p) const {
  const View* r = root();
  return convertPointFrom(r->fromSuperview(p), nullptr);
}

Rect View::convertRectToScreen(const Rect& rect) const {
  const Point a = convertPointToScreen({rect.minX(), rect.minY()});
  const Point b = convertPointToScreen({rect.maxX(), rect.maxY()});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// ---------------------------------------------------------------- touches

std::shared_ptr<View> View::hitTest(Point p, const Event* event) {
  // Hidden views, views not taking interaction and views under 0.01 alpha cannot be hit, and
  // neither can anything inside them.
  if (hidden_ || !userInteractionEnabled || alpha_ < 0.01) return nullptr;
  if (!pointInside(p, event)) return nullptr;
  const auto children = subviews_;
  // Children are tried frontmost first, each with the point converted into its own coordinates.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (auto hit = (*it)->hitTest((*it)->fromSuperview(p), event)) return hit;
  }
  // When no child claims the point, this view is the hit.
  return shared_from_this();
}

bool View::pointInside(Point p, const Event*) const { return bounds_.contains(p); }

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
  if (!recognizer) return;
  // A recogniser moved from another view is removed there first, so it is attached to only one
  // view.
  if (auto* old = recognizer->view()) old->removeGestureRecognizer(recognizer.get());
  recognizers_.push_back(recognizer);
  recognizer->attach(this);
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
  auto it = std::find_if(recognizers_.begin(), recognizers_.end(), [&](const auto& r) { return r.get() == recognizer; });
  if (it == recognizers_.end()) return;
  auto keep = *it;
  recognizers_.erase(it);
  keep->detach();
}

bool View::gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }

bool View::endEditing(bool force) {
  auto* fr = dynamic_cast<View*>(Responder::current());
  // With no first responder in this subtree, there is nothing to end and the result is true.
  if (!fr || !fr->isDescendantOf(this)) return true;
  // The previous flag is saved and restored, so a nested endEditing does not clear an outer forced
  // one.
  const bool was = forcedEndEditing();
  forcedEndEditing() = force;
  const bool ok = fr->resignFirstResponder();
  forcedEndEditing() = was;
  return ok;
}

bool View::isEndingEditingByForce() { return forcedEndEditing(); }

// ---------------------------------------------------------------- driver support

bool View::showsText(const std::string& text) const {
  const auto shown = displayedText();
  return shown && *shown == text;
}

void View::describeState(std::vector<std::string>& out) const {
  if (tag != 0) out.push_back("tag=" + std::to_string(tag));
  if (alpha_ != 1) out.push_back("alpha=" + formatNumber(alpha_));
  if (!transform_.isIdentity()) {
    // Radians become degrees; rotations under 1e-6 degrees and scales within 1e-9 of 1 are not
    // reported.
    const double deg = transform_.rotationAngle() * 180 / 3.14159265358979323846;
    if (std::fabs(deg) > 1e-6) out.push_back("rotated=" + formatNumber(deg));
    if (std::fabs(transform_.scaleX() - 1) > 1e-9 || std::fabs(transform_.scaleY() - 1) > 1e-9) {
      out.push_back("scaled=" + formatNumber(transform_.scaleX()) + "x" + formatNumber(transform_.scaleY()));
    }
  }
  if (isFirstResponder()) out.push_back("first-responder");
  const auto keys = layer_->animationKeys();
  if (!keys.empty()) {
    std::string s = "animating=";
    for (size_t i = 0; i < keys.size(); ++i) s += (i ? "," : "") + keys[i];
    out.push_back(s);
  }
}

// ---------------------------------------------------------------- animations

void View::animate(double duration, const std::function<void()>& animations, AnimationCompletion completion) {
  // Defaults to no delay and an ease-in-out curve.
  animate(duration, 0, kAnimationCurveEaseInOut, animations, std::move(completion));
}

void View::animate(double duration, double delay, AnimationOptions options, const std::function<void()>& animations,
                   AnimationCompletion completion) {
  ViewAnimation::Params p;
  p.duration = duration;
  p.delay = delay;
  p.options = options;
  p.completion = std::move(completion);
  // Setters called inside animations record their changes into the block opened here, which commit
  // then starts.
  ViewAnimation::begin(std::move(p));
  if (animations) animations();
  ViewAnimation::commit();
}

void View::transition(const std::shared_ptr<View>& from, const std::shared_ptr<View>& to, double duration,
                      AnimationOptions options, AnimationCompletion completion) {
  ViewAnimation::transition(from, to, duration, options, std::move(completion));
}

void View::transition(const std::shared_ptr<View>& view, double duration, AnimationOptions options,
                      const std::function<void()>& animations, AnimationCompletion completion) {
  ViewAnimation::transition(view, duration, options, animations, std::move(completion));
}

void View::beginAnimations(const std::string& name) {
  ViewAnimation::Params p;
  p.name = name;
  // An old-style block lasts 0.2 seconds until setAnimationDuration changes it.
  p.duration = 0.2;
  ViewAnimation::begin(std::move(p));
}

void View::setAnimationDuration(double duration) {
  // These setters change only the innermost open block, and do nothing when none is open.
  if (auto* p = ViewAnimation::top()) p->duration = duration;
}
void View::setAnimationDelay(double delay) {
  if (auto* p = ViewAnimation::top()) p->delay = delay;
}
void View::setAnimationCurve(AnimationOptions curve) {
  // The curve is the two bits masked by 3 << 16; every other option bit is kept.
  if (auto* p = ViewAnimation::top()) p->options = (p->options & ~(3u << 16)) | (curve & (3u << 16));
}
void View::setAnimationRepeatCount(float count) {
  if (auto* p = ViewAnimation::top()) p->repeatCount = count;
}
void View::setAnimationDidStop(std::function<void(const std::string&, bool)> handler) {
  if (auto* p = ViewAnimation::top()) p->didStop = std::move(handler);
}
void View::commitAnimations() { ViewAnimation::commit(); }
void View::setAnimationsEnabled(bool enabled) { ViewAnimation::setEnabled(enabled); }
bool View::areAnimationsEnabled() { return ViewAnimation::enabled(); }
void View::performWithoutAnimation(const std::function<void()>& changes) {
  // The earlier setting is restored afterwards, so a nested call does not turn animations back on
  // if they were off.
  const bool was = ViewAnimation::enabled();
  ViewAnimation::setEnabled(false);
  if (changes) changes();
  ViewAnimation::setEnabled(was);
}

}  // namespace mirevo::ui
