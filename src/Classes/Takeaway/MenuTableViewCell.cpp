/*
 * Builds a category row of the takeaway menu and keeps its badge in step with a count.
 * initWithStyle constructs the cell and then runs build once. build lays out the name, the badge
 * image with the count label inside it, and a white selected background with a thin marker on the
 * left. It ends by calling setBadgeCount(0), so a new cell starts with its badge hidden until a
 * caller passes a non-zero count.
 */
#include "Classes/Takeaway/MenuTableViewCell.h"

#include "Classes/Takeaway/TakeawayLooks.h"

namespace mirevo {

MenuTableViewCell::MenuTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {}

std::shared_ptr<MenuTableViewCell> MenuTableViewCell::initWithStyle(ui::TableViewCellStyle style,
                                                                    const std::string& reuseIdentifier) {
  auto cell = std::make_shared<MenuTableViewCell>(style, reuseIdentifier);
  cell->build();
  return cell;
}

void MenuTableViewCell::build() {
  setBackgroundColor(takeaway_looks::pageColor());
  nameLabel = takeaway_looks::label({10, 10, 80, 20}, 13, "#7f735a", ui::TextAlignment::Center);
  bageImageView = std::make_shared<ui::ImageView>(ui::Rect{77, 9, 16, 16});
  bageImageView->setImage(ui::Image::named("takeOrder_bage.png"));
  bageImageView->userInteractionEnabled = true;
  // The count label is a subview of the badge image, so hiding or moving the badge carries the
  // number with it.
  numLabel = takeaway_looks::label({1, 1, 14, 14}, 12, "#ffffff", ui::TextAlignment::Center);
  bageImageView->addSubview(numLabel);
  contentView()->addSubview(nameLabel);
  contentView()->addSubview(bageImageView);
  // The chosen category: white, with the marker at its left edge.
  auto selected = std::make_shared<ui::View>(ui::Rect{0, 0, 100, 42});
  selected->setBackgroundColor(ui::Color::whiteColor());
  auto marker = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 2, 42});
  marker->setImage(ui::Image::named("menu_cell_select.png"));
  selected->addSubview(marker);
  setSelectedBackgroundView(selected);
  setBadgeCount(0);
}

// Zero hides both the badge and its label. The text is set anyway, so the number is ready whenever
// the badge shows: 3 shows "3".
void MenuTableViewCell::setBadgeCount(long long count) {
  bageImageView->setHidden(count == 0);
  numLabel->setHidden(count == 0);
  numLabel->setText(std::to_string(count));
}

}  // namespace mirevo
