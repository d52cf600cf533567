/*
 * Builds the remark row and applies its rules in two places: the delegate refuses replacements
 * that contain emoji before they land, and a text-did-change observer trims the text to the length
 * limit afterwards. Both rules come from SettlementRules. The observer is held in changeObserver_
 * for as long as the view lives.
 */
#include "Classes/Settlement/SettlementRemarkView.h"

#include "Classes/Settlement/SettlementLooks.h"
#include "Classes/Settlement/SettlementRules.h"
#include "Common/ScreenMetrics.h"

namespace mirevo {

class SettlementRemarkView::FieldDelegate : public ui::TextFieldDelegate {
 public:
  std::optional<bool> shouldChangeCharactersInRange(ui::TextField&, ui::Range, const std::string& replacement) override {
    // An empty replacement, that is a deletion, is always allowed.
    return SettlementRules::remarkChangeAllowed(replacement);
  }
  std::optional<bool> textFieldShouldReturn(ui::TextField& field) override {
    field.resignFirstResponder();
    return true;
  }
};

SettlementRemarkView::SettlementRemarkView() : SettlementRemarkView(ui::Rect{}) {}

SettlementRemarkView::SettlementRemarkView(const ui::Rect& frame)
    : ui::View(frame), fieldDelegate_(std::make_shared<FieldDelegate>()) {
  setBackgroundColor(ui::Color::whiteColor());
  const double w = screenWidth();
  auto title = SettlementLooks::label({10, 10, 60, 24}, 14, "#463417");
  title->setText("订单备注");
  addSubview(title);
  remarkTextField_ = std::make_shared<ui::TextField>(ui::Rect{70, 10, w - 95, 24});
  remarkTextField_->setPlaceholder(kPlaceholder);
  remarkTextField_->setTextAlignment(ui::TextAlignment::Right);
  remarkTextField_->setFont(ui::Font::systemFont(14));
  remarkTextField_->traits.returnKeyType = ui::ReturnKeyType::Done;
  remarkTextField_->accessibilityLabel = "订单备注";
  remarkTextField_->delegate = fieldDelegate_;
  addSubview(remarkTextField_);
  auto arrow = std::make_shared<ui::ImageView>(ui::Rect{w - 20, 14, 10, 16});
  arrow->setImage(ui::Image::named("arrow.png"));
  addSubview(arrow);
  addSubview(SettlementLooks::hairline({0, 0, w, 0.5}));
  addSubview(SettlementLooks::hairline({0, 43.5, w, 0.5}));
  auto& center = sys::NotificationCenter::defaultCenter();
  // The observer captures a weak pointer, so it holds no strong reference to the field and does
  // nothing once the field is gone.
  std::weak_ptr<ui::TextField> field = remarkTextField_;
  changeObserver_ = sys::ScopedObserver(
      center, center.addObserver(ui::kTextFieldTextDidChangeNotification, [field](const sys::Notification& n) {
        // Every text field posts this notification, so only a sender that is this view's field is
        // handled; a sender of another type is ignored.
        const auto* sender = std::any_cast<std::shared_ptr<ui::View>>(&n.object);
        auto mine = field.lock();
        if (mine && sender && *sender == mine) textFiledEditChanged(*mine);
      }));
}

void SettlementRemarkView::textFiledEditChanged(ui::TextField& field) {
  if (auto cut = SettlementRules::remarkAfterEdit(field.text(), field.textInputModePrimaryLanguage(),
                                                  field.markedTextRange().has_value())) {
    field.setText(*cut);
  }
}

}  // namespace mirevo
