#pragma once

namespace mirevo::ui {

// Lays out and draws the visible windows once per turn of the main run loop:
// a view that needs layout or display asks for a pass, and the pass runs as
// the next posted task. `flush` runs it at once (the driver does so before
// it looks at the screen).
class DisplayCycle {
 public:
  static DisplayCycle& shared();

  void schedule();
  void flush();
  bool isScheduled() const { return scheduled_; }

 private:
  bool scheduled_ = false;
  bool running_ = false;
};

}  // namespace mirevo::ui
