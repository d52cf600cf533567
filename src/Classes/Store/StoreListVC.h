#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/Address/StoreListModel.h"
#include "Classes/App/BaseViewController.h"
#include "Classes/Store/SearchTextField.h"
#include "Classes/Store/StoreDistrictView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace mirevo {

// The store picker: a place search over the list of the person's places;
// a chosen place opens the fresh-food home of the current store.
class StoreListVC : public BaseViewController,
                    public SearchTextFieldDelegate,
                    public StoreDistrictDelegate,
                    public ui::TableViewDataSource,
                    public ui::TableViewDelegate {
 public:
  static constexpr const char* kTitle = "门店列表";
  static constexpr const char* kHeading = "  我的收货地点";

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Back to the person's places: the box emptied, the suggestions hidden
  // and emptied, the heading over the list.
  void loadHistoryStore();
  void cancel();

  void searchTextFieldTextChange(const std::string& text) override;
  void searchTextFieldClickedClear() override;
  void didSelectDistrictCellWithStoreModel(const StoreListModel& model) override;

  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(modelArray_.size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override {
    return placeRow(table, modelArray_, indexPath);
  }
  bool canEditRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return false; }
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override {
    return StoreDistrictView::kRowHeight;
  }
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;

  const std::shared_ptr<SearchTextField>& textField() const { return textField_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
  const std::shared_ptr<ui::Label>& headLabel() const { return headLabel_; }
  const std::shared_ptr<StoreDistrictView>& districtView() const { return districView_; }

 private:
  void openFreshHome();

  std::shared_ptr<SearchTextField> textField_;
  std::shared_ptr<ui::TableView> tableView_;
  std::shared_ptr<ui::Label> headLabel_;
  // Nothing adds places of the person's own here yet: the list shows only its heading.
  std::vector<std::shared_ptr<StoreListModel>> modelArray_;
  std::shared_ptr<StoreDistrictView> districView_;
};

}  // namespace mirevo
