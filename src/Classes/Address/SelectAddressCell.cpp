/*
 * Builds the popup row once, with a name label, a radio image and a bottom line, and
 * setAddressWithName fills it each time the row is shown.
 */
#include "Classes/Address/SelectAddressCell.h"

#include "Classes/Address/AddressLooks.h"

namespace mirevo {

SelectAddressCell::SelectAddressCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
  nameLabel_ = AddressLooks::label({5, 0, 150, 40}, 14, ui::Color::blackColor());
  contentView()->addSubview(nameLabel_);
  radio_ = std::make_shared<ui::ImageView>(ui::Rect{235, 4, 32, 32});
  contentView()->addSubview(radio_);
  // The line sits at 39.5, the bottom half-point of a 40-point row.
  contentView()->addSubview(
      AddressLooks::line({2, 39.5, 268, 0.5}, ui::Color::rgb255(239, 239, 239)));
}

void SelectAddressCell::setAddressWithName(const std::string& name, bool isSelect) {
  nameLabel_->setText(name);
  radio_->setImage(ui::Image::named(isSelect ? kSelectedImage : kUnselectedImage));
}

}  // namespace mirevo
