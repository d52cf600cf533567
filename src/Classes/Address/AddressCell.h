#pragma once

#include <memory>

#include "Classes/Address/AddressModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace mirevo {

class AddressCell;

class AddressCellDelegate {
 public:
  virtual ~AddressCellDelegate() = default;
  virtual void clickedEditButton(AddressCell& cell) = 0;
};

// A row of the address list: a white card with the current-address mark,
// the receiver's name and mobile, the tag, the full address on as many
// lines as it needs, and an edit area at the right.
class AddressCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "addressCell";
  static constexpr const char* kCurrentImage = "address_xuanzhong.png";
  static constexpr const char* kOtherImage = "address_weixuanzhong.png";
  static constexpr double kEditAreaWidth = 54;

  explicit AddressCell(std::string reuseIdentifier = kReuseIdentifier);

  // The height of a row: the measured full address plus 73 points.
  static double getAddressCellHeightWithAddress(const AddressModel& model);

  std::weak_ptr<AddressCellDelegate> delegate;
  void setAddressWithModel(const AddressModel& model, bool isSelect);
  void clickedEditButton();
  void layoutSubviews() override;

  const std::shared_ptr<ui::ImageView>& selectMark() const { return mark_; }
  const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<ui::Label>& mobileLabel() const { return mobileLabel_; }
  const std::shared_ptr<ui::Label>& groupLabel() const { return groupLabel_; }
  const std::shared_ptr<ui::Label>& addressLabel() const { return addressLabel_; }
  const std::shared_ptr<ui::Button>& editButton() const { return editButton_; }

 private:
  void build();

  std::shared_ptr<ui::View> card_;
  std::shared_ptr<ui::ImageView> mark_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Label> mobileLabel_;
  std::shared_ptr<ui::Label> groupLabel_;
  std::shared_ptr<ui::Label> addressLabel_;
  std::shared_ptr<ui::View> editArea_;
  std::shared_ptr<ui::Button> editButton_;
  std::shared_ptr<ui::View> topLine_;
  std::shared_ptr<ui::View> bottomLine_;
  bool built_ = false;
};

}  // namespace mirevo
