#pragma once

#include <memory>
#include <string>

#include "Common/CommonUtilityTable.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

namespace mirevo {

// The rows of the takeaway checkout. Each builds its labels once; the
// checkout fills them and decides what shows.

// The delivery address: a framed picture with the title "送餐地址", the
// address, the receiver, and the "请选择地址" reminder over the frame.
class OrderAddressCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "address";
  static std::shared_ptr<OrderAddressCell> make();
  OrderAddressCell();

  std::shared_ptr<ui::Label> address;
  std::shared_ptr<ui::Label> nameAndTel;
  std::shared_ptr<ui::View> addAddressRemind;

 private:
  void build();
};

// A priced dish: name, "x %@" of the quantity, "¥%.2f" of the price.
class OderInfoCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "info";
  static std::shared_ptr<OderInfoCell> make();
  OderInfoCell();

  std::shared_ptr<ui::Label> nameLabel;
  std::shared_ptr<ui::Label> numLabel;
  std::shared_ptr<ui::Label> priceLabel;

  void showLine(const Json& line);

 private:
  void build();
};

// The meal time (a label) or the remark (a text field).
class OrderInputCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "input";
  static std::shared_ptr<OrderInputCell> make();
  OrderInputCell();

  std::shared_ptr<ui::Label> nameLabel;
  std::shared_ptr<ui::TextField> valueTextField;
  std::shared_ptr<ui::Label> timeLabel;

 private:
  void build();
};

// A fee, or the payment method.
class OrderSumCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "sum";
  static std::shared_ptr<OrderSumCell> make();
  OrderSumCell();

  std::shared_ptr<ui::Label> nameLabel;
  std::shared_ptr<ui::Label> valueLabel;

 private:
  void build();
};

// "¥%.2f" of a value's number.
std::string yuanText(const Json& value);

}  // namespace mirevo
