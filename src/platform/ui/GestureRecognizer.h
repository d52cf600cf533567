#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Geometry.h"
#include "platform/ui/TargetAction.h"
#include "platform/ui/Touch.h"

namespace mirevo::ui {

class GestureRecognizer;
class View;
class Window;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };

// Delegate of a gesture recogniser; every operation has the platform's
// default answer.
class GestureRecognizerDelegate {
 public:
  virtual ~GestureRecognizerDelegate() = default;
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
  virtual bool shouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }
  virtual bool shouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer&, GestureRecognizer&) {
    return false;
  }
};

// Turns the touches on its view (and the view's subviews) into a gesture and
// sends its actions when the gesture is recognised. The window hands it the
// touches before the view gets them; when it recognises, the view's touches
// are cancelled (unless `cancelsTouchesInView` is off).
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
 public:
  GestureRecognizer() = default;
  virtual ~GestureRecognizer() = default;

  template <class P, class T>
  void addTarget(const std::shared_ptr<P>& target, void (T::*method)()) {
    actions_.add(target, method, 1);
  }
  template <class P, class T, class S>
  void addTarget(const std::shared_ptr<P>& target, void (T::*method)(S&)) {
    actions_.add(target, method, 1);
  }
  void addAction(std::function<void(GestureRecognizer&)> action) { actions_.add(std::move(action), 1); }

  GestureState state() const { return state_; }
  View* view() const { return view_; }
  bool enabled = true;
  bool cancelsTouchesInView = true;
  std::weak_ptr<GestureRecognizerDelegate> delegate;

  // The touch's location in `view` (the window's coordinates when null).
  Point locationInView(const View* view) const;

  // --- from the window's touch delivery
  virtual void touchesBegan(const Touch& touch);
  virtual void touchesMoved(const Touch& touch);
  virtual void touchesEnded(const Touch& touch);
  virtual void touchesCancelled(const Touch& touch);
  virtual void reset();
  // A discrete recogniser (a tap) is recognised at once; a continuous one
  // (a pan) goes through began and changed.
  virtual bool isDiscrete() const { return true; }
  // Whether this is a single-tap recogniser, which a control under the touch
  // keeps from recognising.
  virtual bool isSingleTap() const { return false; }
  void fail() { state_ = GestureState::Failed; }
  void sendActions() { actions_.send(1, *this); }
  // Set once the window let the gesture begin.
  bool started = false;

  void attach(View* view) { view_ = view; }
  void detach() { view_ = nullptr; }

 protected:
  void setState(GestureState s) { state_ = s; }
  Point startInWindow_;
  Point lastInWindow_;
  std::weak_ptr<Window> window_;

 private:
  ActionList<GestureRecognizer> actions_;
  GestureState state_ = GestureState::Possible;
  View* view_ = nullptr;
};

}  // namespace mirevo::ui
