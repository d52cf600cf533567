#pragma once

#include <functional>
#include <memory>

#include "platform/ui/ControlState.h"
#include "platform/ui/TargetAction.h"
#include "platform/ui/View.h"

namespace mirevo::ui {

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

// A view that turns touches into events and sends them to its targets:
// touch-down on touch-down, touch-up-inside when the touch lifts within 70
// points of the control, touch-up-outside otherwise, touch-cancel when the
// touch is taken away (a scroll begins). A pair registered twice counts once.
// A disabled control passes its touches on to the view behind it in the
// responder chain, and one disabled while it is edited stops being edited.
class Control : public View {
 public:
  using View::View;
  static constexpr double kTrackingSlop = 70;

  template <class P, class T>
  void addTarget(const std::shared_ptr<P>& target, void (T::*method)(), unsigned events) {
    actions_.add(target, method, events);
  }
  template <class P, class T, class S>
  void addTarget(const std::shared_ptr<P>& target, void (T::*method)(S&), unsigned events) {
    actions_.add(target, method, events);
  }
  template <class T>
  void removeTarget(const T* target, void (T::*method)(), unsigned events) {
    actions_.remove(target, method, events);
  }
  template <class T, class S>
  void removeTarget(const T* target, void (T::*method)(S&), unsigned events) {
    actions_.remove(target, method, events);
  }
  // Every pair of `target` (all pairs when null) for `events`.
  void removeTarget(const void* target, unsigned events) { actions_.removeTarget(target, events); }
  // A callable action; returns an id for removeAction.
  ActionList<Control>::Id addAction(std::function<void(Control&)> action, unsigned events) {
    return actions_.add(std::move(action), events);
  }
  void removeAction(ActionList<Control>::Id id) { actions_.remove(id); }
  void sendActionsForControlEvents(unsigned events);
  size_t actionCount(unsigned events) const { return actions_.count(events); }

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled);
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted);
  unsigned state() const;
  bool isTracking() const { return tracking_; }
  ContentHorizontalAlignment contentHorizontalAlignment = ContentHorizontalAlignment::Center;
  ContentVerticalAlignment contentVerticalAlignment = ContentVerticalAlignment::Center;

  void touchesBegan(const TouchSet& touches, const Event* event) override;
  void touchesMoved(const TouchSet& touches, const Event* event) override;
  void touchesEnded(const TouchSet& touches, const Event* event) override;
  void touchesCancelled(const TouchSet& touches, const Event* event) override;
  void describeState(std::vector<std::string>& out) const override;

 protected:
  // Hooks for subclasses: the control's own reaction to a tap.
  virtual void trackingBegan(Point) {}
  virtual void trackingEnded(Point, bool inside) { (void)inside; }
  virtual void stateChanged() { setNeedsLayout(); }
  bool touchInside(const Touch& touch) const;

 private:
  ActionList<Control> actions_;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  bool tracking_ = false;
};

}  // namespace mirevo::ui
