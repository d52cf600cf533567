#pragma once

#include <memory>

#include "Classes/Settlement/SettlementInfoModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace mirevo {

// The checkout's goods block: the header "商品信息" over one row per goods
// line. It never scrolls: the screen gives it the height it reports.
class SettlementWareTableView : public ui::View {
 public:
  static constexpr int kRowHeight = 44;
  static constexpr int kHeaderHeight = 30;

  SettlementWareTableView();
  explicit SettlementWareTableView(const ui::Rect& frame);

  // Keeps the lines, sizes the inner table to them and reloads it.
  void setViewWithWareList(const SettlementWareList& list);
  // Keeps changed lines and reloads, without resizing.
  void updateWareList(const SettlementWareList& list);
  void updateTable();
  // 44 per line plus the 30 of the header.
  int getTableHeight() const;

  const SettlementWareList& wareList_() const { return wareList; }
  void setWareList_(const SettlementWareList& list) { wareList = list; }
  const std::shared_ptr<ui::TableView>& table() const { return table_; }

 private:
  class Source;
  SettlementWareList wareList;
  // The table keeps its data source weakly; the block owns it.
  std::shared_ptr<Source> source_;
  std::shared_ptr<ui::View> headView_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::TableView> table_;
};

}  // namespace mirevo
