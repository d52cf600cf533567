#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/Order/OrderWareModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace mirevo {

// The detail's goods block "商品信息": a head over one 44-point row per
// goods line. It never scrolls: the screen gives it the height it reports.
// A tap on the head posts "GoShopping".
class OrderDetailWareView : public ui::View {
 public:
  using WareList = std::vector<std::shared_ptr<OrderWareModel>>;
  static constexpr int kRowHeight = 44;
  static constexpr int kHeadHeight = 30;
  static constexpr const char* kGoShoppingNotification = "GoShopping";

  explicit OrderDetailWareView(const ui::Rect& frame = {});

  void setViewWithWareList(const WareList& list);
  void updateTable();
  int getTableHeight() const;
  void gotoShop();
  // The head's title ("商品信息" unless a detail names its lines otherwise).
  void setTitle(const std::string& title);

  const WareList& wareList_() const { return wareList; }
  void setWareList_(const WareList& list) { wareList = list; }
  const std::shared_ptr<ui::TableView>& table() const { return wareTable_; }

 private:
  class Source;
  WareList wareList;
  std::shared_ptr<Source> source_;
  std::shared_ptr<ui::View> headView_;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::TableView> wareTable_;
};

}  // namespace mirevo
