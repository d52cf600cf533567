#pragma once

#include <memory>
#include <string>

#include "Classes/Store/SearchCell.h"
#include "Classes/Store/SearchHistory.h"
#include "Classes/Store/SearchTextField.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace mirevo {

// The keyword search screen: a box and a cancel button over the earlier
// searches, newest first, ending in a row that clears them. A search, typed
// or picked from the list, opens the results. The history lives in user
// defaults and every change is written at once.
class SearchInfoVC : public ui::ViewController,
                     public SearchTextFieldDelegate,
                     public SearchCellDelegate,
                     public ui::TableViewDataSource,
                     public ui::TableViewDelegate {
 public:
  static constexpr double kTopBarHeight = 64;
  static constexpr const char* kCancelTitle = "取消";
  // The box's accessibility name.
  static constexpr const char* kSearchBoxName = "搜索";

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void searchTextFieldClickedReturn() override;
  void searchTextFieldClickedClear() override;
  void clickedSearchCellClearButton(SearchCell& cell) override;
  void cancelAction();

  int numberOfRowsInSection(ui::TableView&, int) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& view, ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& view, ui::IndexPath indexPath) override;

  const SearchHistoryList& history() const { return history_; }
  const std::shared_ptr<SearchTextField>& searchBox() const { return searchBox_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return table_; }

 private:
  void openResults(const std::string& keyword);
  void saveHistory();

  SearchHistoryList history_;
  std::shared_ptr<SearchTextField> searchBox_;
  std::shared_ptr<ui::TableView> table_;
};

}  // namespace mirevo
