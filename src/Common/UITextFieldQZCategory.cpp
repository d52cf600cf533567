/*
 * Builds a text field in one call. Settings that every caller must give are always applied,
 * optional ones only when present, and a fixed set of editing behaviours is applied last,
 * overriding anything earlier.
 */
#include "Common/UITextFieldQZCategory.h"

namespace mirevo {

std::shared_ptr<ui::TextField> UITextFieldQZCategory::textFieldWithFrame(
    const ui::Rect& frame, ui::TextBorderStyle borderStyle, const std::optional<ui::Color>& textColor,
    const std::optional<ui::Color>& backgroundColor, const std::optional<ui::Font>& font,
    ui::KeyboardType keyboardType, ui::ReturnKeyType returnKeyType, const std::optional<std::string>& placeholder,
    int tag, const std::weak_ptr<ui::TextFieldDelegate>& delegate) {
  auto field = std::make_shared<ui::TextField>(frame);
  field->setBorderStyle(borderStyle);
  // An absent optional leaves the field's own default in place rather than overwriting it.
  if (textColor) field->setTextColor(*textColor);
  if (backgroundColor) field->setBackgroundColor(*backgroundColor);
  if (font) field->setFont(*font);
  field->traits.keyboardType = keyboardType;
  field->traits.returnKeyType = returnKeyType;
  if (placeholder) field->setPlaceholder(*placeholder);
  field->tag = tag;
  // An expired or empty weak pointer is skipped, so the delegate stays at its default instead of
  // being set to a dead reference.
  if (!delegate.expired()) field->delegate = delegate;
  field->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
  field->leftViewMode = ui::TextFieldViewMode::UnlessEditing;
  field->traits.autocorrectionType = ui::AutocorrectionType::No;
  field->contentVerticalAlignment = ui::ContentVerticalAlignment::Center;
  return field;
}

}  // namespace mirevo
