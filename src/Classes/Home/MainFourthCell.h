#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/sys/Json.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace mirevo {

class FourthSectionDelegate {
 public:
  virtual ~FourthSectionDelegate() = default;
  // A goods tile (tag 3800 + its place in the pair) was tapped.
  virtual void fourthBtnDown(ui::View& tile) = 0;
};

// A nearby-goods row: one or two goods tiles with picture, name and price;
// the first row also shows the title "附近商品".
class MainFourthCell : public ui::TableViewCell {
 public:
  static constexpr const char* kTitle = "附近商品";
  static constexpr int kTileTag = 3800;
  static constexpr int kPictureTag = 10;
  static constexpr int kNameTag = 1800;
  static constexpr int kPriceTag = 4800;

  explicit MainFourthCell(const std::string& reuseIdentifier);

  std::weak_ptr<FourthSectionDelegate> delegate;
  std::optional<ui::IndexPath> indexPath;
  std::shared_ptr<ui::Label> titleLabel_;
  std::shared_ptr<ui::View> bgView_;

  // Fills one tile per entry ("imageurl", "warename", "dredisprice"); the
  // tiles are hidden first, so a one-item row shows no stale second tile.
  void refreshUIWithArr(const std::vector<Json>& goods);
  // Keeps a row's place and lays the row out for it at once.
  void setIndexPath(const std::optional<ui::IndexPath>& path);
  void clickedImage(ui::GestureRecognizer& recognizer);
  void layoutSubviews() override;
  static double cellHeight(const ui::IndexPath& path);
};

}  // namespace mirevo
