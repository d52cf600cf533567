#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/View.h"

namespace mirevo::ui {

class Button;
class ScrollView;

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
// that it went. A panel never grows past what its window leaves it: its
// body (its texts, and the buttons a subclass lets scroll) lies in a scroll
// view cut to fit, above a foot (the other buttons) that stays in reach.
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
  // Adds the panel's own parts (labels, fields) before the buttons; what
  // scrolls goes into `body()`.
  virtual void buildContent() = 0;
  // Whether a button scrolls with the body rather than standing at the foot.
  virtual bool buttonScrolls(int) const { return false; }
  virtual Font buttonFont(int index) const = 0;
  virtual void styleButton(Button&, int) {}
  virtual void willPresent() {}
  virtual void didPresent() {}
  virtual void clicked(int) {}
  virtual void willDismiss(int) {}
  virtual void didDismiss(int) {}
  void rebuildIfShown();
  const std::shared_ptr<ScrollView>& body() const { return body_; }
  // Lays the body at the panel's top, `width` wide, holding `contentHeight`
  // and as tall as that, but cut so that, with `footHeight` below it, the
  // panel stays within `maxHeight`; returns the body's height.
  double fitBody(double width, double contentHeight, double footHeight, double maxHeight);

  std::vector<std::string> buttons_;
  std::vector<std::shared_ptr<Button>> buttonViews_;

 private:
  void build();
  void tapped(int index);
  std::shared_ptr<ScrollView> body_;
  bool visible_ = false;
};

}  // namespace mirevo::ui
