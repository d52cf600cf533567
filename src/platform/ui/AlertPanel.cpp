/*
 * Base for alerts and sheets. On show it builds the views: a scroll-view body, the subclass
 * content, and one button per title wired back through a weak pointer. It then hands itself to the
 * shared presenter. A tap calls clicked and then dismisses, which calls willDismiss, removes the
 * panel from the presenter and calls didDismiss. Subclasses size the body through fitBody.
 */
#include "platform/ui/AlertPanel.h"

#include <algorithm>

#include "platform/ui/AlertPresenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace mirevo::ui {

std::string AlertInfo::summary() const {
  std::string line;
  for (const auto* text : {&title, &message}) {
    // Joins the non-empty texts with ": ", so with no texts the summary is just "[OK|Cancel]".
    if (!text->empty()) line += (line.empty() ? "" : ": ") + *text;
  }
  std::string names;
  for (const auto& button : buttons) names += (names.empty() ? "" : "|") + button;
  return line + (line.empty() ? "[" : " [") + names + "]";
}

AlertInfo AlertPanel::info() const {
  AlertInfo info;
  describeTexts(info);
  info.buttons = buttons_;
  return info;
}

int AlertPanel::addButtonWithTitle(std::string title) {
  buttons_.push_back(std::move(title));
  // While shown, each added button rebuilds every view.
  rebuildIfShown();
  return static_cast<int>(buttons_.size()) - 1;
}

std::string AlertPanel::buttonTitleAtIndex(int index) const {
  if (index < 0 || index >= numberOfButtons()) return {};
  return buttons_[static_cast<size_t>(index)];
}

std::shared_ptr<Button> AlertPanel::buttonAtIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(buttonViews_.size())) return nullptr;
  return buttonViews_[static_cast<size_t>(index)];
}

void AlertPanel::rebuildIfShown() {
  if (visible_) build();
}

void AlertPanel::build() {
  // Iterates over a copy, because removing a view changes subviews().
  for (auto& v : std::vector(subviews())) v->removeFromSuperview();
  buttonViews_.clear();
  body_ = std::make_shared<ScrollView>();
  addSubview(body_);
  buildContent();
  // The actions hold a weak pointer, so the panel's own buttons do not keep it alive;
  // shared_from_this requires the panel to be owned by a shared_ptr.
  std::weak_ptr<AlertPanel> weak = std::static_pointer_cast<AlertPanel>(shared_from_this());
  for (int i = 0; i < numberOfButtons(); ++i) {
    auto b = std::make_shared<Button>(ButtonType::System);
    b->setTitle(buttons_[static_cast<size_t>(i)]);
    b->titleLabel()->setFont(buttonFont(i));
    b->tag = i;
    styleButton(*b, i);
    b->addAction(
        [weak, i](Control&) {
          if (auto p = weak.lock()) p->tapped(i);
        },
        kControlEventTouchUpInside);
    if (buttonScrolls(i)) {
      body_->addSubview(b);
    } else {
      addSubview(b);
    }
    buttonViews_.push_back(b);
  }
  setNeedsLayout();
}

double AlertPanel::fitBody(double width, double contentHeight, double footHeight, double maxHeight) {
  // For example, a max of 460 with a 44 foot cuts content of 600 to 416, leaves content of 200 at
  // 200, and too little room gives 0.
  const double height = std::clamp(maxHeight - footHeight, 0.0, contentHeight);
  body_->setContentSize({width, contentHeight});
  body_->setFrame({0, 0, width, height});
  // A body that fits does not move under a finger.
  body_->scrollEnabled = contentHeight > height;
  return height;
}

void AlertPanel::show() {
  if (visible_) return;
  auto keep = shared_from_this();
  willPresent();
  build();
  // Set after build, so a button added from willPresent is built once, by this build.
  visible_ = true;
  AlertPresenter::shared().present(keep);
  layoutIfNeeded();
  didPresent();
}

void AlertPanel::tapped(int index) {
  // Keeps the panel alive through clicked and the dismissal, even if a hook drops its last other
  // owner.
  auto keep = weak_from_this().lock();
  clicked(index);
  dismissWithClickedButtonIndex(index, true);
}

void AlertPanel::dismissWithClickedButtonIndex(int index, bool) {
  // A second dismissal does nothing, so the dismiss hooks run once per showing.
  if (!visible_) return;
  auto keep = weak_from_this().lock();
  willDismiss(index);
  visible_ = false;
  endEditing(true);
  AlertPresenter::shared().dismiss(this);
  didDismiss(index);
}

}  // namespace mirevo::ui
