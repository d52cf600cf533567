/*
 * Builds and lays out one row of the address list. The parts are made on the first
 * setAddressWithModel call, because the edit actions need the cell's shared pointer, and
 * layoutSubviews leaves the row alone until then. setAddressWithModel fills the texts and gives
 * the address label the measured height of its text. layoutSubviews then sizes the card to the row
 * minus a gap, centres the mark and edit button, and widens the address label up to the group
 * label's right edge. getAddressCellHeightWithAddress measures the address with the same font and
 * width as the fill.
 */
#include "Classes/Address/AddressCell.h"

#include "Classes/Address/AddressLooks.h"
#include "Common/CommonFunction.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace mirevo {
namespace {

// Space left below each card. The card is the row height minus this, which shows as a gap between
// rows.
constexpr double kCardGap = 10;
// Sits below the name row, which starts at 20 and is 13 points tall.
constexpr double kAddressTop = 46;
constexpr const char* kCellTextColor = "#464317";
constexpr const char* kLineColor = "#e5ded2";

// The width the address is measured at. Example: 250 points on a 320-wide screen, and about 293 on
// a 375-wide one.
double addressWidth() { return AddressLooks::scaled(250); }

}  // namespace

AddressCell::AddressCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
  setBackgroundColor(ui::Color::clearColor());
  selectionStyle = ui::TableViewCellSelectionStyle::None;
}

double AddressCell::getAddressCellHeightWithAddress(const AddressModel& model) {
  // Example: an address measuring 29 points tall gives a 102-point row, of which 10 points are the
  // gap under the card.
  return CommonFunction::getStringSize(model.fullAddress.value_or(""), addressWidth(),
                                       ui::Font::systemFont(12))
             .height +
         73;
}

// The parts need the cell's shared pointer (the edit actions hold it
// weakly), so they are made at the first fill.
void AddressCell::build() {
  built_ = true;
  const ui::Color text = hexColor(kCellTextColor);
  card_ = std::make_shared<ui::View>();
  card_->setBackgroundColor(ui::Color::whiteColor());
  contentView()->addSubview(card_);
  const double markSide = AddressLooks::scaled(23);
  // The y of 0 here is temporary; layoutSubviews centres the mark in the card.
  mark_ = std::make_shared<ui::ImageView>(ui::Rect{15, 0, markSide, markSide});
  card_->addSubview(mark_);
  const double nameLeft = mark_->right() + 10;
  nameLabel_ = AddressLooks::label({nameLeft, 20, AddressLooks::scaled(54), 13}, 12, text);
  card_->addSubview(nameLabel_);
  mobileLabel_ =
      AddressLooks::label({nameLabel_->right() + 10, 20, AddressLooks::scaled(80), 13}, 12, text);
  card_->addSubview(mobileLabel_);
  // The x of 0 here is temporary; layoutSubviews makes the label end 43 scaled points from the
  // right edge.
  groupLabel_ = AddressLooks::label({0, 20, AddressLooks::scaled(70), 13}, 12, hexColor("#8b3952"),
                                    ui::TextAlignment::Right);
  card_->addSubview(groupLabel_);
  // Starts with no size. The fill sets its height and layoutSubviews sets its width.
  addressLabel_ = AddressLooks::label({nameLeft, kAddressTop, 0, 0}, 12, text);
  addressLabel_->setNumberOfLines(0);
  card_->addSubview(addressLabel_);

  editArea_ = std::make_shared<ui::View>();
  editArea_->setBackgroundColor(ui::Color::clearColor());
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  // Both a tap anywhere in the edit area and the button's touch-up lead to clickedEditButton.
  tap->addTarget(self<AddressCell>(), &AddressCell::clickedEditButton);
  editArea_->addGestureRecognizer(tap);
  const double editSide = AddressLooks::scaled(19);
  // Inset 10 points from the right edge of the edit area.
  editButton_ =
      std::make_shared<ui::Button>(ui::Rect{kEditAreaWidth - 10 - editSide, 0, editSide, editSide});
  editButton_->setBackgroundImage(ui::Image::named("address_edit.png"));
  editButton_->setBackgroundColor(ui::Color::clearColor());
  editButton_->accessibilityLabel = "edit";
  editButton_->addTarget(self<AddressCell>(), &AddressCell::clickedEditButton,
                         ui::kControlEventTouchUpInside);
  editArea_->addSubview(editButton_);
  card_->addSubview(editArea_);

  topLine_ = AddressLooks::line({}, hexColor(kLineColor));
  contentView()->addSubview(topLine_);
  bottomLine_ = AddressLooks::line({}, hexColor(kLineColor));
  contentView()->addSubview(bottomLine_);
}

void AddressCell::setAddressWithModel(const AddressModel& model, bool isSelect) {
  if (!built_) build();
  mark_->setImage(ui::Image::named(isSelect ? kCurrentImage : kOtherImage));
  nameLabel_->setText(model.name.value_or(""));
  mobileLabel_->setText(model.mobile.value_or(""));
  groupLabel_->setText(model.groupName.value_or(""));
  const std::string full = model.fullAddress.value_or("");
  addressLabel_->setText(full);
  const double height =
      CommonFunction::getStringSize(full, addressWidth(), ui::Font::systemFont(12)).height;
  // Only the height changes here. The width comes from layoutSubviews, which setNeedsLayout
  // schedules.
  addressLabel_->setFrame({addressLabel_->left(), kAddressTop, addressLabel_->width(), height});
  setNeedsLayout();
}

void AddressCell::clickedEditButton() {
  // Keeps the cell alive while the delegate runs, even if the delegate drops the row during the
  // call.
  const auto keep = self<AddressCell>();
  // Does nothing once the delegate is gone.
  if (auto listener = delegate.lock()) listener->clickedEditButton(*this);
}

void AddressCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  // Before the first fill there are no parts to place.
  if (!built_) return;
  const double width = bounds().width();
  // Clamped at 0, so a row under 10 points tall gives an empty card instead of a negative height.
  const double cardHeight = std::max(0.0, bounds().height() - kCardGap);
  card_->setFrame({0, 0, width, cardHeight});
  mark_->setFrame({15, (cardHeight - mark_->height()) / 2, mark_->width(), mark_->height()});
  const double groupRight = width - AddressLooks::scaled(43);
  groupLabel_->setFrame({groupRight - groupLabel_->width(), 20, groupLabel_->width(), 13});
  const double addressLeft = nameLabel_->left();
  addressLabel_->setFrame(
      {addressLeft, kAddressTop, std::max(0.0, groupRight - addressLeft), addressLabel_->height()});
  editArea_->setFrame({width - kEditAreaWidth, 0, kEditAreaWidth, cardHeight});
  const double editSide = editButton_->width();
  editButton_->setFrame(
      {kEditAreaWidth - 10 - editSide, (bounds().height() - editSide) / 2, editSide, editSide});
  topLine_->setFrame({0, 0, width, AddressLooks::hairline()});
  // Drawn inside the card's last pixel, above the gap.
  bottomLine_->setFrame(
      {0, cardHeight - AddressLooks::hairline(), width, AddressLooks::hairline()});
}

}  // namespace mirevo
