#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

namespace mirevo::ui {

class Button;
class Label;

enum class BarStyle { Default, Black, BlackTranslucent };

// The bar at the top of a navigation controller: the top item's title (or
// title view) in the middle, its left items from the left edge (or a back
// button naming the item below), its right items from the right edge.
// Items are placed 16 points from the edges and 8 points apart; a fixed
// space moves the next item by its width (a negative one pulls it closer).
class NavigationBar : public View {
 public:
  static constexpr double kHeight = 44;
  static constexpr double kEdgeMargin = 16;
  static constexpr double kItemSpacing = 8;

  NavigationBar();

  std::optional<Color> barTintColor;
  bool translucent = true;
  BarStyle barStyle = BarStyle::Default;
  TextAttributes titleTextAttributes;
  std::optional<Image> backgroundImage;
  std::optional<Image> shadowImage;

  void setItems(std::vector<std::shared_ptr<NavigationItem>> items);
  const std::vector<std::shared_ptr<NavigationItem>>& items() const { return items_; }
  std::shared_ptr<NavigationItem> topItem() const;
  std::shared_ptr<NavigationItem> backItem() const;

  // What the back button does (the navigation controller pops).
  std::function<void()> onBack;

  // The views showing the items now (for the driver).
  const std::vector<std::shared_ptr<View>>& leftViews() const { return leftViews_; }
  const std::vector<std::shared_ptr<View>>& rightViews() const { return rightViews_; }
  std::shared_ptr<Button> backButton() const { return backButton_; }
  std::shared_ptr<Label> titleLabel() const { return titleLabel_; }

  void layoutSubviews() override;
  void describeState(std::vector<std::string>& out) const override;

  // A view for a bar item: its custom view, or a button that presses it.
  static std::shared_ptr<View> viewForItem(const std::shared_ptr<BarButtonItem>& item, const TextAttributes& base);

 private:
  void clear();
  std::vector<std::shared_ptr<NavigationItem>> items_;
  std::vector<std::shared_ptr<View>> leftViews_;
  std::vector<std::shared_ptr<View>> rightViews_;
  std::shared_ptr<Button> backButton_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<View> titleView_;
};

}  // namespace mirevo::ui
