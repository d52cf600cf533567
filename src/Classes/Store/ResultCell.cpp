/*
 * Lays out a fixed-height search-result row once, at construction, from the screen's width.
 * setResultCellData fills it per hit. The picture, one-hour tag, name, price, struck-through
 * market price, arrow and bottom line keep their frames; only their contents change from hit to
 * hit.
 */
#include "Classes/Store/ResultCell.h"

#include "Common/CommonUtilityTable.h"
#include "platform/ui/Screen.h"

namespace mirevo {

ResultCell::ResultCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
  const double width = ui::Screen::main().bounds().width();
  picture_ = std::make_shared<ui::ImageView>(ui::Rect{15, 10, 70, 70});
  contentView()->addSubview(picture_);
  // The one-hour tag sits over the picture's corner on every row.
  auto tag = std::make_shared<ui::ImageView>(ui::Image::named("store_tag_1h_arrived.png"));
  tag->setFrame({15, 10, 44, 44});
  contentView()->addSubview(tag);

  // The name starts 10 right of the picture (15 + 70 + 10 = 95) and may wrap onto a second line.
  nameLabel_ = std::make_shared<ui::MarkupLabel>(ui::Rect{95, 10, 200, 30});
  nameLabel_->setFont(ui::Font::systemFont(13));
  nameLabel_->setTextColor(ui::Color::rgb255(0x44, 0x44, 0x44));
  nameLabel_->setNumberOfLines(2);
  contentView()->addSubview(nameLabel_);

  priceLabel_ = std::make_shared<ui::Label>(ui::Rect{95, 50, 120, 25});
  priceLabel_->setFont(ui::Font::systemFont(18));
  priceLabel_->setTextColor(ui::Color::rgb255(0xf4, 0x3d, 0x40));
  contentView()->addSubview(priceLabel_);

  marketPriceLabel_ = std::make_shared<STLabel>(ui::Rect{215, 53, 60, 20});
  marketPriceLabel_->setFont(ui::Font::systemFont(14));
  marketPriceLabel_->setTextColor(ui::Color::grayColor());
  marketPriceLabel_->setIsStrikeThrough(true);
  marketPriceLabel_->setLineColor(ui::Color::rgb255(0x91, 0x91, 0x91));
  marketPriceLabel_->setHidden(true);
  contentView()->addSubview(marketPriceLabel_);

  auto arrow = std::make_shared<ui::ImageView>(ui::Image::named("com_lable_arrow_goto.png"));
  // The arrow is centred vertically in the 90-high row, at (90 − 22) / 2 = 34, and sits 32 from
  // the screen's right edge.
  arrow->setFrame({width - 32, (kHeight - 22) / 2, 22, 22});
  contentView()->addSubview(arrow);

  // A half-point line at y 89.5 closes the row along its bottom edge.
  auto line = std::make_shared<ui::View>(ui::Rect{0, kHeight - 0.5, width, 0.5});
  line->setBackgroundColor(ui::Color::rgb255(0xef, 0xef, 0xef));
  contentView()->addSubview(line);
}

void ResultCell::setResultCellData(const GoodsByKeywordModel& hit) {
  picture_->setImageWithURL(hit.imageText());
  nameLabel_->setMarkup(hit.nameText());
  // The price shows as the currency sign followed by the server's price text, with no further
  // formatting.
  priceLabel_->setText("￥" + hit.dredisprice);
  marketPriceLabel_->setText(textOfValue(hit.wprice));
}

}  // namespace mirevo
