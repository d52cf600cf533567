#pragma once

#include <memory>

#include "Classes/Address/AddressModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace mirevo {

// A row of the maker-account import list: the receiver, the phone and the
// address on as many lines as it needs, on a white card.
class QZAddressCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "QZAddressCell";

  explicit QZAddressCell(std::string reuseIdentifier = kReuseIdentifier);

  // 85 points, or 5 more than the card when its address needs more room.
  static double getAddressCellHeightWithAddress(const AddressModel& model);
  // The card: the measured address plus 52 points, at least 80.
  static double cardHeightFor(const AddressModel& model);

  void setAddressWithModel(const AddressModel& model);

  const std::shared_ptr<ui::View>& card() const { return card_; }
  const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<ui::Label>& phoneLabel() const { return phoneLabel_; }
  const std::shared_ptr<ui::Label>& addressLabel() const { return addressLabel_; }

 private:
  std::shared_ptr<ui::View> card_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Label> phoneLabel_;
  std::shared_ptr<ui::Label> addressLabel_;
  std::shared_ptr<ui::View> separator_;
};

}  // namespace mirevo
