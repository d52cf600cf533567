#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/Address/StoreListModel.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/sys/Error.h"
#include "platform/sys/Json.h"
#include "platform/sys/Settings.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace mirevo {

// Where the store picker asks for place suggestions.
extern const sys::Setting kStoreSuggestionUrl;

// The places of a suggestion reply {"status", "data"}: one per object of
// "data", in order, when "status" is present and reads as the integer 0;
// none for any other status, a missing "data" list or a failed request.
std::vector<std::shared_ptr<StoreListModel>> placesOfSuggestionReply(const sys::Result<Json>& outcome);

// A place row of `places` for `table` (an empty row for an index outside).
std::shared_ptr<ui::TableViewCell> placeRow(ui::TableView& table,
                                            const std::vector<std::shared_ptr<StoreListModel>>& places,
                                            ui::IndexPath indexPath);

// Hears a chosen suggestion; does nothing unless answered.
class StoreDistrictDelegate {
 public:
  virtual ~StoreDistrictDelegate() = default;
  virtual void didSelectDistrictCellWithStoreModel(const StoreListModel& model) { (void)model; }
};

// The place suggestions for the text typed in the store picker. Each fetch
// goes on a new client that replaces the previous one, dropping its
// running request, so only the latest text's reply fills the list.
class StoreDistrictView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
  // Only the factory builds one: the table needs the view's shared owner.
  struct Token {};

 public:
  static constexpr double kRowHeight = 50;
  static constexpr const char* kRegion = "北京";

  static std::shared_ptr<StoreDistrictView> initWithFrame(const ui::Rect& frame);
  StoreDistrictView(Token, const ui::Rect& frame);

  void fetchStoreData(const std::string& text);
  void setModelArrayWithDic(const sys::Result<Json>& outcome);
  // Empties the list; a suggestion still on its way is dropped too, so that
  // it cannot refill a list just cleared.
  void resetStoreData();

  std::weak_ptr<StoreDistrictDelegate> delegate;
  const std::vector<std::shared_ptr<StoreListModel>>& modelArray() const { return modelArray_; }
  const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(modelArray_.size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override {
    return placeRow(table, modelArray_, indexPath);
  }
  bool canEditRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return false; }
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;

 private:
  void build();
  std::shared_ptr<ui::TableView> tableView_;
  std::vector<std::shared_ptr<StoreListModel>> modelArray_;
  std::shared_ptr<BrisaNetWork> net_;
};

}  // namespace mirevo
