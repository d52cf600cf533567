#pragma once

#include <memory>
#include <string>

#include "Classes/Takeaway/TakewayModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace mirevo {

// A finder row: an area (type 0) or a restaurant with its category and
// spending per head (type 1).
class TakewayHomeCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "storeCell";

  static std::shared_ptr<TakewayHomeCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier,
                                                        int32_t type);
  TakewayHomeCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier, int32_t type);

  int32_t type() const { return type_; }
  std::shared_ptr<ui::Label> nameLabel;
  std::shared_ptr<ui::Label> detailLine;

  void setStoreModel(const TakewayModel& restaurant);
  void setStoreModel(const TakeAddressModel& area);

 private:
  void build();
  int32_t type_;
};

}  // namespace mirevo
