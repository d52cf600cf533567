#pragma once

#include <memory>
#include <string>

#include "Classes/Address/StoreListModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace mirevo {

// The row of one place suggestion: an icon, the place's name and, 10 points
// after it, its district, cut 6 points before the row's right edge.
class StoreListCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "storeCell";

  explicit StoreListCell(std::string reuseIdentifier = kReuseIdentifier);

  // Fills the row from a place (the name says label, the argument is the place).
  void setStoreNameLabel(const StoreListModel& model);
  void layoutSubviews() override;

  const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<ui::Label>& districtLabel() const { return districtLabel_; }

 private:
  std::shared_ptr<ui::ImageView> icon_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Label> districtLabel_;
  std::shared_ptr<ui::View> separator_;
};

}  // namespace mirevo
