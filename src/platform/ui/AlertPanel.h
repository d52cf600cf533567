#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace mirevo::ui {

class Button;

// What an alert or action sheet shows.
struct AlertInfo {
  std::string title;
  std::string message;
  std::vector<std::string> buttons;

  // One line: its texts and its buttons, "是否删除该商品 [确定|取消]".
  std::string summary() const;
};

// What alerts and action sheets share: numbered buttons, shown in front by
// the alert presenter. A tap on a button tells the subclass's delegate that
// it was clicked, then that the panel will go; the panel goes, and then
// that it went.
class AlertPanel : public View {
 public:
  using View::View;

  int addButtonWithTitle(std::string title);
  int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
  std::string buttonTitleAtIndex(int index) const;
  // The button of an index while shown (for the driver).
  std::shared_ptr<Button> buttonAtIndex(int index) const;
  bool isVisible() const { return visible_; }
  AlertInfo info() const;

  void show();
  void dismissWithClickedButtonIndex(int index, bool animated);

 protected:
  // The panel's own texts, for `info`.
  virtual void describeTexts(AlertInfo&) const {}
  // Adds the panel's own parts (labels, fields) before the buttons.
  virtual void buildContent() = 0;
  virtual Font buttonFont(int index) const = 0;
  virtual void styleButton(Button&, int) {}
  virtual void willPresent() {}
  virtual void didPresent() {}
  virtual void clicked(int) {}
  virtual void willDismiss(int) {}
  virtual void didDismiss(int) {}
  void rebuildIfShown();

  std::vector<std::string> buttons_;
  std::vector<std::shared_ptr<Button>> buttonViews_;

 private:
  void build();
  void tapped(int index);
  bool visible_ = false;
};

}  // namespace mirevo::ui
