/*
 * Lays out a flower as a bordered card inside a table row and sizes the row to the flower words.
 * showDataWithFlowerItemModel builds the subviews on first use, detected by the card's tag. It
 * then splits the title, sets the card height from adaptiveHeightWithText and places price and
 * button under the measured words. Row height callers use the same split and measure, so row and
 * card agree. Taps on the card or its button both go to commit.
 */
#include "Classes/Flower/FlowerListItemCell.h"

#include <cstdio>

#include "Classes/Settlement/SettlementLooks.h"
#include "Common/ScreenMetrics.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/TextMetrics.h"

namespace mirevo {
namespace {

constexpr double kBaseHeight = 378;
constexpr double kWordsWidth = 280;

}  // namespace

// Examples: "Rose_Love_x" gives ("Rose", "Love"); "Rose_Love" also gives ("Rose", "Love"), since
// without a second "_" the words run to the end; "Rose" gives ("Rose", "").
FlowerListItemCell::Title FlowerListItemCell::splitTitle(std::string_view title) {
  const size_t first = title.find('_');
  if (first == std::string_view::npos) return {std::string(title), ""};
  const size_t second = title.find('_', first + 1);
  return {std::string(title.substr(0, first)),
          std::string(title.substr(first + 1, second == std::string_view::npos ? std::string_view::npos
                                                                                : second - first - 1))};
}

double FlowerListItemCell::adaptiveHeightWithText(const std::string& words) {
  const double h =
      ui::TextMetrics::boundingSize(words, ui::Font::systemFont(14), {kWordsWidth, 1000}).height;
  const double s = widthScale();
  // The overflow beyond 20 points is added unscaled: with scale 1 and words 34 high, the row is
  // 378 + 34 - 20 = 392.
  return h <= 20 * s ? kBaseHeight * s : kBaseHeight * s + h - 20;
}

std::string FlowerListItemCell::priceText(double price) {
  char text[400];
  // snprintf truncates to the buffer; 12.5 becomes "￥ 12.50".
  std::snprintf(text, sizeof text, "￥ %.2f", price);
  return text;
}

FlowerListItemCell::FlowerListItemCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
  selectionStyle = ui::TableViewCellSelectionStyle::None;
}

void FlowerListItemCell::build() {
  const double w = screenWidth();
  auto band = std::make_shared<ui::View>(ui::Rect{0, 0, w, 10});
  band->setBackgroundColor(ui::Color::whiteColor());
  contentView()->addSubview(band);
  card = std::make_shared<ui::View>(ui::Rect{10, 10, 300, 0});
  card->tag = kCardTag;
  card->layer().cornerRadius = 5;
  card->clipsToBounds = true;
  card->layer().borderWidth = 1;
  card->layer().borderColor = hexColor("#CCCCCC");
  contentView()->addSubview(card);
  picture = std::make_shared<ui::ImageView>(ui::Rect{5, 5, 290, 260});
  card->addSubview(picture);
  nameLabel = SettlementLooks::label({5, picture->frame().maxY() + 10, 240, 20}, 18, "#463417");
  card->addSubview(nameLabel);
  wordsLabel = std::make_shared<ui::AttributedLabel>(ui::Rect{5, nameLabel->frame().maxY() + 5, kWordsWidth, 0});
  wordsLabel->setFont(ui::Font::systemFont(14));
  wordsLabel->setTextColor(hexColor("#7f735a"));
  wordsLabel->setNumberOfLines(0);
  card->addSubview(wordsLabel);
  priceLabel = SettlementLooks::label({10, 0, 100, 20}, 18, "#ff5757");
  card->addSubview(priceLabel);
  lookButton = std::make_shared<ui::Button>(ui::Rect{200, 0, 90, 35});
  lookButton->tag = kButtonTag;
  lookButton->setTitle("去看看");
  lookButton->setTitleColor(ui::Color::whiteColor());
  lookButton->titleLabel()->setFont(ui::Font::systemFont(18));
  lookButton->setBackgroundColor(hexColor("#ff5757"));
  lookButton->layer().cornerRadius = 5;
  card->addSubview(lookButton);
  tapArea = std::make_shared<ui::Button>();
  card->addSubview(tapArea);
  auto weak = weakSelf<FlowerListItemCell>();
  for (const auto& button : {lookButton, tapArea}) {
    button->addAction(
        [weak](ui::Control&) {
          if (auto cell = weak.lock()) cell->commit();
        },
        ui::kControlEventTouchUpInside);
  }
}

void FlowerListItemCell::showDataWithFlowerItemModel(const FlowerListItemModel& item) {
  // A reused cell already holds its card, so the subviews are built only once per cell.
  if (!contentView()->viewWithTag(kCardTag)) build();
  const Title title = splitTitle(item.title.value_or(""));
  const double height = adaptiveHeightWithText(title.words);
  // The card starts 10 points down, under the white band; its height is the row height less 10
  // scaled points, so at scale 1 it ends at the row's bottom.
  card->setFrame({10, 10, 300, height - 10 * widthScale()});
  nameLabel->setText(title.name);
  wordsLabel->setText(title.words);
  ui::Rect words = wordsLabel->frame();
  words.size = {kWordsWidth, ui::TextMetrics::boundingSize(title.words, ui::Font::systemFont(14), {kWordsWidth, 1000}).height};
  wordsLabel->setFrame(words);
  priceLabel->setText(priceText(item.price));
  const std::string icon = item.iconUrl.value_or("");
  if (!icon.empty()) {
    picture->setImageWithURL(icon);
  } else {
    // Clearing the picture keeps a reused cell from showing the previous flower's image.
    picture->setImage(std::nullopt);
  }
  const double bottom = words.maxY();
  priceLabel->setFrame({10, bottom + 10, 100, 20});
  lookButton->setFrame({card->frame().width() - 100, bottom + 5, 90, 35});
  // The tap area covers the whole card and was added last, so it sits over the other subviews.
  tapArea->setFrame(card->bounds());
}

void FlowerListItemCell::commit() {
  // The weakly held delegate is told first; commitBlock then always receives 1.
  if (auto owner = delegate.lock()) owner->goDetailViewWithIndexPath(indexPath);
  if (commitBlock) commitBlock(1);
}

}  // namespace mirevo
