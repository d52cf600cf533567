/*
 * Builds buttons with stretched background images; the templates in the header add the action and
 * content image.
 */
#include "Common/UIButtonQZCategory.h"

#include "platform/ui/Label.h"

namespace mirevo {

std::optional<ui::Image> UIButtonQZCategory::stretched(const std::optional<ui::Image>& image) {
  if (!image) return std::nullopt;
  // Caps of (0, 0) are passed to the image's stretchable.
  return image->stretchable(0, 0);
}

std::shared_ptr<ui::Button> UIButtonQZCategory::makeButton(ui::ButtonType type, const std::string& title,
                                                           const ui::Rect& frame,
                                                           const std::optional<ui::Image>& image,
                                                           const std::optional<ui::Image>& tappedImage, int tag) {
  auto button = ui::Button::buttonWithType(type);
  button->setFrame(frame);
  // An empty title leaves the button untitled and its font untouched.
  if (!title.empty()) {
    button->setTitle(title, ui::kControlStateNormal);
    button->titleLabel()->setFont(ui::Font::boldSystemFont(15));
  }
  button->tag = tag;
  // An absent image passes through as none for that state.
  button->setBackgroundImage(stretched(image), ui::kControlStateNormal);
  button->setBackgroundImage(stretched(tappedImage), ui::kControlStateHighlighted);
  return button;
}

}  // namespace mirevo
