#pragma once

#include <memory>
#include <string>

#include "Classes/Order/OrderWareModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace mirevo {

// One goods line of an order detail: name (without the express tag),
// count and unit price.
class OrderDetailWareCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "OrderDetailWareCell";
  static constexpr const char* kExpressTag = "[Korvo快点]";

  OrderDetailWareCell();

  void fill(const OrderWareModel& line);
  // The name as shown: the text after the express tag when it leads.
  static std::string displayName(const std::string& name);
  static std::string priceText(double price);

  std::shared_ptr<ui::Label> wareInfoLabel;
  std::shared_ptr<ui::Label> wareNumLabel;
  std::shared_ptr<ui::Label> warePriceLabel;
};

}  // namespace mirevo
