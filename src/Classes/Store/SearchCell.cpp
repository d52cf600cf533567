/*
 * Builds one history row that can show an earlier search as a label, the clear-history button, or
 * a centred no-history line. setCellTitle and setCellTypeWithNoData switch a reused cell between
 * these. A tap on the button is passed on through the weak delegate.
 */
#include "Classes/Store/SearchCell.h"

#include "platform/ui/Screen.h"

namespace mirevo {

SearchCell::SearchCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
  const double width = ui::Screen::main().bounds().width();
  // Tapping a row gives no highlight.
  selectionStyle = ui::TableViewCellSelectionStyle::None;
  titleLabel_ = std::make_shared<ui::Label>(ui::Rect{10, 0, width - 10, kHeight});
  titleLabel_->setFont(ui::Font::systemFont(13));
  titleLabel_->setTextColor(ui::Color::rgb255(0x22, 0x22, 0x22));
  titleLabel_->setBackgroundColor(ui::Color::clearColor());
  contentView()->addSubview(titleLabel_);

  // The button overlaps the label's area; only one of the two is visible at a time.
  clearButton_ = std::make_shared<ui::Button>(ui::Rect{60, 5, 200, 30});
  clearButton_->setBackgroundColor(ui::Color::clearColor());
  clearButton_->setTitle(std::string(kClearTitle));
  clearButton_->titleLabel()->setFont(ui::Font::systemFont(13));
  clearButton_->setTitleColor(ui::Color::rgb255(0xaa, 0xaa, 0xaa));
  clearButton_->setHidden(true);
  contentView()->addSubview(clearButton_);

  auto line = std::make_shared<ui::View>(ui::Rect{0, kHeight - 0.5, width, 0.5});
  line->setBackgroundColor(ui::Color::rgb255(0xef, 0xef, 0xef));
  contentView()->addSubview(line);
}

void SearchCell::setCellTitle(const std::string& title, bool isClear) {
  titleLabel_->setHidden(isClear);
  clearButton_->setHidden(!isClear);
  // The alignment is reset because a reused cell may last have shown the centred no-history line.
  titleLabel_->setTextAlignment(ui::TextAlignment::Left);
  titleLabel_->setText(isClear ? std::string() : title);
  // Wired here rather than at construction: the target needs the cell's
  // shared owner.
  if (isClear && !clearWired_) {
    clearButton_->addTarget(self<SearchCell>(), &SearchCell::clearButtonTapped, ui::kControlEventTouchUpInside);
    // The flag keeps a reused cell from adding the same target again each time it becomes the
    // clear row.
    clearWired_ = true;
  }
}

void SearchCell::setCellTypeWithNoData() {
  titleLabel_->setHidden(false);
  clearButton_->setHidden(true);
  titleLabel_->setTextAlignment(ui::TextAlignment::Center);
  titleLabel_->setText(kNoHistoryText);
}

void SearchCell::clearButtonTapped() {
  // When the delegate is gone, the tap does nothing.
  if (auto listener = delegate.lock()) listener->clickedSearchCellClearButton(*this);
}

}  // namespace mirevo
