#pragma once

#include <memory>

#include "Classes/Cart/CarSkuView.h"
#include "platform/ui/TableViewCell.h"

namespace mirevo {

class ShopCarCell;

// The cart screen's handling of a row's taps.
class ShopCarCellDelegate {
 public:
  virtual ~ShopCarCellDelegate() = default;
  virtual void selectProductWithCell(ShopCarCell& cell) = 0;
  virtual void addProductWithCell(ShopCarCell& cell) = 0;
  virtual void deleteProductWithCell(ShopCarCell& cell) = 0;
};

// A cart row: one line view, shown, and one pack header, kept hidden.
class ShopCarCell : public ui::TableViewCell, public CarSkuViewDelegate {
 public:
  static constexpr const char* kReuseIdentifier = "shopCarCell";

  static std::shared_ptr<ShopCarCell> make();
  ShopCarCell();

  void shopCarWithSkuModel(const ShopCarSkuModel& line, bool isPack, bool packDescribe);
  std::weak_ptr<ShopCarCellDelegate> editDelegate;
  std::shared_ptr<CarSkuView> skuView;

  void selectCurrentProduct() override;
  void addCurrentProduct() override;
  void deleteCurrentProduct() override;

 private:
  std::shared_ptr<CarPackDescribeView> packView_;
};

}  // namespace mirevo
