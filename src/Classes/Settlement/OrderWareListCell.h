/*
 * Declares the goods row of the goods list page, with the reuse name and fixed height the list
 * relies on. It exposes its four filled subviews read-only.
 */
#pragma once

#include <memory>
#include <string>

#include "Classes/Settlement/OrderListWareModel.h"
#include "Common/QZPriceLabel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace mirevo {

// A goods row of the goods list page: picture, name, count and unit price.
class OrderWareListCell : public ui::TableViewCell {
 public:
  // OrderWareListVC dequeues goods cells under this name.
  static constexpr const char* kReuseIdentifier = "WareListCell";
  // The list's goods-row height. The cell draws its divider at this same y.
  static constexpr double kHeight = 80;

  OrderWareListCell();

  void setData(const OrderListWareModel& ware);

  // Read-only access to the views setData fills; the cell keeps ownership.
  const std::shared_ptr<ui::ImageView>& productImage() const { return imgvProduct_; }
  const std::shared_ptr<ui::Label>& nameLabel() const { return lblName_; }
  const std::shared_ptr<ui::Label>& countLabel() const { return lblCount_; }
  const std::shared_ptr<QZPriceLabel>& priceLabel() const { return lblPrice_; }

 private:
  std::shared_ptr<ui::ImageView> imgvProduct_;
  std::shared_ptr<ui::Label> lblName_;
  std::shared_ptr<ui::Label> lblCount_;
  std::shared_ptr<QZPriceLabel> lblPrice_;
};

}  // namespace mirevo
