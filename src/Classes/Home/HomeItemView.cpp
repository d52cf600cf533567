/*
 * Builds a channel tile: the icon button at the top left, with the name label and then the count
 * label stacked under it, each as wide as the icon.
 */
#include "Classes/Home/HomeItemView.h"

#include "platform/ui/Font.h"

namespace mirevo {

HomeItemView::HomeItemView(const ui::Rect& frame) : View(frame) {
  iconButton = std::make_shared<ui::Button>(ui::Rect{0, 0, kIconSize, kIconSize});
  addSubview(iconButton);

  const auto caption = [this](double y, double fontSize) {
    auto label = std::make_shared<ui::Label>(ui::Rect{0, y, kIconSize, kLabelHeight});
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::systemFont(fontSize));
    addSubview(label);
    return label;
  };
  // Each caption starts at the previous view's bottom, so the name sits at y 60 and the count at y
  // 80.
  nameLabel = caption(iconButton->frame().maxY(), 12);
  countLabel = caption(nameLabel->frame().maxY(), 11);
  countLabel->setTextColor(ui::Color::grayColor());
}

}  // namespace mirevo
