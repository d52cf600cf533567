#include "platform/ui/Driver.h"

#include <algorithm>
#include <cmath>

#include "platform/sys/RunLoop.h"
#include "platform/ui/AlertPresenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/DisplayCycle.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Rest.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Utf8.h"
#include "platform/ui/ViewDumper.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace mirevo::ui {
namespace {

// The part of `view` on the screen, cut by every clipping ancestor and its
// window; null when nothing of it shows.
Rect visibleRect(const View& view) {
  Rect r = view.convertRectToScreen(view.bounds());
  for (const View* a = view.superviewPtr(); a; a = a->superviewPtr()) {
    if (a->clipsToBounds || !a->superviewPtr()) {
      r = r.intersection(a->convertRectToScreen(a->bounds()));
      if (r.isNull()) return r;
    }
  }
  return r;
}

void collect(const std::shared_ptr<View>& v, const std::function<bool(const View&)>& match,
             std::vector<std::shared_ptr<View>>& out) {
  if (v->isHidden() || v->alpha() < 0.01 || v->isInternal()) return;
  if (match(*v) && Driver::isVisible(*v)) out.push_back(v);
  for (const auto& c : ViewDumper::inScreenOrder(*v)) collect(c, match, out);
}

// Where a finger can aim at a view: the middle of what shows of it, then,
// past something small lying there, a quarter of the way in from each side.
std::vector<Point> aimingPoints(const Rect& r) {
  return {r.center(),
          {r.minX() + r.width() * 0.25, r.midY()},
          {r.minX() + r.width() * 0.75, r.midY()},
          {r.midX(), r.minY() + r.height() * 0.25},
          {r.midX(), r.minY() + r.height() * 0.75}};
}

// Whether `view` itself does something with a touch of the gesture at
// `screenPoint`: a recogniser of it would hear the touch (a tap is not a
// pan's), or the view handles touches of its own there.
bool actsOnTouch(const View& view, Point screenPoint, bool drag) {
  for (const auto& recognizer : view.gestureRecognizers()) {
    if (!recognizer->enabled) continue;
    if (drag || !dynamic_cast<const PanGestureRecognizer*>(recognizer.get())) return true;
  }
  return view.actsOnTouchAt(view.convertPointFromScreen(screenPoint));
}

// The passing message or loading look that the view is or lies in.
const ProgressOverlay* overlayOf(const View& view) {
  for (const View* v = &view; v; v = v->superviewPtr()) {
    if (const auto* overlay = dynamic_cast<const ProgressOverlay*>(v)) return overlay;
  }
  return nullptr;
}

// How a person tells the overlay: a message by its text.
std::string overlayName(const ProgressOverlay& overlay) {
  if (overlay.mode() != ProgressOverlayMode::CustomView) return "the loading look (ProgressOverlay)";
  const std::string text = overlay.messageText();
  return "the passing message " + (text.empty() ? std::string() : "\"" + text + "\" ") + "(ProgressOverlay)";
}

// While it lives, the passing messages and loading looks on the screen let
// touches through, so a hit test finds what lies beneath them.
class OverlaysLookedPast {
 public:
  explicit OverlaysLookedPast(const std::vector<std::shared_ptr<View>>& overlays) {
    for (const auto& overlay : overlays) {
      if (!overlay->userInteractionEnabled) continue;
      overlay->userInteractionEnabled = false;
      passed_.push_back(overlay);
    }
  }
  ~OverlaysLookedPast() {
    for (const auto& overlay : passed_) overlay->userInteractionEnabled = true;
  }
  OverlaysLookedPast(const OverlaysLookedPast&) = delete;
  OverlaysLookedPast& operator=(const OverlaysLookedPast&) = delete;

 private:
  std::vector<std::shared_ptr<View>> passed_;
};

// Whether the content can still move by `delta` (along either axis), rather
// than only bounce.
bool canMoveContent(const ScrollView& view, Point delta) {
  if (!view.scrollEnabled) return false;
  const Point at = view.contentOffset();
  const Point min = view.minimumContentOffset();
  const Point max = view.maximumContentOffset();
  return (delta.x > 0 && at.x < max.x) || (delta.x < 0 && at.x > min.x) || (delta.y > 0 && at.y < max.y) ||
         (delta.y < 0 && at.y > min.y);
}

}  // namespace

bool Driver::fail(std::string why) {
  error_ = std::move(why);
  return false;
}

// ---------------------------------------------------------------- finding

bool Driver::isVisible(const View& view) {
  Window* w = view.window();
  if (!w || w->isHidden()) return false;
  for (const View* v = &view; v; v = v->superviewPtr()) {
    if (v->isHidden() || v->alpha() < 0.01) return false;
  }
  return !visibleRect(view).isEmpty();
}

std::vector<std::shared_ptr<View>> Driver::findAll(const std::function<bool(const View&)>& match) const {
  DisplayCycle::shared().flush();
  std::vector<std::shared_ptr<View>> out;
  for (const auto& w : Application::sharedApplication().visibleWindowsTopFirst()) collect(w, match, out);
  return out;
}

std::shared_ptr<View> Driver::findFirst(const std::function<bool(const View&)>& match) const {
  auto all = findAll(match);
  return all.empty() ? nullptr : all.front();
}

std::shared_ptr<View> Driver::findByText(const std::string& text) const {
  return findFirst([&](const View& v) { return v.showsText(text); });
}

std::vector<std::shared_ptr<View>> Driver::findAllByText(const std::string& text) const {
  return findAll([&](const View& v) { return v.showsText(text); });
}

std::vector<std::shared_ptr<View>> Driver::findAllByImage(const std::string& name) const {
  const auto bare = [](std::string text) {
    if (text.ends_with(".png")) text.resize(text.size() - 4);
    return text;
  };
  const std::string wanted = bare(name);
  return findAll([&](const View& v) {
    const auto shown = ViewDumper::pictureNames(v);
    return std::any_of(shown.begin(), shown.end(), [&](const std::string& picture) { return bare(picture) == wanted; });
  });
}

std::shared_ptr<View> Driver::findByTag(int tag) const {
  return findFirst([&](const View& v) { return v.tag == tag; });
}

std::shared_ptr<View> Driver::findByAccessibility(const std::string& name) const {
  return findFirst([&](const View& v) { return v.accessibilityLabel == name || v.accessibilityIdentifier == name; });
}

std::shared_ptr<View> Driver::findByClassName(const std::string& name) const {
  return findFirst([&](const View& v) { return v.className() == name; });
}

std::vector<std::shared_ptr<View>> Driver::reachable(const std::function<bool(const View&)>& match) const {
  auto all = findAll(match);
  std::erase_if(all, [this](const auto& v) { return !canReach(*v); });
  return all;
}

std::optional<Point> Driver::reachingPoint(const View& view) const {
  const auto spots = aimingPoints(visibleRect(view));
  for (const auto& p : spots) {
    if (auto hit = hitAt(p); hit && reaches(view, *hit->view)) return p;
  }
  // A person aims at what shows through a passing message or the loading
  // look; the touch lands on the overlay.
  for (const auto& p : spots) {
    if (auto hit = hitAt(p); hit && overlayInsteadOf(*hit, view) && reachesPastOverlays(p, view)) return p;
  }
  return std::nullopt;
}

bool Driver::canReach(const View& view) const { return reachingPoint(view).has_value(); }

Point Driver::aimAt(const View& view) const {
  // The middle, unless something else (a bar over the end of a list) covers
  // it and a finger would aim at what shows of the view instead; over a view
  // that a larger one covers whole (a card's name under its button), the
  // middle, where the covering view takes the touch.
  return reachingPoint(view).value_or(visibleRect(view).center());
}

std::string Driver::touchName(const View& view) {
  const std::string handle = ViewDumper::handle(view);
  if (!handle.empty()) return view.className() + " " + handle;
  for (const View* around = view.superviewPtr(); around; around = around->superviewPtr()) {
    if (around->tag != 0) return view.className() + " in #" + std::to_string(around->tag);
    if (!around->accessibilityLabel.empty()) return view.className() + " in @" + around->accessibilityLabel;
  }
  return view.className() + " " + toString(view.convertRectToScreen(view.bounds()));
}

// ---------------------------------------------------------------- touching

bool Driver::reachesPastOverlays(Point screenPoint, const View& target) const {
  const auto overlays = findAll(isA<ProgressOverlay>);
  OverlaysLookedPast past(overlays);
  const auto hit = hitAt(screenPoint);
  return hit && reaches(target, *hit->view);
}

const ProgressOverlay* Driver::overlayInsteadOf(const Hit& hit, const View& target) {
  const auto* overlay = overlayOf(*hit.view);
  if (!overlay || &target == overlay || target.isDescendantOf(overlay)) return nullptr;
  return overlay;
}

bool Driver::landedOn(const ProgressOverlay& overlay, const std::string& action, const View& target) {
  overlayTook_ = true;
  return fail(action + ": the touch landed on " + overlayName(overlay) + " over " + touchName(target));
}

std::optional<Driver::Hit> Driver::hitAt(Point p) const {
  for (const auto& w : Application::sharedApplication().visibleWindowsTopFirst()) {
    const Point inWindow = w->convertPointFromScreen(p);
    if (!w->bounds().contains(inWindow)) continue;
    if (auto hit = w->hitTest(inWindow, nullptr)) return Hit{w, inWindow, hit};
  }
  return std::nullopt;
}

bool Driver::reaches(const View& target, const View& hit) const {
  if (&hit == &target || hit.isDescendantOf(&target)) return true;
  if (!target.isDescendantOf(&hit)) return false;
  // A touch on a view that takes no touches falls to the ancestor that does.
  for (const View* v = &target; v && v != &hit; v = v->superviewPtr()) {
    if (!v->userInteractionEnabled) return true;
  }
  return false;
}

std::shared_ptr<View> Driver::takerOf(const Hit& hit, Point screenPoint, Gesture gesture, const std::string& action) {
  const bool drag = gesture == Gesture::Drag;
  // A drag goes to whatever pans around a control; with nothing panning
  // there, the control follows the finger itself (in, out, up outside).
  std::shared_ptr<View> draggedControl;
  for (View* v = hit.view.get(); v; v = v->superviewPtr()) {
    if (auto* control = dynamic_cast<Control*>(v)) {
      if (drag) {
        if (control->isEnabled() && !draggedControl) draggedControl = v->shared_from_this();
      } else if (!control->isEnabled()) {
        // A control takes a tap itself; a disabled one loses it.
        fail(action + ": " + touchName(*v) + " is disabled");
        return nullptr;
      } else {
        return v->shared_from_this();
      }
    }
    if (actsOnTouch(*v, screenPoint, drag)) return v->shared_from_this();
  }
  if (draggedControl) return draggedControl;
  if (hit.window == AlertPresenter::shared().window()) {
    fail(action + ": an alert is in front");
  } else {
    fail(action + ": the touch lands on " + touchName(*hit.view) + ", which takes no touch");
  }
  return nullptr;
}

void Driver::report(const std::string& action, const View& taker) const {
  if (reporter_ && !quiet_) reporter_(action + ": " + touchName(taker));
}

bool Driver::tap(const std::shared_ptr<View>& view) {
  settle();
  if (!view) return fail("tap: no view");
  if (!isVisible(*view)) return fail("tap: " + view->className() + " is not visible (hidden, transparent, clipped or in no window)");
  return tapTaken(aimAt(*view), "tap", *view);
}

bool Driver::tapText(const std::string& text) {
  auto v = findByText(text);
  if (!v) return fail("tap: no visible view shows \"" + utf8::echoed(text) + "\"");
  return tap(v);
}

bool Driver::tapTaken(Point screenPoint, const std::string& action, const View& target) {
  auto hit = hitAt(screenPoint);
  if (!hit) return fail(action + ": nothing takes a touch at " + toString(screenPoint));
  if (const auto* overlay = overlayInsteadOf(*hit, target)) {
    // Said before the touch, which may end the overlay.
    landedOn(*overlay, action, target);
    touchDownAndUp(*hit);
    return false;
  }
  const auto taker = takerOf(*hit, screenPoint, Gesture::Tap, action);
  if (!taker) return false;
  report(action, *taker);
  touchDownAndUp(*hit);
  return true;
}

bool Driver::tapAt(Point screenPoint) {
  settle();
  auto hit = hitAt(screenPoint);
  if (!hit) return fail("tap: nothing takes a touch at " + toString(screenPoint));
  touchDownAndUp(*hit);
  return true;
}

void Driver::touchDownAndUp(const Hit& hit) {
  hit.window->touchBegan(hit.inWindow);
  hit.window->touchEnded(hit.inWindow);
  dragWindow_.reset();
  settle();
}

bool Driver::drag(const std::shared_ptr<View>& view, Point from, Point to, int steps) {
  return dragAs(view, from, to, steps, "drag");
}

bool Driver::dragAs(const std::shared_ptr<View>& view, Point from, Point to, int steps, const std::string& action) {
  settle();
  if (!view) return fail(action + ": no view");
  if (!isVisible(*view)) return fail(action + ": " + view->className() + " is not visible");
  // Points count from the view's top-left corner as it shows, so a scroll
  // view's are not moved by its scroll position.
  const Point origin = view->bounds().origin;
  const Point a = view->convertPointToScreen(from + origin);
  const Point b = view->convertPointToScreen(to + origin);
  auto hit = hitAt(a);
  if (!hit) return fail(action + ": nothing takes a touch at " + toString(a));
  // A stroke that an overlay takes goes to it whole, and the finger lifts.
  const auto* overlay = overlayInsteadOf(*hit, *view);
  const bool landed = overlay != nullptr;
  if (landed) {
    landedOn(*overlay, action, *view);
  } else {
    const auto taker = takerOf(*hit, a, Gesture::Drag, action);
    if (!taker) return false;
    report(action, *taker);
  }
  dragWindow_ = hit->window;
  dragPoint_ = hit->inWindow;
  dragWindow_->touchBegan(dragPoint_);
  steps = std::max(1, steps);
  for (int i = 1; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    const Point p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    dragPoint_ = dragWindow_->convertPointFromScreen(p);
    dragWindow_->touchMoved(dragPoint_);
  }
  settle();
  if (landed) {
    const std::string why = error_;
    release();
    return fail(why);
  }
  return true;
}

bool Driver::release(Point velocity) {
  if (!dragWindow_) return fail("release: no finger is down");
  auto w = std::move(dragWindow_);
  w->touchEnded(dragPoint_, velocity);
  settle();
  return true;
}

bool Driver::swipe(const std::shared_ptr<View>& view, Point from, Point to, Point velocity) {
  return drag(view, from, to) && release(velocity);
}

bool Driver::scroll(const std::shared_ptr<ScrollView>& view, Point delta, Point velocity) {
  if (!view) return fail("scroll: no view");
  settle();
  overlayTook_ = false;
  const Point before = view->contentOffset();
  const Rect r = visibleRect(*view);
  if (r.isNull()) return fail("scroll: the scroll view is not visible");
  // A distance longer than the view takes several strokes, as a finger does.
  const double maxX = std::max(1.0, r.width() * 0.8);
  const double maxY = std::max(1.0, r.height() * 0.8);
  const int strokes = static_cast<int>(std::max({1.0, std::ceil(std::fabs(delta.x) / maxX), std::ceil(std::fabs(delta.y) / maxY)}));
  const Point step{delta.x / strokes, delta.y / strokes};
  quiet_ = true;
  for (int i = 0; i < strokes; ++i) {
    const auto startOnScreen = strokeStart(*view, r, step);
    bool stroked = false;
    if (startOnScreen) {
      const Point from = view->convertPointFromScreen(*startOnScreen) - view->bounds().origin;
      const Point to{from.x - step.x, from.y - step.y};
      stroked = dragAs(view, from, to, kDragSteps, "scroll") && release(i + 1 == strokes ? velocity : Point{});
    }
    if (!stroked) {
      quiet_ = false;
      // What the earlier strokes did stands, and is said.
      const Point moved = view->contentOffset() - before;
      const std::string prefix = "scroll: ";
      if (moved == Point{} || !error_.starts_with(prefix)) return false;
      return fail(prefix + touchName(*view) + " moved by " + toString(moved) + " of " + toString(delta) + "; then " +
                  error_.substr(prefix.size()));
    }
  }
  quiet_ = false;
  if (view->contentOffset() == before && !view->isDecelerating()) return fail("scroll: the content did not move");
  report("scroll", *view);
  return true;
}

bool Driver::scrollFrontmost(Point delta) {
  settle();
  auto scrolls = reachable(isA<ScrollView>);
  if (scrolls.empty()) return fail("scroll: no scroll view a finger can reach is visible");
  // One that can only bounce (a short list beside a long one) comes after
  // those whose content can move that way.
  std::stable_partition(scrolls.begin(), scrolls.end(), [&](const auto& view) {
    return canMoveContent(static_cast<const ScrollView&>(*view), delta);
  });
  for (const auto& view : scrolls) {
    auto scrollView = std::static_pointer_cast<ScrollView>(view);
    const Point before = scrollView->contentOffset();
    if (scroll(scrollView, delta)) return true;
    // A person tries the next one only when this one neither moved nor had
    // its touch taken by a message.
    if (overlayTook_ || scrollView->contentOffset() != before) return false;
  }
  return false;
}

std::optional<Point> Driver::strokeStart(const ScrollView& view, const Rect& r, Point step) {
  // The finger moves against the content, from the start to start - step;
  // the whole stroke stays on what shows of the view, a point inside its edges.
  const auto range = [](double low, double high, double move) {
    return std::pair{std::max(low, low + move) + 1, std::min(high, high + move) - 1};
  };
  const auto [minX, maxX] = range(r.minX(), r.maxX(), step.x);
  const auto [minY, maxY] = range(r.minY(), r.maxY(), step.y);
  // The middle first, then across the view and along it: past a button
  // floating over the list (a cart over search results), as a person does.
  constexpr double kSpots[] = {0.5, 0.25, 0.75, 0.1, 0.9, 0, 1};
  for (const double fy : kSpots) {
    for (const double fx : kSpots) {
      const Point p{minX + (maxX - minX) * fx, minY + (maxY - minY) * fy};
      if (auto hit = hitAt(p); hit && reaches(view, *hit->view)) return p;
    }
  }
  const Point middle{(minX + maxX) / 2, (minY + maxY) / 2};
  const auto there = hitAt(middle);
  // Under a passing message or the loading look, the finger lands on it.
  if (there && overlayInsteadOf(*there, view)) return middle;
  fail("scroll: no spot of " + touchName(view) + " is free for the stroke: at " + toString(middle) +
       (there ? " lies " + touchName(*there->view) : " nothing takes a touch"));
  return std::nullopt;
}

// ---------------------------------------------------------------- typing

TextInput* Driver::editedInput(const std::shared_ptr<View>& field, const std::string& action) {
  auto* input = dynamic_cast<TextInput*>(field.get());
  if (!input) {
    fail(action + ": " + (field ? field->className() + " takes no text" : "no field"));
    return nullptr;
  }
  if (!input->isEditing() && !tap(field)) return nullptr;
  if (!input->isEditing()) {
    fail(action + ": " + field->className() + " did not start editing");
    return nullptr;
  }
  return input;
}

bool Driver::type(const std::shared_ptr<View>& field, const std::string& text) {
  TextInput* input = editedInput(field, "type");
  if (!input) return false;
  auto& loop = sys::RunLoop::main();
  size_t typed = 0;
  for (size_t offset = 0; offset < text.size(); ++typed) {
    // A stop (Ctrl-C, a signal) is taken between keys, as between the other
    // steps of a command: what was typed stays, the rest is dropped.
    if (loop.isStopRequested()) {
      settle();
      return fail("type: stopped after " + std::to_string(typed) + " characters");
    }
    input->insertText(utf8::nextKey(text, offset));
  }
  settle();
  return true;
}

bool Driver::compose(const std::shared_ptr<View>& field, const std::string& marked) {
  TextInput* input = editedInput(field, "compose");
  if (!input) return false;
  input->setMarkedText(marked);
  settle();
  return true;
}

bool Driver::deleteBackward(const std::shared_ptr<View>& field, int count) {
  TextInput* input = editedInput(field, "delete");
  if (!input) return false;
  for (int i = 0; i < count; ++i) input->deleteBackward();
  settle();
  return true;
}

bool Driver::clear(const std::shared_ptr<View>& field) {
  TextInput* input = editedInput(field, "clear");
  if (!input) return false;
  const bool emptied = input->deleteAll();
  settle();
  if (!emptied) return fail("clear: " + touchName(*field) + " refused to be emptied");
  return true;
}

bool Driver::pressReturn() {
  auto* input = dynamic_cast<TextInput*>(Responder::current());
  if (!input) return fail("return: nothing is being edited");
  input->pressReturn();
  settle();
  return true;
}

bool Driver::dismissKeyboard() {
  auto* r = Responder::current();
  if (!r) return fail("dismiss keyboard: nothing is being edited");
  r->resignFirstResponder();
  settle();
  return true;
}

// ---------------------------------------------------------------- lists and pickers

bool Driver::selectRow(const std::shared_ptr<TableView>& table, IndexPath ip) {
  if (!table) return fail("select row: no table");
  settle();
  if (ip.section >= table->numberOfSections() || ip.row >= table->numberOfRowsInSection(ip.section)) {
    return fail("select row: the table has no row " + ip.description());
  }
  table->scrollToRowAtIndexPath(ip, TableViewScrollPosition::None, false);
  settle();
  auto cell = table->cellForRowAtIndexPath(ip);
  if (!cell) return fail("select row: row " + ip.description() + " has no cell on screen");
  const Rect r = visibleRect(*cell);
  if (r.isNull()) return fail("select row: row " + ip.description() + " is not visible");
  // Somewhere on the row that no control inside it takes.
  for (double fx : {0.5, 0.05, 0.95, 0.25, 0.75}) {
    const Point p{r.minX() + r.width() * fx, r.midY()};
    auto hit = hitAt(p);
    if (!hit || !reaches(*cell, *hit->view)) continue;
    bool control = false;
    for (View* v = hit->view.get(); v && v != cell.get(); v = v->superviewPtr()) {
      if (dynamic_cast<Control*>(v) || !v->gestureRecognizers().empty()) control = true;
    }
    if (control) continue;
    settle();
    return tapTaken(p, "select row", *cell);
  }
  // Under a passing message or the loading look, the touch lands on it.
  if (auto hit = hitAt(r.center()); hit && overlayInsteadOf(*hit, *cell)) {
    return tapTaken(r.center(), "select row", *cell);
  }
  return fail("select row: every spot of row " + ip.description() + " is covered or taken by a control");
}

bool Driver::swipeToDelete(const std::shared_ptr<TableView>& table, IndexPath ip) {
  if (!table) return fail("swipe: no table");
  table->scrollToRowAtIndexPath(ip, TableViewScrollPosition::None, false);
  settle();
  auto cell = table->cellForRowAtIndexPath(ip);
  if (!cell) return fail("swipe: row " + ip.description() + " has no cell on screen");
  const Rect b = cell->bounds();
  if (!swipe(cell, {b.width() - 20, b.midY()}, {b.width() - 140, b.midY()})) return false;
  if (table->swipedRow() != ip) return fail("swipe: row " + ip.description() + " offers no delete button");
  return true;
}

bool Driver::selectItem(const std::shared_ptr<CollectionView>& collection, IndexPath ip) {
  if (!collection) return fail("select item: no collection view");
  settle();
  if (ip.section >= collection->numberOfSections() || ip.row >= collection->numberOfItemsInSection(ip.section)) {
    return fail("select item: no item " + ip.description());
  }
  collection->scrollToItemAtIndexPath(ip, false);
  settle();
  auto cell = collection->cellForItemAtIndexPath(ip);
  if (!cell) return fail("select item: item " + ip.description() + " has no cell on screen");
  return tap(cell);
}

bool Driver::selectPickerRow(const std::shared_ptr<PickerView>& picker, int component, int row) {
  if (!picker) return fail("picker: no picker");
  settle();
  if (!isVisible(*picker)) return fail("picker: not visible");
  if (!picker->userSelectRow(row, component)) return fail("picker: no row " + std::to_string(row) + " in column " +
                                                          std::to_string(component));
  settle();
  return true;
}

bool Driver::pickDate(const std::shared_ptr<DatePicker>& picker, std::chrono::system_clock::time_point date) {
  if (!picker) return fail("date: no date picker");
  settle();
  if (!isVisible(*picker)) return fail("date: the date picker is not visible");
  if (!picker->isEnabled()) return fail("date: the date picker is disabled");
  picker->userSetDate(date);
  settle();
  return true;
}

// ---------------------------------------------------------------- alerts, navigation, tabs

std::optional<AlertInfo> Driver::alert() const {
  auto panel = std::dynamic_pointer_cast<AlertPanel>(AlertPresenter::shared().top());
  if (!panel) return std::nullopt;
  return panel->info();
}

bool Driver::tapAlertButton(const std::string& title) {
  settle();
  auto top = AlertPresenter::shared().top();
  if (!top) return fail("alert: none is shown");
  std::shared_ptr<Button> button;
  if (auto panel = std::dynamic_pointer_cast<AlertPanel>(top)) {
    // Of buttons with the same title, the last one is taken.
    for (int i = 0; i < panel->numberOfButtons(); ++i) {
      if (panel->buttonTitleAtIndex(i) == title) button = panel->buttonAtIndex(i);
    }
    // A title with blanks around it ("确定 ") is found by its words too: the
    // console drops blanks at the ends of a line.
    const auto words = [](const std::string& text) {
      const auto first = text.find_first_not_of(' ');
      return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
    };
    for (int i = 0; !button && i < panel->numberOfButtons(); ++i) {
      if (words(panel->buttonTitleAtIndex(i)) == words(title)) button = panel->buttonAtIndex(i);
    }
  }
  if (!button) return fail("alert: no button \"" + utf8::echoed(title) + "\"");
  // A button a long sheet's list holds out of sight is scrolled to first,
  // as a finger scrolls to it.
  if (auto list = std::dynamic_pointer_cast<ScrollView>(button->superview())) {
    list->scrollRectToVisible(button->frame(), false);
  }
  return tap(button);
}

bool Driver::goBack() {
  auto bars = findAllOf<NavigationBar>();
  if (bars.empty()) return fail("back: no navigation bar is visible");
  // The front-most bar of the top window.
  std::shared_ptr<NavigationBar> bar = bars.front();
  for (auto& b : bars) {
    if (b->window() == bars.front()->window()) bar = b;
  }
  settle();
  if (!bar->leftViews().empty()) return tap(bar->leftViews().front());
  if (bar->backButton()) return tap(bar->backButton());
  return fail("back: the navigation bar has no back button");
}

bool Driver::switchTab(size_t index) {
  auto bar = find<TabBar>();
  if (!bar) return fail("tab: no tab bar is visible");
  settle();
  const auto& buttons = bar->itemButtons();
  if (index >= buttons.size()) return fail("tab: there is no tab " + std::to_string(index));
  return tap(buttons[index]);
}

bool Driver::switchTab(const std::string& title) {
  auto bar = find<TabBar>();
  if (!bar) return fail("tab: no tab bar is visible");
  for (size_t i = 0; i < bar->items().size(); ++i) {
    if (bar->items()[i]->title() == title) return switchTab(i);
  }
  return fail("tab: no tab \"" + utf8::echoed(title) + "\"");
}

bool Driver::followLink(const std::shared_ptr<WebView>& webView, const std::string& url) {
  if (!webView) return fail("link: no web view");
  if (!isVisible(*webView)) return fail("link: the web view is not visible");
  webView->simulateNavigation(url, WebViewNavigationType::LinkClicked);
  settle();
  return true;
}

bool Driver::followLink(const std::string& text) {
  settle();
  for (const auto& page : findAllOf<WebView>()) {
    if (page->followLink(text)) {
      settle();
      return true;
    }
  }
  return fail("link: no visible web page has a link \"" + utf8::echoed(text) + "\"");
}

// ---------------------------------------------------------------- time and screen

void Driver::settle() { Rest::settle(); }

bool Driver::waitForRest(double limit) { return Rest::waitForRest(sys::Seconds(limit)); }

bool Driver::waitFor(const std::function<bool()>& condition, double limit) {
  return Rest::waitUntil(condition, sys::Seconds(limit));
}

void Driver::advance(double seconds) {
  settle();
  auto& loop = sys::RunLoop::main();
  if (loop.isVirtualClock()) {
    loop.advance(sys::Seconds(seconds));
  } else {
    loop.runUntil([] { return false; }, sys::Seconds(seconds));
  }
  settle();
}

bool Driver::waitForScrollingToEnd(double limit) {
  // The wait for rest's own: a scroll's frames and its last one are timers
  // on the loop's clock, which moves on to them as time would, but never
  // while a reply is on the wire.
  return waitFor(
      [this] {
        for (const auto& scroll : findAllOf<ScrollView>()) {
          if (scroll->isDecelerating() || scroll->isScrollAnimating()) return false;
        }
        return true;
      },
      limit);
}

std::string Driver::dump() const {
  DisplayCycle::shared().flush();
  return ViewDumper::dumpScreen();
}

}  // namespace mirevo::ui
