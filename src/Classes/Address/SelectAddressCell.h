/*
 * Declares the popup row: the identifier it is dequeued by, the two radio images it switches
 * between, and the setter that fills it.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace mirevo {

// A row of the region popup: the entry's name and a radio mark.
class SelectAddressCell : public ui::TableViewCell {
 public:
  // The popup dequeues and creates its rows under this identifier.
  static constexpr const char* kReuseIdentifier = "addressCell";
  // Image names, loaded each time a row is filled.
  static constexpr const char* kSelectedImage = "com_kit_radiobox_radioed.png";
  static constexpr const char* kUnselectedImage = "com_kit_radiobox_default.png";

  explicit SelectAddressCell(std::string reuseIdentifier = kReuseIdentifier);

  // isSelect picks the checked radio image, otherwise the unchecked one.
  void setAddressWithName(const std::string& name, bool isSelect);

  const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<ui::ImageView>& radio() const { return radio_; }

 private:
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::ImageView> radio_;
};

}  // namespace mirevo
