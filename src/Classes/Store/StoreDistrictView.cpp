/*
 * Fetches place suggestions for typed text and shows them as table rows. initWithFrame constructs
 * the view and then calls build, which needs shared_from_this and so cannot run inside the
 * constructor. The view acts as its own table's data source and delegate. fetchStoreData posts the
 * text and region to the suggestion service on a fresh client. The answer goes through
 * placesOfSuggestionReply into modelArray_ and reloads the table, and a tap hands the chosen model
 * to the delegate.
 */
#include "Classes/Store/StoreDistrictView.h"

#include "Classes/Address/StoreListCell.h"
#include "Common/CommonUtilityTable.h"

namespace mirevo {

// The suggestion service is named by its whole address; no function id.
const sys::Setting kStoreSuggestionUrl{"STORE_SUGGESTION_URL", "https://gw.mirevo.com/client?functionId="};

std::vector<std::shared_ptr<StoreListModel>> placesOfSuggestionReply(const sys::Result<Json>& outcome) {
  std::vector<std::shared_ptr<StoreListModel>> places;
  if (!outcome.ok()) return places;
  const Json& status = valueForKey(outcome.value(), "status");
  // The status must be a number or a string whose integer reading is 0. A missing status, a
  // boolean or any non-zero value yields no places.
  if (!(status.is_number() || status.is_string()) || integerOfValue(status) != 0) return places;
  const Json& data = valueForKey(outcome.value(), "data");
  if (!data.is_array()) return places;
  for (const auto& entry : data) {
    if (entry.is_object()) places.push_back(StoreListModel::initWithJsonDictionary(entry));
  }
  return places;
}

std::shared_ptr<ui::TableViewCell> placeRow(ui::TableView& table,
                                            const std::vector<std::shared_ptr<StoreListModel>>& places,
                                            ui::IndexPath indexPath) {
  // A reused cell of another type casts to null, and a new StoreListCell is made in its place.
  auto cell = std::dynamic_pointer_cast<StoreListCell>(
      table.dequeueReusableCellWithIdentifier(StoreListCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<StoreListCell>();
  // A row outside the list gets a blank cell instead of an out-of-range access.
  if (indexPath.row >= 0 && static_cast<size_t>(indexPath.row) < places.size()) {
    cell->setStoreNameLabel(*places[static_cast<size_t>(indexPath.row)]);
  }
  return cell;
}

std::shared_ptr<StoreDistrictView> StoreDistrictView::initWithFrame(const ui::Rect& frame) {
  auto view = std::make_shared<StoreDistrictView>(Token{}, frame);
  view->build();
  return view;
}

StoreDistrictView::StoreDistrictView(Token, const ui::Rect& frame) : ui::View(frame) {}

void StoreDistrictView::build() {
  tableView_ = std::make_shared<ui::TableView>(bounds());
  tableView_->separatorStyle = ui::TableViewCellSeparatorStyle::None;
  tableView_->setBackgroundColor(ui::Color::clearColor());
  tableView_->autoresizingMask = ui::kFlexibleHeight | ui::kFlexibleWidth;
  tableView_->rowHeight = kRowHeight;
  // The table's data source and delegate both point at this view through its shared owner.
  auto me = std::static_pointer_cast<StoreDistrictView>(shared_from_this());
  tableView_->dataSource = std::static_pointer_cast<ui::TableViewDataSource>(me);
  tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
  addSubview(tableView_);
}

void StoreDistrictView::fetchStoreData(const std::string& text) {
  auto setup = BrisaRequestSetupModel::model();
  setup->serverURL = kStoreSuggestionUrl.value();
  // The typed text goes under "key" with the fixed region, as top-level fields rather than params.
  setup->specialParams = Json{{"key", text}, {"region", kRegion}};
  setup->reqeustMethod = "POST";
  net_ = std::make_shared<BrisaNetWork>();
  // Captured weakly, so a reply does not keep the view alive and is ignored once the view is gone.
  std::weak_ptr<StoreDistrictView> weak = std::static_pointer_cast<StoreDistrictView>(shared_from_this());
  net_->startWithSetup(
      setup,
      [weak](const sys::Result<Json>& outcome) {
        if (auto view = weak.lock()) view->setModelArrayWithDic(outcome);
      },
      [] {});
}

void StoreDistrictView::setModelArrayWithDic(const sys::Result<Json>& outcome) {
  // The whole list is replaced, so a failed or rejected reply empties it instead of leaving
  // earlier rows.
  modelArray_ = placesOfSuggestionReply(outcome);
  tableView_->reloadData();
}

void StoreDistrictView::resetStoreData() {
  net_.reset();
  modelArray_.clear();
  tableView_->reloadData();
}

void StoreDistrictView::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  // The row is deselected even when its index is outside the list.
  table.deselectRowAtIndexPath(indexPath, true);
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= modelArray_.size()) return;
  // A copy of the pointer keeps the model alive while the delegate runs, even if the delegate
  // resets the list.
  const auto chosen = modelArray_[static_cast<size_t>(indexPath.row)];
  if (auto listener = delegate.lock()) listener->didSelectDistrictCellWithStoreModel(*chosen);
}

}  // namespace mirevo
