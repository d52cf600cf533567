#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AlertPanel.h"

namespace mirevo::ui {

class AlertView;
class Button;
class Label;
class TextField;

// Delegate of an alert; everything does nothing by default.
class AlertViewDelegate {
 public:
  virtual ~AlertViewDelegate() = default;
  virtual void clickedButtonAtIndex(AlertView&, int buttonIndex) { (void)buttonIndex; }
  virtual void alertViewCancel(AlertView&) {}
  virtual void willPresentAlertView(AlertView&) {}
  virtual void didPresentAlertView(AlertView&) {}
  virtual void willDismissWithButtonIndex(AlertView&, int buttonIndex) { (void)buttonIndex; }
  virtual void didDismissWithButtonIndex(AlertView&, int buttonIndex) { (void)buttonIndex; }
};

enum class AlertViewStyle { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };

// A modal message with buttons. The cancel button (if any) has index 0 and
// the other buttons follow in order. Two buttons stand side by side, cancel
// on the left; more stand in a column with cancel at the bottom. A tap on a
// button tells the delegate clickedButtonAtIndex, then willDismiss…, then
// the alert goes and didDismiss… follows.
class AlertView : public AlertPanel {
 public:
  static constexpr double kWidth = 270;
  static constexpr double kButtonHeight = 44;

  AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate = {},
            std::optional<std::string> cancelButtonTitle = std::nullopt, std::vector<std::string> otherButtonTitles = {});
  static std::shared_ptr<AlertView> make(std::string title, std::string message,
                                         std::weak_ptr<AlertViewDelegate> delegate = {},
                                         std::optional<std::string> cancelButtonTitle = std::nullopt,
                                         std::vector<std::string> otherButtonTitles = {});

  std::weak_ptr<AlertViewDelegate> delegate;
  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  const std::string& message() const { return message_; }
  void setMessage(std::string message);
  AlertViewStyle alertViewStyle() const { return style_; }
  void setAlertViewStyle(AlertViewStyle style);
  std::shared_ptr<TextField> textFieldAtIndex(int index) const;

  int cancelButtonIndex() const { return cancelIndex_; }
  int firstOtherButtonIndex() const;

  void layoutSubviews() override;
  void describeState(std::vector<std::string>& out) const override;

 protected:
  void describeTexts(AlertInfo& info) const override {
    info.title = title_;
    info.message = message_;
  }
  void buildContent() override;
  Font buttonFont(int index) const override;
  void willPresent() override;
  void didPresent() override;
  void clicked(int index) override;
  void willDismiss(int index) override;
  void didDismiss(int index) override;

 private:
  std::string title_;
  std::string message_;
  int cancelIndex_ = -1;
  AlertViewStyle style_ = AlertViewStyle::Default;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<Label> messageLabel_;
  std::vector<std::shared_ptr<TextField>> fields_;
};

}  // namespace mirevo::ui
