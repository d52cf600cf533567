#pragma once

#include <memory>

#include "platform/sys/Json.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace mirevo {

// A goods table titled "订单信息": one 44-point row per item showing its
// "skuName" under a 44-point header. A tapped row is posted, unnamed, with
// the item as its object.
class OrderWareInfoView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr double kRowHeight = 44;
  static constexpr const char* kTitle = "订单信息";
  static constexpr const char* kCellIdentifier = "OrderDetailWareCell";

  static std::shared_ptr<OrderWareInfoView> initWithFrame(const ui::Rect& frame);

  // Keeps the items (a JSON list; anything else is none), fits the table
  // to them and reloads it.
  void setViewWithWareList(const Json& wareList);
  void updateTable();
  int getTableHeight() const;

  const Json& wareList() const { return wareList_; }
  const std::shared_ptr<ui::TableView>& table() const { return table_; }

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  using ui::View::View;
  void build();

  Json wareList_ = Json::array();
  std::shared_ptr<ui::View> headView_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::TableView> table_;
};

}  // namespace mirevo
