#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace mirevo {

// Button factories.
struct UIButtonQZCategory {
  // A button of the type and frame; a non-empty title becomes the normal
  // title in the bold system font of 15 points; the target's action runs on
  // touch-up-inside; the tag is set; the background images (normal and
  // highlighted) are the images stretched with caps (0, 0), or none.
  template <class P, class M>
  static std::shared_ptr<ui::Button> buttonWithType(ui::ButtonType type, const std::string& title,
                                                    const ui::Rect& frame, const std::optional<ui::Image>& image,
                                                    const std::optional<ui::Image>& tappedImage,
                                                    const std::shared_ptr<P>& target, M action, int tag) {
    auto button = makeButton(type, title, frame, image, tappedImage, tag);
    if (target && action) button->addTarget(target, action, ui::kControlEventTouchUpInside);
    return button;
  }
  // The same, with `cImage` stretched with caps (0, 0) as the normal content
  // image, or none.
  template <class P, class M>
  static std::shared_ptr<ui::Button> buttonWithType(ui::ButtonType type, const std::string& title,
                                                    const ui::Rect& frame, const std::optional<ui::Image>& cImage,
                                                    const std::optional<ui::Image>& image,
                                                    const std::optional<ui::Image>& tappedImage,
                                                    const std::shared_ptr<P>& target, M action, int tag) {
    auto button = buttonWithType(type, title, frame, image, tappedImage, target, action, tag);
    button->setImage(stretched(cImage), ui::kControlStateNormal);
    return button;
  }

 private:
  static std::optional<ui::Image> stretched(const std::optional<ui::Image>& image);
  static std::shared_ptr<ui::Button> makeButton(ui::ButtonType type, const std::string& title, const ui::Rect& frame,
                                                const std::optional<ui::Image>& image,
                                                const std::optional<ui::Image>& tappedImage, int tag);
};

}  // namespace mirevo
