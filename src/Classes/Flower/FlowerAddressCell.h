#pragma once

#include <memory>

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace mirevo {

// The flower checkout's address row: who receives the flowers and where,
// or the reminder "请选择地址" when the settlement's address lies too far.
class FlowerAddressCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "cellAddress";
  static constexpr const char* kRemindText = "请选择地址";
  static constexpr double kHeight = 80;

  explicit FlowerAddressCell(const std::string& reuseIdentifier = kReuseIdentifier);

  std::shared_ptr<ui::Label> address;
  std::shared_ptr<ui::Label> nameAndTel;
  std::shared_ptr<ui::View> addAddressRemind;
};

}  // namespace mirevo
