#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AlertPanel.h"

namespace mirevo::ui {

class ActionSheet;
class Button;
class Label;

class ActionSheetDelegate {
 public:
  virtual ~ActionSheetDelegate() = default;
  virtual void clickedButtonAtIndex(ActionSheet&, int buttonIndex) { (void)buttonIndex; }
  virtual void actionSheetCancel(ActionSheet&) {}
  virtual void willPresentActionSheet(ActionSheet&) {}
  virtual void didPresentActionSheet(ActionSheet&) {}
  virtual void willDismissWithButtonIndex(ActionSheet&, int buttonIndex) { (void)buttonIndex; }
  virtual void didDismissWithButtonIndex(ActionSheet&, int buttonIndex) { (void)buttonIndex; }
};

// A sheet of buttons at the bottom of the screen. Indexes: the destructive
// button (if any) first, then the other buttons, then the cancel button.
// More buttons than the screen holds scroll under the title, the cancel
// button staying at the foot.
class ActionSheet : public AlertPanel {
 public:
  static constexpr double kButtonHeight = 44;

  ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
              std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
              std::vector<std::string> otherButtonTitles);

  std::weak_ptr<ActionSheetDelegate> delegate;
  const std::string& title() const { return title_; }
  int cancelButtonIndex() const { return cancelIndex_; }
  int destructiveButtonIndex() const { return destructiveIndex_; }
  int firstOtherButtonIndex() const;

  // Every form shows the sheet at the bottom of the screen.
  void showInView(const std::shared_ptr<View>& view);

  void layoutSubviews() override;
  void describeState(std::vector<std::string>& out) const override;

 protected:
  void describeTexts(AlertInfo& info) const override { info.title = title_; }
  void buildContent() override;
  Font buttonFont(int index) const override;
  bool buttonScrolls(int index) const override { return index != cancelIndex_; }
  void styleButton(Button& button, int index) override;
  void willPresent() override;
  void didPresent() override;
  void clicked(int index) override;
  void willDismiss(int index) override;
  void didDismiss(int index) override;

 private:
  std::string title_;
  int cancelIndex_ = -1;
  int destructiveIndex_ = -1;
  std::shared_ptr<Label> titleLabel_;
};

}  // namespace mirevo::ui
