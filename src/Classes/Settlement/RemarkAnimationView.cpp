/*
 * Builds the remark panel in its constructor and applies the remark rules during typing through a
 * private text delegate. The buttons do not act on the panel itself: each posts a notification
 * that the showing screen listens for, and the screen reads the text through getRemark. The length
 * and character rules live in SettlementRules; this file calls them at the two points the text
 * view offers, before a change and after it.
 */
#include "Classes/Settlement/RemarkAnimationView.h"

#include "Classes/Settlement/SettlementLooks.h"
#include "Classes/Settlement/SettlementRules.h"
#include "Common/UIColorQZCategory.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/Keyboard.h"

namespace mirevo {

class RemarkAnimationView::TextDelegate : public ui::TextViewDelegate {
 public:
  std::optional<bool> shouldChangeTextInRange(ui::TextView& view, ui::Range, const std::string& replacement) override {
    // Return ends editing instead of inserting a newline, matching the Done return key. Every
    // other replacement is passed to remarkChangeAllowed, whose answer can refuse the change.
    if (replacement == "\n") {
      view.resignFirstResponder();
      return false;
    }
    return SettlementRules::remarkChangeAllowed(replacement);
  }
  void textViewDidChange(ui::TextView& view) override {
    // The rule is told whether a marked (still-composing) range exists and the keyboard's input
    // language. It returns a text only when the current one must be cut, and that text then
    // replaces the view's text.
    if (auto cut = SettlementRules::remarkAfterEdit(view.text(), ui::Keyboard::shared().inputLanguage,
                                                    view.markedTextRange().has_value())) {
      view.setText(*cut);
    }
  }
};

RemarkAnimationView::RemarkAnimationView(const ui::Rect& frame)
    : ui::View(frame), textDelegate_(std::make_shared<TextDelegate>()) {
  setBackgroundColor(ui::Color::whiteColor());
  // Buttons, hairline and text view are sized from the frame given here; e.g. w 300, h 220 puts
  // the 260-wide text view at x 20 and the save button at y 175.
  const double w = frame.width();
  const double h = frame.height();
  titleLabel = SettlementLooks::label({50, 0, 170, 40}, 20, "#8b3952", ui::TextAlignment::Center);
  titleLabel->setText("备注");
  addSubview(titleLabel);
  closeButton = std::make_shared<ui::Button>(ui::Rect{w - 40, 10, 20, 20});
  closeButton->setBackgroundImage(ui::Image::named("log on delete.png"), ui::kControlStateNormal);
  closeButton->accessibilityLabel = "关闭备注";
  addSubview(closeButton);
  addSubview(SettlementLooks::hairline({0, 39.5, w, 0.5}));
  remarkTextView = std::make_shared<ui::TextView>(ui::Rect{20, 55, w - 40, 105});
  remarkTextView->setBackgroundColor(hexColor("#f9f7f1"));
  remarkTextView->setPlaceholder(kPlaceholder);
  remarkTextView->setFont(ui::Font::systemFont(14));
  remarkTextView->layer().borderColor = hexColor("#e5ded2");
  remarkTextView->layer().borderWidth = 1;
  remarkTextView->traits.returnKeyType = ui::ReturnKeyType::Done;
  remarkTextView->accessibilityLabel = "备注";
  remarkTextView->setDelegate(textDelegate_);
  addSubview(remarkTextView);
  confirmButton = std::make_shared<ui::Button>(ui::Rect{0, h - 45, w, 45});
  confirmButton->setBackgroundColor(hexColor("#ff5757"));
  confirmButton->setTitle("保存");
  confirmButton->setTitleColor(ui::Color::whiteColor());
  confirmButton->titleLabel()->setFont(ui::Font::systemFont(20));
  addSubview(confirmButton);
  // Each button only posts; the screen decides what happens.
  closeButton->addAction([](ui::Control&) { closeButtonClicked(); },
                         ui::kControlEventTouchUpInside);
  confirmButton->addAction([](ui::Control&) { confirmButtonClicked(); },
                           ui::kControlEventTouchUpInside);
}

void RemarkAnimationView::closeButtonClicked() {
  sys::NotificationCenter::defaultCenter().post(kHideRemarkViewNotification);
}

void RemarkAnimationView::confirmButtonClicked() {
  sys::NotificationCenter::defaultCenter().post(kConfirmRemarkNotification);
}

}  // namespace mirevo
