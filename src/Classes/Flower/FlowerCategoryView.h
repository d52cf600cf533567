#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/View.h"

namespace mirevo {

// The grid of the flower list's category buttons: one bordered button per
// title, `column` per row; a tap hands the chosen index and the titles to
// the owner. The buttons are built anew from the properties at every layout.
class FlowerCategoryView : public ui::View {
 public:
  using ItemAction = std::function<void(int index, const std::vector<std::string>& titles)>;

  // Where the buttons of `count` titles go on a panel `width` wide.
  struct Layout {
    double height = 0;
    std::vector<ui::Rect> buttons;
  };
  static Layout layoutFor(double width, size_t count, size_t column);

  FlowerCategoryView();
  explicit FlowerCategoryView(const ui::Rect& frame);

  const std::vector<std::string>& titleItems() const { return titleItems_; }
  void setTitleItems(std::vector<std::string> titles);
  ui::Color borderColor;
  ui::Color titleColor;
  size_t column = 4;
  ItemAction itemActionBlock;

  void layoutSubviews() override;

 private:
  void action(const ui::Button& button) const;
  std::vector<std::string> titleItems_;
};

}  // namespace mirevo
