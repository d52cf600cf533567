#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/View.h"

namespace mirevo::ui {

class TouchDispatcher;
class ViewController;

inline constexpr double kWindowLevelNormal = 0;
inline constexpr double kWindowLevelKeyboard = 500;
inline constexpr double kWindowLevelStatusBar = 1000;
inline constexpr double kWindowLevelAlert = 2000;

// The top of a view tree on the screen. A window holds a root controller
// whose view fills it, becomes visible and key, and turns touches into
// deliveries to views and gesture recognisers. Windows start hidden.
class Window : public View {
 public:
  Window();
  explicit Window(const Rect& frame);
  ~Window() override;

  std::shared_ptr<ViewController> rootViewController() const { return root_; }
  // Swaps the root: the old root disappears and the new one appears (when
  // the window is visible), in that order, without animation. A swap made
  // while the incoming root loads or appears wins over this one.
  void setRootViewController(std::shared_ptr<ViewController> controller);

  void makeKeyAndVisible();
  void makeKeyWindow();
  bool isKeyWindow() const;
  double windowLevel = kWindowLevelNormal;

  void setHidden(bool hidden) override;
  Responder* nextResponder() const override;
  void layoutSubviews() override;
  void describeState(std::vector<std::string>& out) const override;

  // --- touches (one finger), in window coordinates
  // Begins a touch at `p`; returns the view the hit test found (none: the
  // touch went nowhere).
  std::shared_ptr<View> touchBegan(Point p);
  void touchMoved(Point p);
  void touchEnded(Point p, Point velocity = {});
  void touchCancelled();
  bool isTouching() const;

 private:
  void appearRoot();
  std::shared_ptr<ViewController> root_;
  std::unique_ptr<TouchDispatcher> touches_;
  bool rootShown_ = false;
  uint64_t rootSwaps_ = 0;
};

}  // namespace mirevo::ui
