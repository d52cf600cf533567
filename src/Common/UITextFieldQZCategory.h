#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TextField.h"

namespace mirevo {

// Text-field factory.
struct UITextFieldQZCategory {
  // Frame, border style, keyboard and return key types and tag always;
  // colours, font, placeholder and delegate only when given. A clear button
  // while editing, the left view unless editing, no autocorrection, content
  // vertically centred.
  static std::shared_ptr<ui::TextField> textFieldWithFrame(
      const ui::Rect& frame, ui::TextBorderStyle borderStyle, const std::optional<ui::Color>& textColor,
      const std::optional<ui::Color>& backgroundColor, const std::optional<ui::Font>& font,
      ui::KeyboardType keyboardType, ui::ReturnKeyType returnKeyType, const std::optional<std::string>& placeholder,
      int tag, const std::weak_ptr<ui::TextFieldDelegate>& delegate = {});
};

}  // namespace mirevo
