#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace mirevo {

// Bar items in the application's look.
struct UIBarButtonItemQZCategory {
  // Nothing without an image. From system 7.0 on, a non-empty title gives a
  // plain white text item (the images and size unused); otherwise a button
  // of that size with the images as backgrounds and the title in bold 14.
  static std::shared_ptr<ui::BarButtonItem> barButtonItemWithImage(
      const std::optional<ui::Image>& image, const std::optional<ui::Image>& downimg, ui::Size size,
      const std::string& title);

  // Where the item's tap goes: its button's touch-up-inside, registered
  // once however often this is called with the same pair, or else the
  // item's own target and action.
  template <class P, class T>
  static void setTarget(ui::BarButtonItem& item, const std::shared_ptr<P>& target,
                        void (T::*action)()) {
    if (auto button = std::dynamic_pointer_cast<ui::Button>(item.customView())) {
      button->removeTarget(static_cast<const T*>(target.get()), action,
                           ui::kControlEventTouchUpInside);
      button->addTarget(target, action, ui::kControlEventTouchUpInside);
    } else {
      item.setTarget(target, action);
    }
  }

  static void setCustomViewTitle(ui::BarButtonItem& item, const std::string& title);
};

}  // namespace mirevo
