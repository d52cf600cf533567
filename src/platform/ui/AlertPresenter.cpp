/*
 * Keeps a stack of panels and shows only the topmost one, in an alert-level window over a dimming
 * view. The window and dimming view are made on first use. present and dismiss only edit the stack
 * and then call refresh. refresh rebuilds the window's contents from the stack's back and
 * announces a panel each time it newly reaches the front.
 */
#include "platform/ui/AlertPresenter.h"

#include <algorithm>

#include "platform/sys/Singleton.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/Announcements.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace mirevo::ui {
namespace {

// The dimmed screen behind an alert; it takes every touch that misses the
// alert.
class AlertDimmingView : public View {
 public:
  using View::View;
};

}  // namespace

AlertPresenter& AlertPresenter::shared() { return sys::Singleton<AlertPresenter>::get(); }

AlertPresenter::~AlertPresenter() {
  if (window_) window_->setHidden(true);
}

void AlertPresenter::present(const std::shared_ptr<View>& panel) {
  if (!panel) return;
  // Erasing first means presenting a panel already stacked moves it to the top rather than adding
  // it twice: [A, B] then present(A) gives [B, A].
  std::erase(stack_, panel);
  stack_.push_back(panel);
  refresh();
}

void AlertPresenter::dismiss(const View* panel) {
  // Matched by address; a panel not in the stack leaves it unchanged, and refresh still runs.
  std::erase_if(stack_, [&](const auto& p) { return p.get() == panel; });
  refresh();
}

std::shared_ptr<View> AlertPresenter::top() const { return stack_.empty() ? nullptr : stack_.back(); }

void AlertPresenter::refresh() {
  if (!window_) {
    window_ = std::make_shared<Window>(Screen::main().bounds());
    window_->windowLevel = kWindowLevelAlert;
    dim_ = std::make_shared<AlertDimmingView>(Screen::main().bounds());
    dim_->setBackgroundColor(Color::white(0, 0.4));
    window_->addSubview(dim_);
  }
  // Iterates over a copy, since removeFromSuperview changes the list being walked; only the
  // dimming view stays.
  for (auto& v : std::vector(window_->subviews())) {
    if (v != dim_) v->removeFromSuperview();
  }
  if (stack_.empty()) {
    window_->setHidden(true);
    // Cleared so that a panel shown again after the stack emptied is announced anew.
    announced_.reset();
    return;
  }
  window_->setFrame(Screen::main().bounds());
  dim_->setFrame(window_->bounds());
  window_->addSubview(stack_.back());
  stack_.back()->setNeedsLayout();
  window_->setHidden(false);
  // A panel that comes to the front (anew, or again when a newer one goes)
  // is told once.
  if (announced_.lock() == stack_.back()) return;
  announced_ = stack_.back();
  // Only AlertPanel views carry info to summarise; any other view comes to the front unannounced.
  if (const auto* panel = dynamic_cast<const AlertPanel*>(stack_.back().get())) {
    Announcements::shared().announce("alert: " + panel->info().summary());
  }
}

}  // namespace mirevo::ui
