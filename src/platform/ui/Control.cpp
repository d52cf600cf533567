/*
 * Keeps a control's enabled, selected and highlighted flags and turns touch sequences into control
 * events sent through its action list. Tracking starts only on an enabled control with at least
 * one touch; moves and ends act only while tracking and otherwise fall through to View, and only
 * the first touch of a set is read. Each setter returns early when the value is unchanged, else
 * calls stateChanged, which by default asks for layout.
 */
#include "platform/ui/Control.h"

namespace mirevo::ui {

void Control::sendActionsForControlEvents(unsigned events) {
  // The strong reference keeps the control alive for the whole send, should an action drop its
  // last other owner.
  auto keep = weak_from_this().lock();
  actions_.send(events, *this);
}

void Control::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  auto keep = weak_from_this().lock();
  enabled_ = enabled;
  // Cleared directly rather than through setHighlighted, so one stateChanged call follows, not
  // two.
  if (!enabled) highlighted_ = false;
  // A disabled control cannot be edited: one being edited ends its editing
  // at once, without asking, and the keyboard goes down with it.
  if (!enabled && isFirstResponder()) endEditing(true);
  stateChanged();
}

void Control::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  stateChanged();
}

void Control::setHighlighted(bool highlighted) {
  if (highlighted == highlighted_) return;
  highlighted_ = highlighted;
  stateChanged();
}

// The flags combine as bits: highlighted and selected gives 1 | 4 = 5, and a plain enabled control
// gives 0.
unsigned Control::state() const {
  unsigned s = kControlStateNormal;
  if (highlighted_) s |= kControlStateHighlighted;
  if (!enabled_) s |= kControlStateDisabled;
  if (selected_) s |= kControlStateSelected;
  return s;
}

bool Control::touchInside(const Touch& touch) const {
  const Point p = touch.locationInView(this);
  // A negative inset grows the bounds by the slop on every side: a 100x44 control counts a touch
  // anywhere in a 240x184 area.
  return bounds().insetBy(-kTrackingSlop, -kTrackingSlop).contains(p);
}

void Control::touchesBegan(const TouchSet& touches, const Event* event) {
  if (!enabled_ || touches.empty()) {
    View::touchesBegan(touches, event);
    return;
  }
  auto keep = weak_from_this().lock();
  tracking_ = true;
  setHighlighted(true);
  // The subclass hook runs before the targets hear touch-down.
  trackingBegan(touches.front()->locationInView(this));
  sendActionsForControlEvents(kControlEventTouchDown);
}

void Control::touchesMoved(const TouchSet& touches, const Event* event) {
  if (!tracking_ || touches.empty()) {
    View::touchesMoved(touches, event);
    return;
  }
  const bool inside = touchInside(*touches.front());
  setHighlighted(inside);
  sendActionsForControlEvents(inside ? kControlEventTouchDragInside : kControlEventTouchDragOutside);
}

void Control::touchesEnded(const TouchSet& touches, const Event* event) {
  if (!tracking_ || touches.empty()) {
    View::touchesEnded(touches, event);
    return;
  }
  auto keep = weak_from_this().lock();
  tracking_ = false;
  const bool inside = touchInside(*touches.front());
  // The highlight drops before trackingEnded and the up event, so both see the settled state.
  setHighlighted(false);
  trackingEnded(touches.front()->locationInView(this), inside);
  sendActionsForControlEvents(inside ? kControlEventTouchUpInside : kControlEventTouchUpOutside);
}

void Control::touchesCancelled(const TouchSet& touches, const Event* event) {
  if (!tracking_) {
    View::touchesCancelled(touches, event);
    return;
  }
  tracking_ = false;
  setHighlighted(false);
  sendActionsForControlEvents(kControlEventTouchCancel);
}

void Control::describeState(std::vector<std::string>& out) const {
  View::describeState(out);
  if (!enabled_) out.push_back("disabled");
  if (selected_) out.push_back("selected");
  if (highlighted_) out.push_back("highlighted");
}

}  // namespace mirevo::ui
