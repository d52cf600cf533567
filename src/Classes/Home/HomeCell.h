#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "Classes/Store/StoreInfoModel.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace mirevo {

// A nearby store's row: logo, name, the one-hour badge for stores that
// deliver within the hour, and the distance.
class HomeCell : public ui::TableViewCell {
 public:
  static constexpr double kRowHeight = 64;
  static constexpr double kNameMaxWidth = 250;
  static constexpr double kNameHeight = 15;
  static constexpr double kBadgeGap = 5;
  static constexpr const char* kOneHourText = "1小时达";
  static constexpr const char* kOneHourDelivery = "2";

  explicit HomeCell(std::string reuseIdentifier = {});

  void setHomeCellData(const NearStoreModel& store);

  // The name label's width: what the name needs on one line, at most 250 points.
  static double nameWidth(std::string_view name, const ui::Font& font);

  const std::shared_ptr<ui::ImageView>& iconView() const { return iconIV_; }
  const std::shared_ptr<ui::Label>& shopTitle() const { return shopTitle_; }
  const std::shared_ptr<ui::ImageView>& oneHourBadge() const { return oneHourBG_; }
  const std::shared_ptr<ui::Label>& hourLabel() const { return hourLabel_; }
  const std::shared_ptr<ui::Label>& distanceLabel() const { return distanceLabel_; }

 private:
  void placeAfterName();

  std::shared_ptr<ui::ImageView> iconIV_;
  std::shared_ptr<ui::Label> shopTitle_;
  std::shared_ptr<ui::ImageView> oneHourBG_;
  std::shared_ptr<ui::Label> hourLabel_;
  std::shared_ptr<ui::Label> distanceLabel_;
};

}  // namespace mirevo
