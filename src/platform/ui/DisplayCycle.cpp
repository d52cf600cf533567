/*
 * Gathers layout and display requests into one pass over the visible windows, posted on the main
 * run loop. scheduled_ marks a pending pass and running_ keeps flush from re-entering itself.
 */
#include "platform/ui/DisplayCycle.h"

#include <functional>

#include "platform/sys/RunLoop.h"
#include "platform/sys/Singleton.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace mirevo::ui {
namespace {

void display(View& v) {
  if (v.isHidden()) return;
  v.displayIfNeeded();
  const auto children = v.subviews();
  // A hidden view skips its whole subtree; the children are copied first, so drawing that changes
  // them leaves this loop unaffected.
  for (const auto& c : children) display(*c);
}

}  // namespace

DisplayCycle& DisplayCycle::shared() { return sys::Singleton<DisplayCycle>::get(); }

void DisplayCycle::schedule() {
  if (scheduled_) return;
  scheduled_ = true;
  // The round loop in flush sees scheduled_ set again and runs once more.
  if (running_) return;  // the running pass goes round again
  sys::RunLoop::main().post([] {
    auto& cycle = DisplayCycle::shared();
    // An earlier direct flush clears scheduled_, and this posted task then does nothing.
    if (cycle.scheduled_) cycle.flush();
  });
}

void DisplayCycle::flush() {
  if (running_) return;
  running_ = true;
  // Layout may ask for more layout; a few rounds settle it.
  for (int round = 0; round < 4; ++round) {
    scheduled_ = false;
    for (const auto& w : Application::sharedApplication().windows()) {
      if (w->isHidden()) continue;
      w->layoutIfNeeded();
      display(*w);
    }
    if (!scheduled_) break;
  }
  running_ = false;
  // Requests still pending after the fourth round become a fresh posted pass.
  if (scheduled_) {
    scheduled_ = false;
    schedule();
  }
}

}  // namespace mirevo::ui
