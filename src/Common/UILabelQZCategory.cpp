/*
 * Builds labels with a clear background for code-built layouts. labelWithFrame uses the frame the
 * caller gives. The labelWithText pair sizes the frame to the text as ui::TextMetrics measures it
 * in the given font. setLableText measures the text again after each change, so the frame keeps
 * fitting the text.
 */
#include "Common/UILabelQZCategory.h"

#include "platform/ui/TextMetrics.h"

namespace mirevo {

std::shared_ptr<ui::Label> UILabelQZCategory::labelWithFrame(const ui::Rect& frame, const std::string& text,
                                                             const ui::Color& textColor, const ui::Font& font, int tag,
                                                             bool hasShadow) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setText(text);
  label->setTextColor(textColor);
  label->setFont(font);
  label->tag = tag;
  // A clear colour together with opaque off lets whatever is behind the label show around its
  // glyphs.
  label->setBackgroundColor(ui::Color::clearColor());
  label->opaque = false;
  label->setTextAlignment(ui::TextAlignment::Left);
  if (hasShadow) {
    label->setShadowColor(ui::Color::blackColor());
    label->setShadowOffset({0, 1});
  }
  return label;
}

std::shared_ptr<ui::Label> UILabelQZCategory::labelWithText(const std::string& text, const ui::Font& font, double x,
                                                            double y) {
  // Black is supplied here, and the work is passed to the colour overload.
  return labelWithText(text, ui::Color::blackColor(), font, x, y);
}

std::shared_ptr<ui::Label> UILabelQZCategory::labelWithText(const std::string& text, const ui::Color& textColor,
                                                            const ui::Font& font, double x, double y) {
  // Only the size comes from the text measure, so the origin is exactly (x, y).
  auto label = std::make_shared<ui::Label>(ui::Rect{{x, y}, ui::TextMetrics::size(text, font)});
  label->setText(text);
  label->setFont(font);
  label->setTextColor(textColor);
  label->setBackgroundColor(ui::Color::clearColor());
  label->opaque = false;
  return label;
}

void UILabelQZCategory::setLableText(ui::Label& label, const std::string& text) {
  label.setText(text);
  // This measures with the label's current font, so a font change must come before this call for
  // the size to match.
  label.setFrame({label.frame().origin, ui::TextMetrics::size(text, label.font())});
}

}  // namespace mirevo
