/*
 * Builds the location bar once through initWithFrame and re-centres it on each updateAddress,
 * which reads the current place from the address manager. The pin and the label are placed as one
 * unit, so their combined width sits in the middle of the bar.
 */
#include "Classes/Takeaway/AddressLocatView.h"

#include "Classes/Address/AddressManager.h"
#include "Classes/Takeaway/TakeawayLooks.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/TextMetrics.h"

namespace mirevo {

AddressLocatView::AddressLocatView(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<AddressLocatView> AddressLocatView::initWithFrame(const ui::Rect& frame) {
  auto bar = std::make_shared<AddressLocatView>(frame);
  bar->build();
  return bar;
}

void AddressLocatView::build() {
  setBackgroundColor(hexColor("#ffffff"));
  icon_ = std::make_shared<ui::ImageView>(ui::Rect{0, 12, 10, 12});
  icon_->setImage(ui::Image::named("location"));
  label_ = takeaway_looks::label({0, 12, 0, 13}, 12, "#7f735a");
  label_->setFont(ui::Font::named("Helvetica-Bold", 12));
  // The half-point line is placed from the bounds as they are when the bar is built.
  auto line = std::make_shared<ui::View>(ui::Rect{0, bounds().height() - 0.5, bounds().width(), 0.5});
  line->setBackgroundColor(hexColor("#e5ded2"));
  addSubview(icon_);
  addSubview(label_);
  addSubview(line);
}

void AddressLocatView::updateAddress() {
  const std::string place = AddressManager::sharedAddressManager().poiAddress;
  label_->setText(place);
  const double textWidth = ui::TextMetrics::boundingSize(place, label_->font(), {280, 13}).width;
  auto iconFrame = icon_->frame();
  // The unit's width is the text plus 12: 10 for the pin and a 2-point gap. Text 100 wide in a 320
  // bar puts the pin at x 104 and the label at 116.
  iconFrame.origin.x = (bounds().width() - (textWidth + 12)) / 2;
  icon_->setFrame(iconFrame);
  label_->setFrame({icon_->right() + 2, 12, textWidth, 13});
}

}  // namespace mirevo
