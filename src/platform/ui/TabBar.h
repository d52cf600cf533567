#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"

namespace mirevo::ui {

class Button;

// The bar of tabs: one button per item, sharing the width equally; a tap on
// a button reports its index (the tab bar controller decides).
class TabBar : public View {
 public:
  TabBar();

  void setItems(std::vector<std::shared_ptr<TabBarItem>> items);
  const std::vector<std::shared_ptr<TabBarItem>>& items() const { return items_; }
  std::optional<size_t> selectedIndex() const { return selected_; }
  void setSelectedIndex(std::optional<size_t> index);

  std::optional<Color> barTintColor;
  std::optional<Color> selectedImageTintColor;
  std::optional<Image> backgroundImage;
  std::optional<Image> selectionIndicatorImage;
  bool translucent = true;

  std::function<void(size_t)> onTap;
  // The button of each item, in order (for the driver).
  const std::vector<std::shared_ptr<Button>>& itemButtons() const { return buttons_; }

  void layoutSubviews() override;
  void describeState(std::vector<std::string>& out) const override;

 private:
  std::vector<std::shared_ptr<TabBarItem>> items_;
  std::vector<std::shared_ptr<Button>> buttons_;
  std::optional<size_t> selected_;
};

}  // namespace mirevo::ui
