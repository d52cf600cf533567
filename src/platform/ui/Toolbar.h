#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/View.h"

namespace mirevo::ui {

// A bar of items side by side: 12 points from the edges and 8 apart; fixed
// spaces take their width and flexible spaces share what is left equally.
class Toolbar : public View {
 public:
  static constexpr double kHeight = 44;
  static constexpr double kEdgeMargin = 12;
  static constexpr double kItemSpacing = 8;

  Toolbar();
  explicit Toolbar(const Rect& frame);

  const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
  void setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
  BarStyle barStyle = BarStyle::Default;
  std::optional<Color> barTintColor;
  bool translucent = true;

  // The view showing each item (none for spaces), in item order.
  const std::vector<std::shared_ptr<View>>& itemViews() const { return views_; }

  void layoutSubviews() override;

 private:
  std::vector<std::shared_ptr<BarButtonItem>> items_;
  std::vector<std::shared_ptr<View>> views_;
};

}  // namespace mirevo::ui
