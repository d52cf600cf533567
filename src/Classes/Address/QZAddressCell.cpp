/*
 * Lays out one import row: a white card holding the name, the phone and a multi-line address, plus
 * a bottom separator. The card and the row height both come from one text measurement, and
 * setAddressWithModel resizes the label, the card and the separator together so they agree.
 */
#include "Classes/Address/QZAddressCell.h"

#include <algorithm>

#include "Classes/Address/AddressLooks.h"
#include "Common/CommonFunction.h"
#include "Common/ScreenMetrics.h"
#include "Common/UIColorQZCategory.h"

namespace mirevo {
namespace {

// The floor for the card height, also used as the card's height when the cell is built.
constexpr double kMinimumCard = 80;

// Measures at the address label's own width, scaled(250), and its 12-point system font, so the
// measured height matches the laid-out label.
double measuredAddressHeight(const std::string& text) {
  return CommonFunction::getStringSize(text, AddressLooks::scaled(250), ui::Font::systemFont(12))
      .height;
}

}  // namespace

QZAddressCell::QZAddressCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
  setBackgroundColor(ui::Color::clearColor());
  selectionStyle = ui::TableViewCellSelectionStyle::None;
  const double width = screenWidth();
  card_ = std::make_shared<ui::View>(ui::Rect{0, 0, width, kMinimumCard});
  card_->setBackgroundColor(ui::Color::whiteColor());
  contentView()->addSubview(card_);
  nameLabel_ = AddressLooks::label({32, 15, 80, 13}, 12, ui::Color::white(0.2));
  card_->addSubview(nameLabel_);
  phoneLabel_ = AddressLooks::label({width - 130, 15, 80, 12}, 12, ui::Color::white(93.0 / 255),
                                    ui::TextAlignment::Right);
  card_->addSubview(phoneLabel_);
  addressLabel_ =
      AddressLooks::label({32, 36, AddressLooks::scaled(250), 0}, 12, ui::Color::white(0.6));
  addressLabel_->setNumberOfLines(0);
  card_->addSubview(addressLabel_);
  separator_ = AddressLooks::line({0, kMinimumCard - 0.5, width, 0.5}, hexColor("#e5ded2"));
  card_->addSubview(separator_);
}

double QZAddressCell::cardHeightFor(const AddressModel& model) {
  // 37 is the label's top and 15 the margin below it; an address measuring 20 gives 72, raised to
  // 80, and one measuring 40 gives 92.
  return std::max(measuredAddressHeight(model.fullAddress.value_or("")) + 37 + 15, kMinimumCard);
}

double QZAddressCell::getAddressCellHeightWithAddress(const AddressModel& model) {
  const double h = measuredAddressHeight(model.fullAddress.value_or("")) + 37 + 15;
  // Always 5 more than cardHeightFor: an address measuring 40 gives 92 + 5 = 97, and one measuring
  // 20 gives 72, which is at most 80, so the row is 85.
  return h > kMinimumCard ? h + 5 : kMinimumCard + 5;
}

void QZAddressCell::setAddressWithModel(const AddressModel& model) {
  nameLabel_->setText(model.name.value_or(""));
  phoneLabel_->setText(model.mobile.value_or(""));
  const std::string full = model.fullAddress.value_or("");
  addressLabel_->setText(full);
  // Keeps the label's width and sets only its height to the measured text.
  addressLabel_->setFrame({32, 36, addressLabel_->width(), measuredAddressHeight(full)});
  const double card = cardHeightFor(model);
  card_->setFrame({0, 0, card_->width(), card});
  // Moves the separator to the new bottom edge of the card.
  separator_->setFrame({0, card - 0.5, separator_->width(), 0.5});
}

}  // namespace mirevo
