#pragma once

#include "platform/ui/TextField.h"

namespace mirevo {

// The text field of the login and bind-phone forms: its placeholder sits
// about vertically centred, in a small brown-grey type of its own.
class LogInTextField : public ui::TextField {
 public:
  using ui::TextField::TextField;

  ui::Rect placeholderRectForBounds(const ui::Rect& bounds) const override;
  void drawPlaceholderInRect(const ui::Rect& rect) override;
};

}  // namespace mirevo
