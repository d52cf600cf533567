/*
 * Runs the store picker screen: a search box and cancel button under a drawn top bar, over a table
 * of the person's places. A district suggestion view lies over the table in the same frame. Typing
 * removes the table heading and shows and feeds the suggestion view. Each appearance returns to
 * the places list through loadHistoryStore. Picking either a suggestion or a listed place pushes
 * the fresh-food home. The screen is the delegate and data source of its own subviews, and the
 * other methods use the views viewDidLoad makes, so it must have run before they are called.
 */
#include "Classes/Store/StoreListVC.h"

#include "Classes/Store/FreshViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

namespace mirevo {

void StoreListVC::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // A shared pointer to the screen is needed to hand it out as delegate, data source and button
  // target, so the screen must be owned by a shared_ptr.
  auto me = std::static_pointer_cast<StoreListVC>(shared_from_this());
  view()->setBackgroundColor(ui::Color::clearColor());
  setTitle(kTitle);
  const double width = view()->width();
  // The 64-point drawn bar replaces the navigation bar, which viewWillAppear hides.
  auto topBar = std::make_shared<ui::ImageView>(ui::Image::named("com_titlebar_bg"));
  topBar->setFrame({0, 0, width, 64});
  view()->addSubview(topBar);

  textField_ = SearchTextField::initWithFrame({5, 29.5, 265, 25}, 0);
  textField_->setBackgroundColor(ui::Color::clearColor());
  textField_->delegate = std::static_pointer_cast<SearchTextFieldDelegate>(me);
  view()->addSubview(textField_);

  // The cancel button starts 5 points right of the box: 5 + 265 + 5 gives x 275.
  auto cancelButton = std::make_shared<ui::Button>(ui::Rect{textField_->frame().maxX() + 5, 29, 40, 26});
  cancelButton->setTitle("取消");
  cancelButton->setTitleColor(ui::Color::whiteColor());
  cancelButton->titleLabel()->setFont(ui::Font::systemFont(12));
  cancelButton->setBackgroundImage(ui::Image::named("index_search_button_default.png"), ui::kControlStateNormal);
  cancelButton->setBackgroundImage(ui::Image::named("index_search_button_pressed.png"),
                                   ui::kControlStateHighlighted);
  cancelButton->addTarget(me, &StoreListVC::cancel, ui::kControlEventTouchUpInside);
  view()->addSubview(cancelButton);

  // The list starts one point under the bar, at y 65, and is the view height less 64 tall. The
  // district view reuses this frame so that it covers the list exactly when shown.
  const ui::Rect listFrame{0, topBar->frame().maxY() + 1, width, view()->height() - 64};
  tableView_ = std::make_shared<ui::TableView>(listFrame);
  tableView_->separatorStyle = ui::TableViewCellSeparatorStyle::None;
  tableView_->dataSource = std::static_pointer_cast<ui::TableViewDataSource>(me);
  tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
  view()->addSubview(tableView_);

  districView_ = StoreDistrictView::initWithFrame(listFrame);
  districView_->setBackgroundColor(ui::Color::whiteColor());
  // It stays hidden until the first text change.
  districView_->setHidden(true);
  districView_->delegate = std::static_pointer_cast<StoreDistrictDelegate>(me);
  view()->addSubview(districView_);

  // The heading is not added to the view here. loadHistoryStore sets it as the table header and
  // searchTextFieldTextChange takes it away.
  headLabel_ = std::make_shared<ui::Label>(ui::Rect{0, 0, width, 50});
  headLabel_->setText(kHeading);
  headLabel_->setTextColor(ui::Color::grayColor());
  headLabel_->setBackgroundColor(ui::Color::clearColor());
}

void StoreListVC::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (auto stack = navigationController()) {
    stack->setNavigationBarHidden(true, animated);
    stack->setToolbarHidden(true);
  }
  // Running the reset on every appearance means that coming back from the fresh home shows the
  // places list again, with the box emptied.
  loadHistoryStore();
}

void StoreListVC::loadHistoryStore() {
  districView_->setHidden(true);
  textField_->setSearchText("");
  districView_->resetStoreData();
  tableView_->setTableHeaderView(headLabel_);
  tableView_->reloadData();
}

void StoreListVC::cancel() {
  if (auto stack = navigationController()) stack->popViewControllerAnimated(true);
}

void StoreListVC::searchTextFieldTextChange(const std::string& text) {
  // The heading goes while suggestions show and comes back only through loadHistoryStore.
  tableView_->setTableHeaderView(nullptr);
  districView_->setHidden(false);
  districView_->fetchStoreData(text);
}

// Clearing empties the suggestions but leaves the district view visible and the heading off.
void StoreListVC::searchTextFieldClickedClear() { districView_->resetStoreData(); }

// The chosen model is not read; every suggestion opens the same home.
void StoreListVC::didSelectDistrictCellWithStoreModel(const StoreListModel&) { openFreshHome(); }

void StoreListVC::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  table.deselectRowAtIndexPath(indexPath, true);
  // Rows outside modelArray_ are ignored after the deselect. With an empty list, every row returns
  // here.
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= modelArray_.size()) return;
  openFreshHome();
}

// The home shows the current store; the chosen place does not change it.
void StoreListVC::openFreshHome() {
  // A new FreshViewController is pushed on each pick. Without a navigation controller, nothing
  // happens.
  if (auto stack = navigationController()) stack->pushViewController(std::make_shared<FreshViewController>(), true);
}

}  // namespace mirevo
