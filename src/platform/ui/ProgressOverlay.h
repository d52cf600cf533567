#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace mirevo::ui {

class Label;
class ProgressOverlay;

class ProgressOverlayDelegate {
 public:
  virtual ~ProgressOverlayDelegate() = default;
  // The overlay has finished hiding.
  virtual void hudWasHidden(ProgressOverlay&) {}
  // A touch began inside the box.
  virtual void didTapBox(ProgressOverlay&) {}
};

enum class ProgressOverlayMode { Indeterminate = 0, Determinate = 1, CustomView = 2 };

// The progress overlay: laid over a window, it takes every touch on its
// frame and reports those that begin inside its box.
//  - Indeterminate: a started 19 x 19 spinner in the middle, no box and no
//    text; the box for taps is the spinner plus 52 x 40 points around it.
//  - Custom view: the custom view above the label above the details label,
//    all centred in a box black at opacity 0.5 with corners of 10 points.
//    The box is the widest of them plus 52 wide, and the view plus 40, plus
//    each text's height and 4, high. Texts are white bold 14-point, centred,
//    on as many lines as needed; one wider than the overlay less 52 wraps at
//    the overlay's width less 104.
// Shown with animation it fades in over 0.3 s; hidden with animation it
// fades to 0.02 over 0.9 s and is then transparent; either way it stays in
// its window. `loading` goes on when it shows and off when it has hidden.
class ProgressOverlay : public View {
 public:
  static constexpr double kSpinnerSize = 19;
  static constexpr double kBoxMarginX = 52;
  static constexpr double kBoxMarginY = 40;

  explicit ProgressOverlay(const Rect& frame);

  std::weak_ptr<ProgressOverlayDelegate> delegate;
  ProgressOverlayMode mode() const { return mode_; }
  void setMode(ProgressOverlayMode mode);
  const std::string& labelText() const { return labelText_; }
  void setLabelText(std::string text);
  const std::string& detailsLabelText() const { return detailsText_; }
  void setDetailsLabelText(std::string text);
  // What a passing message says: its text, then its details after ": ".
  std::string messageText() const;
  const std::shared_ptr<View>& customView() const { return customView_; }
  void setCustomView(std::shared_ptr<View> view);
  // 0 to 1; may be set from any thread, read on the main thread.
  std::atomic<float> progress{0};
  bool loading = false;
  // Makes the spinner of the loading look (the application's own);
  // a platform spinner when unset.
  std::function<std::shared_ptr<View>()> makeSpinner;

  void show(bool animated);
  void hide(bool animated);
  // A task run while shown is ProgressTask::showWhileExecuting.

  // Where taps count, in the overlay's coordinates.
  Rect boxRect() const;
  void layoutSubviews() override;
  std::shared_ptr<View> hitTest(Point p, const Event* event) override;
  void touchesBegan(const TouchSet& touches, const Event* event) override;
  void touchesEnded(const TouchSet&, const Event*) override {}
  void touchesMoved(const TouchSet&, const Event*) override {}
  void touchesCancelled(const TouchSet&, const Event*) override {}
  void describeState(std::vector<std::string>& out) const override;
  bool actsOnTouchAt(Point p) const override { return boxRect().contains(p); }

 private:
  // Tells a passing message (the custom-view look) once as it shows.
  void announceMessage();
  Size textSize(const std::string& text) const;
  void finishHiding();

  ProgressOverlayMode mode_ = ProgressOverlayMode::Indeterminate;
  std::string labelText_;
  std::string detailsText_;
  std::shared_ptr<View> customView_;
  std::shared_ptr<View> box_;
  std::shared_ptr<View> spinner_;
  std::shared_ptr<Label> label_;
  std::shared_ptr<Label> details_;
  uint64_t hideGeneration_ = 0;
  // The message last told while shown; empty once hidden.
  std::string announced_;
};

}  // namespace mirevo::ui
