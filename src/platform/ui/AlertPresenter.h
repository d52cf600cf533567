#pragma once

#include <memory>
#include <vector>

namespace mirevo::ui {

class View;
class Window;

// Shows alerts and action sheets in a window of their own above everything,
// over a dimmed screen, so nothing beneath can be touched meanwhile. A newer
// one stands on top of an older one; the older one shows again when the
// newer goes.
class AlertPresenter {
 public:
  static AlertPresenter& shared();
  ~AlertPresenter();

  void present(const std::shared_ptr<View>& panel);
  void dismiss(const View* panel);
  // The panel in front, if any.
  std::shared_ptr<View> top() const;
  const std::vector<std::shared_ptr<View>>& panels() const { return stack_; }
  std::shared_ptr<Window> window() const { return window_; }

 private:
  void refresh();
  std::shared_ptr<Window> window_;
  // The panel last told as coming to the front.
  std::weak_ptr<View> announced_;
  std::shared_ptr<View> dim_;
  std::vector<std::shared_ptr<View>> stack_;
};

}  // namespace mirevo::ui
