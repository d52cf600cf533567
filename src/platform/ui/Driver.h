#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AlertPanel.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"

namespace mirevo::ui {

class CollectionView;
class DatePicker;
class PickerView;
class ProgressOverlay;
class ScrollView;
class TableView;
class TextInput;
class View;
class WebView;
class Window;

// Plays a user on the stand-in's screen, for tests and for the terminal
// driver: finds views the user can see (in screen order: windows from the
// top one down, and in each, top to bottom, then left to right, as the dump
// lists them), touches them where a finger would, types, drags, and reads
// the screen back as text. A touch aimed at a view lands at the centre of
// what shows of it and goes to the frontmost view there, as a finger's
// would; it is refused, and nothing is touched, when that view is a
// disabled control or neither it nor anything around it does anything with
// a touch (a view laid over the screen, the dimmed screen behind an alert).
// A passing message or the loading look laid over the view takes the touch
// instead, as on a phone (a tap in the loading look's box cancels its
// request): the action then fails, naming the overlay and the view aimed at.
// Every action lets the main loop settle afterwards (posted work and the
// layout pass run; the clock does not move) and says whether it could be
// done; `lastError` says why not.
class Driver {
 public:
  // --- finding: visible views, windows searched from the top one down
  std::shared_ptr<View> findByText(const std::string& text) const;
  std::vector<std::shared_ptr<View>> findAllByText(const std::string& text) const;
  std::shared_ptr<View> findByTag(int tag) const;
  // Accessibility label or identifier.
  std::shared_ptr<View> findByAccessibility(const std::string& name) const;
  // Views that show the named picture: image views by their image, buttons
  // by their image or background ("fenlei" also matches "fenlei.png").
  std::vector<std::shared_ptr<View>> findAllByImage(const std::string& name) const;
  // The run-time class name ("TableViewCell", "LoginView").
  std::shared_ptr<View> findByClassName(const std::string& name) const;
  std::vector<std::shared_ptr<View>> findAll(const std::function<bool(const View&)>& match) const;
  template <class T>
  std::shared_ptr<T> find() const {
    return std::dynamic_pointer_cast<T>(findFirst(isA<T>));
  }
  template <class T>
  std::vector<std::shared_ptr<T>> findAllOf() const {
    std::vector<std::shared_ptr<T>> out;
    for (auto& v : findAll(isA<T>)) out.push_back(std::dynamic_pointer_cast<T>(v));
    return out;
  }
  // Whether the user can see the view (in a visible window, nothing of its
  // chain hidden or transparent, not clipped away).
  static bool isVisible(const View& view);
  // The first visible view of the kind, in screen order, that a finger can
  // reach: a table under a chooser laid over it is passed by.
  template <class T>
  std::shared_ptr<T> frontmost() const {
    auto all = reachable(isA<T>);
    return all.empty() ? nullptr : std::dynamic_pointer_cast<T>(all.front());
  }
  std::vector<std::shared_ptr<View>> reachable(const std::function<bool(const View&)>& match) const;
  // How a person can tell a view that took a touch: its class and what
  // names it at the prompt ("Button \"确定\"", "Button %plus.png #3"), else
  // the nearest named view around it ("Button in #1111"), else where it is.
  static std::string touchName(const View& view);

  // --- touching
  // Told, as each touch is handed over, which view took it: "tap: Button
  // in #1111", "drag: TableView (0, 64, 320, 504)".
  void setTouchReporter(std::function<void(const std::string& line)> reporter) { reporter_ = std::move(reporter); }
  bool tap(const std::shared_ptr<View>& view);
  bool tapText(const std::string& text);
  // A tap at a point of the screen.
  bool tapAt(Point screenPoint);
  // Finger down on `view` at `from`, moved to `to`; both count from the
  // view's top-left corner as it shows (a scroll view's offset aside).
  static constexpr int kDragSteps = 8;
  bool drag(const std::shared_ptr<View>& view, Point from, Point to, int steps = kDragSteps);
  // Lifts the finger of a drag at the given speed (points per second).
  bool release(Point velocity = {});
  bool swipe(const std::shared_ptr<View>& view, Point from, Point to, Point velocity = {});
  // Drags the content of a scroll view by `delta` (content moves by delta:
  // positive y scrolls down the content) and lets go without speed.
  // When a later stroke fails, the reason says how far the content moved.
  bool scroll(const std::shared_ptr<ScrollView>& view, Point delta, Point velocity = {});
  // Scrolls the first scroll view a finger can reach, in screen order, whose
  // content can move that way; where none can, the first that moves at all
  // (a list pulled past its top bounces).
  bool scrollFrontmost(Point delta);

  // --- typing (the view is tapped first when it is not being edited); each
  // whole character is one key (see utf8::keys). A stop asked of the main
  // loop ends a type between two keys: it fails, saying how many were typed.
  bool type(const std::shared_ptr<View>& field, const std::string& text);
  bool compose(const std::shared_ptr<View>& field, const std::string& marked);
  bool deleteBackward(const std::shared_ptr<View>& field, int count = 1);
  // Empties the field as selecting all and deleting does: its delegate is
  // asked and the change is told as any edit is; fails when it refuses.
  bool clear(const std::shared_ptr<View>& field);
  bool pressReturn();
  // Closes the keyboard as the user does by tapping elsewhere: the first
  // responder resigns.
  bool dismissKeyboard();

  // --- lists and pickers
  bool selectRow(const std::shared_ptr<TableView>& table, IndexPath indexPath);
  bool swipeToDelete(const std::shared_ptr<TableView>& table, IndexPath indexPath);
  bool selectItem(const std::shared_ptr<CollectionView>& collection, IndexPath indexPath);
  bool selectPickerRow(const std::shared_ptr<PickerView>& picker, int component, int row);
  // Spins a date picker to `date` (it lands on the minute interval).
  bool pickDate(const std::shared_ptr<DatePicker>& picker, std::chrono::system_clock::time_point date);

  // --- alerts, navigation, tabs, web pages
  std::optional<AlertInfo> alert() const;
  bool tapAlertButton(const std::string& title);
  bool goBack();
  bool switchTab(size_t index);
  bool switchTab(const std::string& title);
  // The page asks to go to `url` as if the user followed a link.
  bool followLink(const std::shared_ptr<WebView>& webView, const std::string& url);
  // The user clicks the link that shows `text` on a visible web page.
  bool followLink(const std::string& text);

  // --- time and screen
  void advance(double seconds);
  void settle();
  // Lets the application come to rest (see `Rest`), or `condition` hold,
  // for up to `limit` seconds of real time: a generous limit that only a
  // failure reaches. Whether it did.
  static constexpr double kGenerousLimit = 30;
  bool waitForRest(double limit = kGenerousLimit);
  bool waitFor(const std::function<bool()>& condition, double limit = kGenerousLimit);
  // Lets the scroll views on screen come to rest (a deceleration, a page
  // turning, an animated scroll), as `waitFor` does: a person's next move
  // comes after what the last one set going. Whether they did.
  bool waitForScrollingToEnd(double limit = kGenerousLimit);
  std::string dump() const;

  const std::string& lastError() const { return error_; }

 private:
  bool fail(std::string why);
  std::shared_ptr<View> findFirst(const std::function<bool(const View&)>& match) const;
  template <class T>
  static bool isA(const View& view) {
    return dynamic_cast<const T*>(&view) != nullptr;
  }
  // The window and window point that a touch at `screenPoint` goes to, and
  // the view it hits.
  struct Hit {
    std::shared_ptr<Window> window;
    Point inWindow;
    std::shared_ptr<View> view;
  };
  std::optional<Hit> hitAt(Point screenPoint) const;
  bool reaches(const View& target, const View& hit) const;
  // Whether a touch at `screenPoint` would reach `target` were the passing
  // messages and loading looks on the screen not there.
  bool reachesPastOverlays(Point screenPoint, const View& target) const;
  // The passing message or loading look that the hit lands on instead of
  // `target`; null when the touch is not taken from it so.
  static const ProgressOverlay* overlayInsteadOf(const Hit& hit, const View& target);
  // Fails the action that the overlay took from `target`.
  bool landedOn(const ProgressOverlay& overlay, const std::string& action, const View& target);
  // Whether a touch aimed at the view can reach it (it, or inside it).
  bool canReach(const View& view) const;
  // The first of the spots a finger aims at (the middle first) where a
  // touch reaches the view; none when the view is covered at all of them.
  std::optional<Point> reachingPoint(const View& view) const;
  // Where on the screen a stroke that moves the content of `view` by `step`
  // starts, on `visible` (what shows of the view), so that the finger lands
  // on the view and not on something over it; none, with the reason in
  // lastError, when something covers it wherever the stroke could start.
  std::optional<Point> strokeStart(const ScrollView& view, const Rect& visible, Point step);
  // Where a tap aimed at the view lands.
  Point aimAt(const View& view) const;
  enum class Gesture { Tap, Drag };
  // The view of the hit's chain that takes a touch there (the first one that
  // does something with it); null, with the reason in lastError, when the
  // touch would be lost. `action` begins the reason.
  std::shared_ptr<View> takerOf(const Hit& hit, Point screenPoint, Gesture gesture, const std::string& action);
  // A tap at `screenPoint`, aimed at `target`, that goes to its taker,
  // reported as `action`.
  bool tapTaken(Point screenPoint, const std::string& action, const View& target);
  // `drag`, its failures told as `action`.
  bool dragAs(const std::shared_ptr<View>& view, Point from, Point to, int steps, const std::string& action);
  void report(const std::string& action, const View& taker) const;
  void touchDownAndUp(const Hit& hit);
  // The text input that `field` is, being edited (tapped first when it is
  // not); null, with the reason in lastError, when it takes no text or
  // would not start editing. `action` begins the reason.
  TextInput* editedInput(const std::shared_ptr<View>& field, const std::string& action);

  std::shared_ptr<Window> dragWindow_;
  Point dragPoint_;
  std::string error_;
  std::function<void(const std::string&)> reporter_;
  // While a scroll makes its strokes, they are reported once, as the scroll.
  bool quiet_ = false;
  // Whether a passing message or the loading look took the last touch.
  bool overlayTook_ = false;
};

}  // namespace mirevo::ui
