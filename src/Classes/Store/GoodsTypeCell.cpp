/*
 * Builds a goods-type tile. sloganWithBlanks turns a slogan's "、" separators into blanks. The
 * constructor creates the icon, the title label and the wrapping detail label once, and
 * layoutSubviews places them from the tile's current width on each layout pass.
 */
#include "Classes/Store/GoodsTypeCell.h"

#include "Common/UIColorQZCategory.h"

namespace mirevo {

std::string sloganWithBlanks(const std::optional<std::string>& slogan) {
  if (!slogan) return "";
  static const std::string kComma = "、";
  std::string text = *slogan;
  // Each "、" becomes one blank, and the next search starts one byte past it: "a、b、c" reads "a b
  // c", and a slogan without the comma comes back unchanged.
  for (size_t at = text.find(kComma); at != std::string::npos; at = text.find(kComma, at + 1)) {
    text.replace(at, kComma.size(), " ");
  }
  return text;
}

GoodsTypeCell::GoodsTypeCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {
  clipsToBounds = true;
  imageView = std::make_shared<ui::ImageView>(ui::Rect{});
  titleLabel = std::make_shared<ui::Label>(ui::Rect{});
  titleLabel->setFont(ui::Font::systemFont(15));
  detailLable = std::make_shared<ui::Label>(ui::Rect{});
  detailLable->setFont(ui::Font::systemFont(12));
  detailLable->setTextColor(hexColor("#5a5a5a", ui::Color::grayColor()));
  detailLable->setNumberOfLines(0);
  detailLable->setLineBreakMode(ui::LineBreakMode::CharWrap);
  for (const auto& part : {std::static_pointer_cast<ui::View>(imageView), std::static_pointer_cast<ui::View>(titleLabel),
                           std::static_pointer_cast<ui::View>(detailLable)}) {
    contentView()->addSubview(part);
  }
}

void GoodsTypeCell::layoutSubviews() {
  ui::CollectionViewCell::layoutSubviews();
  const double width = bounds().width();
  // The icon's left edge follows the width: on a 160-wide tile it sits at x 70, 40 down, 70
  // square.
  imageView->setFrame({width - 90, 40, kIconSide, kIconSide});
  titleLabel->setFrame({20, 20, width, 30});
  // The detail starts 10 below the title's bottom edge: the title spans y 20 to 50, so the detail
  // starts at y 60.
  detailLable->setFrame({20, titleLabel->frame().maxY() + 10, 30, 30});
}

}  // namespace mirevo
