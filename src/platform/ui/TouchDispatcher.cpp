/*
 * Feeds one touch at a time through a window. began hit-tests, collects the recognisers and
 * delivers first to them, then to the hit view. moved and ended update the shared Touch, pass it
 * to live recognisers, let settleRecognizers start or advance them, and only then forward it to
 * the view unless its touches were cancelled. ended and cancelled both close with finish, which
 * resets the recognisers and clears touch_, so active() turns false.
 */
#include "platform/ui/TouchDispatcher.h"

#include <algorithm>

#include "platform/sys/RunLoop.h"
#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Window.h"

namespace mirevo::ui {
namespace {

// Touch timestamps are seconds on the main run loop's clock.
double nowSeconds() { return std::chrono::duration<double>(sys::RunLoop::main().now()).count(); }

// A recogniser in any other state no longer receives touches.
bool isLive(GestureState s) {
  return s == GestureState::Possible || s == GestureState::Began || s == GestureState::Changed;
}

}  // namespace

std::shared_ptr<View> TouchDispatcher::began(Point p) {
  // A new touch while one is still tracked cancels the old one first.
  if (touch_) cancelled();
  auto hit = window_.hitTest(p, nullptr);
  // With no hit nothing is tracked, and moved, ended and cancelled return early because touch_ is
  // null.
  if (!hit) return nullptr;
  touch_ = std::make_shared<Touch>();
  touch_->locationInWindow = touch_->previousLocationInWindow = p;
  touch_->phase = TouchPhase::Began;
  touch_->timestamp = nowSeconds();
  touch_->view = hit;
  touch_->window = std::static_pointer_cast<Window>(window_.shared_from_this());
  hitView_ = hit;
  viewCancelled_ = false;
  recognizers_.clear();
  // Walks from the hit view up to the root, so the innermost view's recognisers come first, and in
  // settleRecognizers the first to recognise wins.
  for (View* v = hit.get(); v; v = v->superviewPtr()) {
    for (const auto& gr : v->gestureRecognizers()) {
      if (!gr->enabled) continue;
      // Each enabled recogniser is reset before its delegate is asked, even if the delegate then
      // turns it away.
      gr->reset();
      if (auto d = gr->delegate.lock(); d && !d->shouldReceiveTouch(*gr, *touch_)) continue;
      recognizers_.push_back(gr);
    }
  }
  Event event{{touch_}, touch_->timestamp};
  // Recognisers see the touch before the view does.
  for (auto& gr : recognizers_) gr->touchesBegan(*touch_);
  hit->touchesBegan(event.touches, &event);
  settleRecognizers();
  return hit;
}

void TouchDispatcher::update(Point p, TouchPhase phase) {
  // Requires touch_ to be set; every caller checks it before calling.
  touch_->previousLocationInWindow = touch_->locationInWindow;
  touch_->locationInWindow = p;
  touch_->phase = phase;
  touch_->timestamp = nowSeconds();
}

void TouchDispatcher::moved(Point p) {
  if (!touch_) return;
  update(p, TouchPhase::Moved);
  for (auto& gr : recognizers_) {
    if (isLive(gr->state())) gr->touchesMoved(*touch_);
  }
  settleRecognizers();
  // The view is told only after recognisers settle, so a recogniser that cancels touches in view
  // on this move keeps the move from reaching it.
  if (!viewCancelled_ && hitView_) {
    Event event{{touch_}, touch_->timestamp};
    hitView_->touchesMoved(event.touches, &event);
  }
}

void TouchDispatcher::ended(Point p, Point velocity) {
  if (!touch_) return;
  update(p, TouchPhase::Ended);
  touch_->velocity = velocity;
  for (auto& gr : recognizers_) {
    if (isLive(gr->state())) gr->touchesEnded(*touch_);
  }
  settleRecognizers();
  if (!viewCancelled_ && hitView_) {
    Event event{{touch_}, touch_->timestamp};
    hitView_->touchesEnded(event.touches, &event);
  }
  finish();
}

void TouchDispatcher::cancelled() {
  if (!touch_) return;
  touch_->phase = TouchPhase::Cancelled;
  for (auto& gr : recognizers_) {
    if (isLive(gr->state())) {
      // started is read before touchesCancelled, and a recogniser that had already begun then
      // sends its actions for the cancellation.
      const bool wasStarted = gr->started;
      gr->touchesCancelled(*touch_);
      if (wasStarted) gr->sendActions();
    }
  }
  cancelViewTouches();
  finish();
}

void TouchDispatcher::finish() {
  // Recognisers are reset so that none carries state into the next touch.
  for (auto& gr : recognizers_) gr->reset();
  recognizers_.clear();
  hitView_.reset();
  touch_.reset();
}

void TouchDispatcher::cancelViewTouches() {
  // The flag limits the hit view to one touchesCancelled per touch.
  if (viewCancelled_ || !hitView_) return;
  viewCancelled_ = true;
  touch_->phase = TouchPhase::Cancelled;
  Event event{{touch_}, touch_->timestamp};
  hitView_->touchesCancelled(event.touches, &event);
}

bool TouchDispatcher::mayBegin(GestureRecognizer& gr) {
  // The recogniser's view is asked before its delegate.
  if (gr.view() && !gr.view()->gestureRecognizerShouldBegin(gr)) return false;
  if (auto d = gr.delegate.lock(); d && !d->gestureRecognizerShouldBegin(gr)) return false;
  if (gr.isSingleTap()) {
    // A control's own tap action wins over a tap recogniser of an ancestor.
    for (View* v = hitView_.get(); v && v != gr.view(); v = v->superviewPtr()) {
      // Example: a tap on an enabled button inside a view that has a tap recogniser. The walk from
      // the button up to that view meets the Control, so the recogniser fails and the button keeps
      // the tap.
      if (auto* c = dynamic_cast<Control*>(v); c && c->isEnabled()) return false;
    }
  }
  return true;
}

void TouchDispatcher::settleRecognizers() {
  // Iterates a copy, so the loop stays valid even if recognizers_ changes during a callback.
  const auto list = recognizers_;
  for (auto& gr : list) {
    const auto s = gr->state();
    // Ended counts as well, for a recogniser that goes straight from Possible to Ended within one
    // touch event.
    if (!gr->started && (s == GestureState::Began || s == GestureState::Ended)) {
      if (!mayBegin(*gr)) {
        gr->fail();
        continue;
      }
      gr->started = true;
      // Others fail unless recognising together is allowed.
      for (auto& other : list) {
        // Recognisers that already started, or are no longer live, are left alone.
        if (other == gr || !isLive(other->state()) || other->started) continue;
        auto d1 = gr->delegate.lock();
        auto d2 = other->delegate.lock();
        const bool together = (d1 && d1->shouldRecognizeSimultaneouslyWithGestureRecognizer(*gr, *other)) ||
                              (d2 && d2->shouldRecognizeSimultaneouslyWithGestureRecognizer(*other, *gr));
        if (!together) other->fail();
      }
      if (gr->cancelsTouchesInView) cancelViewTouches();
      gr->sendActions();
      continue;
    }
    // After starting, each later change, end or cancellation is passed on to the actions.
    if (gr->started && (s == GestureState::Changed || s == GestureState::Ended || s == GestureState::Cancelled)) {
      gr->sendActions();
    }
  }
}

}  // namespace mirevo::ui
