/*
 * Draws the flower list's delivery bar: a location icon and a one-line label centred together, a
 * hidden arrow and a bottom hairline. setAddress stores the place, resizes the label to its text
 * and forces a layout, so layoutSubviews re-centres icon and label for the new width. Taps reach
 * action through the full-size button that make adds.
 */
#include "Classes/Flower/FlowerListAddressView.h"

#include "Classes/Settlement/SettlementLooks.h"
#include "platform/ui/Button.h"

namespace mirevo {

FlowerListAddressView::FlowerListAddressView(const ui::Rect& frame) : BaseUIView(frame) {
  setBackgroundColor(ui::Color::whiteColor());
  icon_ = std::make_shared<ui::ImageView>(ui::Rect{0, 7, 10, 12});
  icon_->setImage(ui::Image::named("location"));
  icon_->contentMode = ui::ContentMode::ScaleAspectFill;
  addSubview(icon_);
  label = SettlementLooks::label({0, 7, 0, 16}, 13, "#463417");
  label->setNumberOfLines(1);
  addSubview(label);
  arrow_ = std::make_shared<ui::ImageView>(ui::Rect{frame.width() - 30, 7, 10, 15});
  arrow_->setImage(ui::Image::named("arrow"));
  arrow_->setHidden(true);
  addSubview(arrow_);
  addSubview(SettlementLooks::hairline({0, 29.5, frame.width(), 0.5}));
  setAddress("");
}

// The tap button's closure holds the bar only weakly, so bar and button do not own each other.
std::shared_ptr<FlowerListAddressView> FlowerListAddressView::make(const ui::Rect& frame) {
  auto bar = std::make_shared<FlowerListAddressView>(frame);
  auto tap = std::make_shared<ui::Button>(bar->bounds());
  std::weak_ptr<FlowerListAddressView> weak = bar;
  tap->addAction(
      [weak](ui::Control&) {
        if (auto owner = weak.lock()) owner->action();
      },
      ui::kControlEventTouchUpInside);
  bar->addSubview(tap);
  return bar;
}

std::string FlowerListAddressView::textFor(const std::string& address) {
  return address.empty() ? kNoAddress : "送至:" + address;
}

void FlowerListAddressView::setAddress(const std::string& address) {
  address_ = address;
  label->setText(textFor(address));
  label->sizeToFit();
  setNeedsLayout();
  layoutIfNeeded();
}

void FlowerListAddressView::action() {
  ClickArguments click;
  click.eventId = click.eventFunc = "action";
  uploadClick(click);
  if (actionBlock) actionBlock();
}

// Centres icon, 5-point gap and label as one group: with bounds 320 wide and a 100-wide label, the
// icon starts at 160 - 115/2 = 102.5 and the label at 117.5.
void FlowerListAddressView::layoutSubviews() {
  const double labelWidth = label->frame().width();
  const double iconLeft = bounds().width() / 2 - (labelWidth + icon_->frame().width() + 5) / 2;
  icon_->setFrame({iconLeft, 7, 10, 12});
  label->setFrame({icon_->frame().maxX() + 5, 7, labelWidth, label->frame().height()});
}

}  // namespace mirevo
