/*
 * Provides the parts and styling the three refresh views share, so they look alike; each helper
 * makes or changes a view and keeps no state of its own.
 */
#include "Common/RefreshViewLooks.h"

#include "Common/UIColorQZCategory.h"
#include "platform/ui/Font.h"

namespace mirevo::refresh_looks {

ui::Color background() {
  constexpr double kGrey = 237.0 / 255.0;
  // The alpha uses the same 237/255 as the grey, so the background is slightly see-through.
  return ui::Color(kGrey, kGrey, kGrey, kGrey);
}

std::shared_ptr<ui::Label> makePromptLabel() {
  auto label = std::make_shared<ui::Label>();
  label->setFont(ui::Font::systemFont(13));
  label->setBackgroundColor(ui::Color::clearColor());
  return label;
}

std::shared_ptr<ui::ActivityIndicatorView> makeSpinner() {
  auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::White);
  spinner->setHidesWhenStopped(true);
  spinner->color = UIColorQZCategory::colorWithHex(kSpinnerColor);
  return spinner;
}

void setPrompt(ui::Label& label, const std::string& text) {
  label.setText(text);
  // If the hex colour gives no value, the label's text colour is left as it was.
  if (auto color = UIColorQZCategory::colorWithHex(kPromptColor)) label.setTextColor(*color);
}

void turn(const std::shared_ptr<ui::View>& view, double radians) {
  ui::View::animate(kTurnDuration, [&view, radians] {
    // A zero angle gives the identity transform; any other angle sets an absolute rotation rather
    // than adding to the current one.
    view->setTransform(radians == 0 ? ui::AffineTransform::identity()
                                    : ui::AffineTransform::rotation(radians));
  });
}

}  // namespace mirevo::refresh_looks
