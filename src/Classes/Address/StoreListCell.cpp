/*
 * Builds the row for one place suggestion: a hairline separator along the top, an icon, a name
 * label and a district label. setStoreNameLabel fits the name to its text within 150 points and
 * places the district 10 points after it, then asks for layout. layoutSubviews then stretches the
 * separator across the row and widens the district to 6 points before the right edge, replacing
 * the fitted district width. Both methods read the name label's right edge, so the name must be
 * sized first.
 */
#include "Classes/Address/StoreListCell.h"

#include <algorithm>

#include "Classes/Address/AddressLooks.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/Image.h"

namespace mirevo {
namespace {

// kGap is the space after the icon and after the name; kRightMargin is the inset of the separator
// and of the district's end.
constexpr double kGap = 10;
constexpr double kRightMargin = 6;
constexpr double kLabelHeight = 50;
constexpr double kFitWidth = 150;

}  // namespace

StoreListCell::StoreListCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
  // The separator starts with zero width; layoutSubviews gives it the row's width.
  separator_ =
      AddressLooks::line({kRightMargin, 0, 0, AddressLooks::hairline()}, hexColor("#e5ded2"));
  contentView()->addSubview(separator_);
  icon_ = std::make_shared<ui::ImageView>(
      ui::Rect{15, 14.5, AddressLooks::scaled(16), AddressLooks::scaled(17)});
  icon_->setImage(ui::Image::named("lou.png"));
  icon_->setBackgroundColor(ui::Color::clearColor());
  contentView()->addSubview(icon_);
  const ui::Color brown = hexColor("#7f735a");
  // The name starts 100 wide, 10 points after the icon, until setStoreNameLabel fits it to its
  // text.
  nameLabel_ = AddressLooks::label({icon_->right() + kGap, 0.5, 100, kLabelHeight}, 12, brown);
  contentView()->addSubview(nameLabel_);
  districtLabel_ =
      AddressLooks::label({nameLabel_->right() + kGap, 0.5, 100, kLabelHeight}, 12, brown);
  contentView()->addSubview(districtLabel_);
}

void StoreListCell::setStoreNameLabel(const StoreListModel& model) {
  nameLabel_->setText(model.title);
  // The fit is bounded to 150 × 50. Only the fitted width is used, and the height stays 50.
  const ui::Size name = nameLabel_->sizeThatFits({kFitWidth, kLabelHeight});
  nameLabel_->setFrame({nameLabel_->left(), nameLabel_->top(), name.width, kLabelHeight});
  districtLabel_->setText(model.district);
  const ui::Size district = districtLabel_->sizeThatFits({kFitWidth, kLabelHeight});
  // This width lasts only until the next layoutSubviews, which recomputes it from the row's width.
  districtLabel_->setFrame(
      {nameLabel_->right() + kGap, districtLabel_->top(), district.width, kLabelHeight});
  setNeedsLayout();
}

void StoreListCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const double width = bounds().width();
  // For a row 320 wide, the separator spans 308 points from x = 6. A row narrower than 12 gives
  // width 0.
  separator_->setFrame(
      {kRightMargin, 0, std::max(0.0, width - 2 * kRightMargin), AddressLooks::hairline()});
  // The district ends 6 points before the row's edge; a longer one is cut.
  const double left = nameLabel_->right() + kGap;
  // For a row 320 wide with the name ending at 200, the district starts at 210 and is 104 wide. A
  // name reaching past the margin gives width 0 rather than a negative width.
  districtLabel_->setFrame(
      {left, districtLabel_->top(), std::max(0.0, width - kRightMargin - left), kLabelHeight});
}

}  // namespace mirevo
