/*
 * Runs the search-entry screen. It loads the stored history into history_ on load and shows it as
 * a table with one extra last row. A submitted or tapped search pushes a keyword results screen; a
 * submitted one is first recorded and the trimmed history written back to user defaults. The
 * navigation bar stays hidden while this screen shows and is restored before any push or pop.
 */
#include "Classes/Store/SearchInfoVC.h"

#include "Classes/Store/SearchResultRules.h"
#include "Classes/Store/SearchResultVC.h"
#include "platform/sys/Log.h"
#include "platform/sys/UserDefaults.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

namespace mirevo {

void SearchInfoVC::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  view()->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
  // The history is read once, on load; later changes go through history_ and saveHistory.
  history_ = readSearchHistory(sys::UserDefaults::standardUserDefaults().objectForKey(kSearchHistoryKey));
  const double width = view()->width();

  auto bar = std::make_shared<ui::ImageView>(ui::Image::named("com_titlebar_bg"));
  bar->setFrame({0, 0, width, kTopBarHeight});
  view()->addSubview(bar);

  searchBox_ = SearchTextField::initWithFrame({5, 29.5, 265, SearchTextField::kHeight}, 0);
  searchBox_->delegate = std::static_pointer_cast<SearchTextFieldDelegate>(self<SearchInfoVC>());
  searchBox_->searchTextField->accessibilityLabel = kSearchBoxName;
  view()->addSubview(searchBox_);

  auto cancel = std::make_shared<ui::Button>(ui::Rect{275, 29, 40, 26});
  cancel->setTitle(std::string(kCancelTitle));
  cancel->setTitleColor(ui::Color::whiteColor());
  cancel->titleLabel()->setFont(ui::Font::systemFont(12));
  cancel->setBackgroundColor(ui::Color::clearColor());
  cancel->setBackgroundImage(ui::Image::named("index_search_button_default.png"), ui::kControlStateNormal);
  cancel->setBackgroundImage(ui::Image::named("index_search_button_pressed.png"), ui::kControlStateHighlighted);
  cancel->addTarget(self<SearchInfoVC>(), &SearchInfoVC::cancelAction, ui::kControlEventTouchUpInside);
  view()->addSubview(cancel);

  table_ = std::make_shared<ui::TableView>(ui::Rect{0, kTopBarHeight, width, view()->height() - kTopBarHeight});
  table_->separatorStyle = ui::TableViewCellSeparatorStyle::None;
  table_->rowHeight = SearchCell::kHeight;
  table_->registerCellClass(SearchCell::kReuseIdentifier, [] { return std::make_shared<SearchCell>(); });
  table_->dataSource = std::static_pointer_cast<ui::TableViewDataSource>(self<SearchInfoVC>());
  table_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self<SearchInfoVC>()));
  view()->addSubview(table_);
}

void SearchInfoVC::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  if (auto stack = navigationController()) stack->setNavigationBarHidden(true, false);
  // Each return to this screen starts with an empty box and a table redrawn from history_.
  searchBox_->setSearchText("");
  table_->reloadData();
}

void SearchInfoVC::searchTextFieldClickedReturn() {
  view()->endEditing(true);
  const std::string text = searchBox_->getSearchText();
  // An empty submission neither records nor opens anything.
  if (text.empty()) return;
  // A repeated search keeps its place: with ["a","b"], searching "b" leaves the list as it is,
  // while "c" makes it ["c","a","b"].
  history_ = addSearchHistory(std::move(history_), text);
  saveHistory();
  openResults(text);
}

void SearchInfoVC::searchTextFieldClickedClear() { view()->endEditing(true); }

void SearchInfoVC::clickedSearchCellClearButton(SearchCell&) {
  // The cleared list is written at once, so the history is still empty on the next load.
  history_.clear();
  table_->reloadData();
  // The clear row was at the end of the list: the one row left shows from
  // the top, not from where the long list was left.
  table_->setContentOffset({0, 0});
  saveHistory();
}

void SearchInfoVC::cancelAction() {
  view()->endEditing(true);
  searchBox_->setSearchText("");
  if (auto stack = navigationController()) {
    // The bar is shown again before the pop, so the screen below gets it back.
    stack->setNavigationBarHidden(false, false);
    stack->popViewControllerAnimated(true);
  }
}

void SearchInfoVC::openResults(const std::string& keyword) {
  auto stack = navigationController();
  if (!stack) return;
  // The bar is shown again before the push, so the results screen has it.
  stack->setNavigationBarHidden(false, false);
  auto results = std::make_shared<SearchResultVC>();
  results->searchTitle = keyword;
  results->searchType = kSearchByKeyword;
  stack->pushViewController(results, true);
}

void SearchInfoVC::saveHistory() {
  // Trimming happens on every write, so after a save history_ holds at most kSearchHistoryLimit
  // entries.
  history_ = keptSearchHistory(std::move(history_));
  auto& defaults = sys::UserDefaults::standardUserDefaults();
  defaults.setObject(kSearchHistoryKey, Json(history_));
  // A failed write is only logged; history_ in memory keeps the new list.
  if (!defaults.synchronize()) sys::Log::error("SearchInfoVC", "the search history could not be written");
}

// One row more than the history: the clear row, or the no-history line when the list is empty.
int SearchInfoVC::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(history_.size()) + 1; }

std::shared_ptr<ui::TableViewCell> SearchInfoVC::cellForRowAtIndexPath(ui::TableView& view, ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<SearchCell>(view.dequeueReusableCell(SearchCell::kReuseIdentifier, indexPath));
  if (!cell) cell = std::make_shared<SearchCell>();
  // The delegate is set on every dequeue, so reused and new cells alike report their clear taps to
  // this screen.
  cell->delegate = std::static_pointer_cast<SearchCellDelegate>(self<SearchInfoVC>());
  // A negative row is mapped past the end, so it falls into the last-row cases instead of indexing
  // history_.
  const size_t row = indexPath.row < 0 ? history_.size() + 1 : static_cast<size_t>(indexPath.row);
  // Rows below the history's size are entries: with two entries, rows 0 and 1 show titles and row
  // 2 is the clear row.
  if (row < history_.size()) {
    cell->setCellTitle(history_[row], false);
  } else if (!history_.empty()) {
    cell->setCellTitle("", true);
  } else {
    cell->setCellTypeWithNoData();
  }
  return cell;
}

void SearchInfoVC::didSelectRowAtIndexPath(ui::TableView& view, ui::IndexPath indexPath) {
  view.deselectRowAtIndexPath(indexPath, true);
  // The last row (the clear row or the no-history line) opens nothing.
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= history_.size()) return;
  this->view()->endEditing(true);
  // Opening an entry from the list leaves the history's order unchanged.
  openResults(history_[static_cast<size_t>(indexPath.row)]);
}

}  // namespace mirevo
