/*
 * Builds a table cell whose content view holds three text labels, an accessory image and four
 * optional slot views. Layout shows a label only when it has text. It places each slot view by its
 * own size: left, right and centre views are centred vertically, and the bottom view is centred
 * horizontally at its own top. From systemVersionTimesTen 70 on, the cell narrows itself by 10 on
 * each side, and it hides the accessory while editing.
 */
#include "Common/QZTableViewCell.h"

#include <cmath>

#include "Common/CommonUtilityTable.h"
#include "Common/UIColorQZCategory.h"
#include "platform/ui/Font.h"

namespace mirevo {
namespace {

constexpr int kInsetFromSystemVersion = 70;
constexpr double kFrameInset = 10;
constexpr double kFontSize = 14;

std::shared_ptr<ui::Label> makeLabel(const ui::Font& font) {
  auto label = std::make_shared<ui::Label>(ui::Rect{});
  label->setFont(font);
  label->setBackgroundColor(ui::Color::clearColor());
  // The text turns this grey when the cell is highlighted.
  label->setHighlightedTextColor(UIColorQZCategory::colorWithHex("#707070"));
  return label;
}

bool hasText(const std::shared_ptr<ui::Label>& label) { return !label->text().empty(); }

// Half away from zero, as the platform rounds.
double rounded(double value) { return std::round(value); }

}  // namespace

QZTableViewCell::QZTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  selectionStyle = ui::TableViewCellSelectionStyle::Gray;
  setBackgroundColor(ui::Color::clearColor());
  setSelectedBackgroundView(std::make_shared<ui::ImageView>(ui::Image::named("bg_cell_normal_h.png")));
  titleLabel = makeLabel(ui::Font::systemFont(kFontSize));
  titleLabel->setTextColor(ui::Color::blackColor());
  titleEditalbeFrameLabel = makeLabel(ui::Font::boldSystemFont(kFontSize));
  nameLabel = makeLabel(ui::Font::boldSystemFont(kFontSize));
  accessoryView = std::make_shared<ui::ImageView>(ui::Image::named("ico_into.png"));
  accessoryView->contentMode = ui::ContentMode::Center;
  accessoryView->autoresizingMask = ui::kFlexibleHeight | ui::kFlexibleTopMargin;
  // Hidden until setEditing(false) makes it visible.
  accessoryView->setHidden(true);
  for (const auto& view : {std::static_pointer_cast<ui::View>(titleLabel),
                           std::static_pointer_cast<ui::View>(titleEditalbeFrameLabel),
                           std::static_pointer_cast<ui::View>(nameLabel),
                           std::static_pointer_cast<ui::View>(accessoryView)}) {
    contentView()->addSubview(view);
  }
}

void QZTableViewCell::setFrame(const ui::Rect& frame) {
  if (commonUtilityTable.systemVersionTimesTen() >= kInsetFromSystemVersion) {
    // A cell 320 wide at x 0 becomes 300 wide at x 10.
    ui::TableViewCell::setFrame({frame.origin.x + kFrameInset, frame.origin.y,
                                 frame.size.width - 2 * kFrameInset, frame.size.height});
    return;
  }
  ui::TableViewCell::setFrame(frame);
}

void QZTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const auto& content = *contentView();
  const double width = content.bounds().size.width;
  const double height = content.bounds().size.height;
  // The labels are raised first; the slot views raised further down end up above them.
  contentView()->bringSubviewToFront(titleLabel.get());
  contentView()->bringSubviewToFront(nameLabel.get());

  titleLabel->setHidden(!hasText(titleLabel));
  if (hasText(titleLabel)) titleLabel->setFrame({titleMargin, 0, width - 2 * titleMargin, height});
  nameLabel->setHidden(!hasText(nameLabel));
  if (hasText(nameLabel)) nameLabel->setFrame({15, 0, width - 30, height});
  // Its frame is not set here; it is only shown or hidden.
  titleEditalbeFrameLabel->setHidden(!hasText(titleEditalbeFrameLabel));

  const auto place = [&](const std::shared_ptr<ui::View>& view, double x, double y) {
    if (!view) return;
    contentView()->bringSubviewToFront(view.get());
    view->setFrame({x, y, view->width(), view->height()});
  };
  // Offsets are rounded to whole points: a 25-tall view in a 44-tall cell gets y 9.5, rounded to
  // 10.
  if (leftView_) place(leftView_, 10, rounded((height - leftView_->height()) / 2));
  if (rightView_)
    place(rightView_, width - rightView_->width() - 10, rounded((height - rightView_->height()) / 2));
  if (centerView_)
    place(centerView_, rounded((width - centerView_->width()) / 2), rounded((height - centerView_->height()) / 2));
  // The bottom view keeps the top its owner gave it.
  if (bottomView_) place(bottomView_, rounded((width - bottomView_->width()) / 2), bottomView_->top());
  // The accessory sits 26 from the right edge, centred vertically.
  accessoryView->setFrame({width - 26, (height - kArrowSide) / 2, kArrowSide, kArrowSide});
}

void QZTableViewCell::replaceSlot(std::shared_ptr<ui::View>& slot, std::shared_ptr<ui::View> view) {
  if (slot) slot->removeFromSuperview();
  slot = std::move(view);
  // The new view is added to the content view; a null view just empties the slot.
  if (slot) contentView()->addSubview(slot);
}

void QZTableViewCell::setLeftView(std::shared_ptr<ui::View> view) {
  replaceSlot(leftView_, std::move(view));
  layoutSubviews();
}

void QZTableViewCell::setRightView(std::shared_ptr<ui::View> view) {
  replaceSlot(rightView_, std::move(view));
  layoutSubviews();
}

void QZTableViewCell::setCenterView(std::shared_ptr<ui::View> view) {
  replaceSlot(centerView_, std::move(view));
  // Unlike the other setters, this one leaves the centre view for the next layout pass.
  setNeedsLayout();
}

void QZTableViewCell::setBottomView(std::shared_ptr<ui::View> view) {
  replaceSlot(bottomView_, std::move(view));
  layoutSubviews();
}

void QZTableViewCell::prepareForReuse() {
  ui::TableViewCell::prepareForReuse();
  // The slots keep their views; the bottom view stays in place.
  for (const auto& view : {leftView_, rightView_, centerView_}) {
    // Taken off the content view; only a setter puts a view back.
    if (view) view->removeFromSuperview();
  }
}

void QZTableViewCell::setEditing(bool editing, bool animated) {
  ui::TableViewCell::setEditing(editing, animated);
  // The accessory shows again when editing ends, even if it was hidden before.
  accessoryView->setHidden(editing);
}

}  // namespace mirevo
