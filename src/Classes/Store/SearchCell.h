#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace mirevo {

class SearchCell;

// Hears the clear button of the history's last row.
class SearchCellDelegate {
 public:
  virtual ~SearchCellDelegate() = default;
  virtual void clickedSearchCellClearButton(SearchCell& cell) = 0;
};

// A row of the search history: an earlier search, the row that clears the
// history, or the line saying there is none.
class SearchCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "tableCell";
  static constexpr double kHeight = 40;
  static constexpr const char* kClearTitle = "清空当前历史";
  static constexpr const char* kNoHistoryText = "暂无搜索历史";

  explicit SearchCell(std::string reuseIdentifier = kReuseIdentifier);

  std::weak_ptr<SearchCellDelegate> delegate;

  // An entry (the title, left-aligned) or, with `isClear`, the clear button.
  void setCellTitle(const std::string& title, bool isClear);
  void setCellTypeWithNoData();
  void clearButtonTapped();

  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ui::Button>& clearButton() const { return clearButton_; }

 private:
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::Button> clearButton_;
  bool clearWired_ = false;
};

}  // namespace mirevo
