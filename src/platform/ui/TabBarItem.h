/*
 * Holds the display data for one tab and a weak pointer to the view that shows it. That view reads
 * the getters while laying out, and the setters ask it to lay out again. tag and enabled are plain
 * fields, so changing them schedules no layout.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/AttributedString.h"
#include "platform/ui/ControlState.h"
#include "platform/ui/Image.h"

namespace mirevo::ui {

class View;

// What a controller shows in the tab bar: title, image, selected image,
// badge.
class TabBarItem {
 public:
  TabBarItem() = default;
  TabBarItem(std::string title, std::optional<Image> image, std::optional<Image> selectedImage)
      : title_(std::move(title)), image_(std::move(image)), selectedImage_(std::move(selectedImage)) {}

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  const std::optional<Image>& image() const { return image_; }
  void setImage(std::optional<Image> image);
  const std::optional<Image>& selectedImage() const { return selectedImage_; }
  void setSelectedImage(std::optional<Image> image);
  const std::string& badgeValue() const { return badge_; }
  void setBadgeValue(std::string badge);
  int tag = 0;
  bool enabled = true;
  void setTitleTextAttributes(const TextAttributes& attrs, ControlState state);
  TextAttributes titleTextAttributes(ControlState state) const;

  // Weak so the item does not keep its bar alive. A tab bar sets this while laying out.
  void setOwner(std::weak_ptr<View> bar) { owner_ = std::move(bar); }

 private:
  void changed();
  std::string title_;
  std::optional<Image> image_;
  std::optional<Image> selectedImage_;
  std::string badge_;
  // Keyed by control state, looked up through valueForState.
  std::map<unsigned, TextAttributes> attributes_;
  std::weak_ptr<View> owner_;
};

}  // namespace mirevo::ui
