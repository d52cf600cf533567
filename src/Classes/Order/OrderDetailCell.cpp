/*
 * Builds an 80-point goods row and loads its picture through the shared image cache. The
 * constructor lays out fixed frames, and updateInfo fills the name and quantity and starts the
 * picture load. The pending load's ticket is kept so that a newer load or the destructor can
 * cancel it before its picture lands.
 */
#include "Classes/Order/OrderDetailCell.h"

#include "Classes/Settlement/SettlementLooks.h"
#include "Common/UIColorQZCategory.h"
#include "Common/codec/UriEscaping.h"

namespace mirevo {

namespace {

// What an address may hold as it stands; everything else is escaped.
constexpr const char* kAddressCharacters = "-._~:/?#[]@!$&'()*+,;=%";

}  // namespace

OrderDetailCell::OrderDetailCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {
  iconIV_ = std::make_shared<ui::ImageView>(ui::Rect{10, 10, 60, 60});
  iconIV_->setImage(ui::Image::named(kPlaceholderImage));
  addSubview(iconIV_);

  productName_ = SettlementLooks::label({74, 16, 120, 32}, 13, "#444444");
  productName_->setNumberOfLines(2);
  addSubview(productName_);

  skuNumBG_ = std::make_shared<ui::View>(ui::Rect{74, 56, 65, 13});
  skuNumBG_->setBackgroundColor(ui::Color::clearColor());
  auto caption = SettlementLooks::label({0, 0, 30, 13}, 12, "#a1a1a1");
  caption->setText("数量:");
  skuNumBG_->addSubview(caption);
  skuNumLabel_ = SettlementLooks::label({32, 0, 35, 12}, 12, "#666666");
  skuNumBG_->addSubview(skuNumLabel_);
  addSubview(skuNumBG_);

  // The arrow's x comes from the content view's width at construction, so it sits 31 points in
  // from that right edge; nothing here moves it later.
  auto arrow = std::make_shared<ui::ImageView>(ui::Rect{contentView()->width() - 31, 15, 22, 22});
  arrow->setBackgroundColor(ui::Color::clearColor());
  arrow->setImage(ui::Image::named("com_lable_arrow_goto.png"));
  addSubview(arrow);

  // At y 79.5 with a height of 0.5, the line ends exactly at the row's 80-point bottom.
  line_ = std::make_shared<ui::View>(ui::Rect{10, 79.5, width() - 20, 0.5});
  line_->setBackgroundColor(hexColor("#efefef"));
  addSubview(line_);
}

OrderDetailCell::~OrderDetailCell() {
  // Cancelling the pending load keeps its callback from running for a row that no longer exists.
  if (pictureTicket_) ui::ImageCache::shared().cancel(*pictureTicket_);
}

std::string OrderDetailCell::pictureUrl(const std::string& path) {
  // "%" is among the kept characters, so sequences that are already escaped pass through
  // unchanged, while other characters outside the set are escaped.
  return codec::percentEscape(path, kAddressCharacters);
}

void OrderDetailCell::updateInfo(const OrderWareModel& line) {
  loadWebImageWithUrl(line.imgPath);
  productName_->setText(line.name);
  skuNumLabel_->setText(std::to_string(line.buyNum));
}

void OrderDetailCell::loadWebImageWithUrl(const std::string& path) {
  // A reused row may still be loading the picture for its previous line; cancelling that load
  // first keeps the old picture from replacing the new one.
  if (pictureTicket_) ui::ImageCache::shared().cancel(*pictureTicket_);
  pictureTicket_.reset();
  // The callback holds the image view only weakly, so a pending load does not keep it alive, and a
  // result that arrives after the view is gone is dropped; an empty result is passed to setImage
  // as it is.
  auto weak = std::weak_ptr<ui::View>(iconIV_);
  pictureTicket_ = ui::ImageCache::shared().load(pictureUrl(path), [weak](const std::optional<ui::Image>& image) {
    if (auto icon = std::static_pointer_cast<ui::ImageView>(weak.lock())) icon->setImage(image);
  });
}

}  // namespace mirevo
