/*
 * Lays out a nearby store's row. The constructor builds the background, logo, name, one-hour
 * badge, distance and arrow once, and setHomeCellData fills them for each store. It then sizes the
 * name to its text and moves the badge and distance after it through placeAfterName.
 */
#include "Classes/Home/HomeCell.h"

#include <algorithm>

#include "Common/CommonFunction.h"
#include "platform/ui/Image.h"

namespace mirevo {
namespace {

constexpr double kLogoSize = 40;
constexpr double kBadgeWidth = 54;
constexpr double kBadgeHeight = 20;
constexpr double kDistanceWidth = 100;
constexpr double kDistanceHeight = 13;
constexpr double kArrowSize = 22;

std::shared_ptr<ui::Label> clearLabel(const ui::Rect& frame, double fontSize) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setBackgroundColor(ui::Color::clearColor());
  label->setFont(ui::Font::systemFont(fontSize));
  return label;
}

}  // namespace

HomeCell::HomeCell(std::string reuseIdentifier)
    : TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
  setBackgroundColor(ui::Color::whiteColor());
  const auto& content = contentView();
  // The content width at construction sets the background width and puts the arrow 9 points from
  // the right edge.
  const double width = content->frame().width();

  auto background = std::make_shared<ui::ImageView>(ui::Rect{0, 0, width, kRowHeight});
  background->setImage(ui::Image::named("com_lable_list.png"));
  content->addSubview(background);

  iconIV_ = std::make_shared<ui::ImageView>(ui::Rect{9, 12, kLogoSize, kLogoSize});
  iconIV_->setBackgroundColor(ui::Color::clearColor());
  content->addSubview(iconIV_);

  // The name starts 10 points right of the 40-point logo placed at x 9, so at x 59.
  shopTitle_ = clearLabel({iconIV_->frame().maxX() + 10, 15, kNameMaxWidth, kNameHeight}, 15);
  shopTitle_->setTextColor(ui::Color::rgb255(53, 53, 53));
  content->addSubview(shopTitle_);

  // The badge and its label get their frames from placeAfterName, which sets the same frame on
  // both.
  oneHourBG_ = std::make_shared<ui::ImageView>();
  oneHourBG_->setImage(ui::Image::named("sku_tag_1h.arrived.png"));
  content->addSubview(oneHourBG_);
  hourLabel_ = clearLabel({}, 12);
  hourLabel_->setTextColor(ui::Color::whiteColor());
  hourLabel_->setTextAlignment(ui::TextAlignment::Center);
  hourLabel_->setText(kOneHourText);
  content->addSubview(hourLabel_);

  distanceLabel_ = clearLabel({}, 13);
  distanceLabel_->setTextColor(ui::Color::rgb255(186, 186, 186));
  content->addSubview(distanceLabel_);
  // Placed once against the name's initial 250-point width; setHomeCellData places them again for
  // the real name.
  placeAfterName();

  auto arrow = std::make_shared<ui::ImageView>(ui::Rect{width - 9 - kArrowSize, 15, kArrowSize, kArrowSize});
  arrow->setImage(ui::Image::named("com_lable_arrow_goto.png"));
  content->addSubview(arrow);
}

double HomeCell::nameWidth(std::string_view name, const ui::Font& font) {
  // A width large enough that the measured text never wraps.
  constexpr double unbounded = 1e6;  // one line, however long
  return std::min(kNameMaxWidth, CommonFunction::getStringSize(name, unbounded, font).width);
}

void HomeCell::placeAfterName() {
  const auto name = shopTitle_->frame();
  // The badge sits 5 points after the name and 2 points above its top. A 120-point name at x 59
  // and y 15 puts the badge at x 184, y 13. The distance goes 6 points under the name, at y 36.
  const ui::Rect badge{name.maxX() + kBadgeGap, name.minY() - 2, kBadgeWidth, kBadgeHeight};
  oneHourBG_->setFrame(badge);
  hourLabel_->setFrame(badge);
  distanceLabel_->setFrame({name.minX(), name.maxY() + 6, kDistanceWidth, kDistanceHeight});
}

void HomeCell::setHomeCellData(const NearStoreModel& store) {
  // A missing delivery type is no one-hour store either.
  const bool oneHour = store.deliveryServiceType == std::optional<std::string>(kOneHourDelivery);
  oneHourBG_->setHidden(!oneHour);
  hourLabel_->setHidden(!oneHour);
  // A missing logo URL or name is passed as an empty text.
  iconIV_->setImageWithURL(store.fullLogoUrl.value_or(""));
  shopTitle_->setText(store.stationName.value_or(""));
  // The distance number appears as std::to_string renders it, followed by "m".
  distanceLabel_->setText(std::to_string(store.distance) + "m");

  auto name = shopTitle_->frame();
  // Measured from the text just set, so the width follows each store's name up to 250 points.
  name.size.width = nameWidth(shopTitle_->text(), shopTitle_->font());
  name.size.height = kNameHeight;
  shopTitle_->setFrame(name);
  placeAfterName();
}

}  // namespace mirevo
