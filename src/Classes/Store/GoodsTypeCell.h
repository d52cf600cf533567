#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mirevo {

// A goods type's slogan as a tile shows it: the sub-categories it joins
// with "、" separated by blanks; the empty text without a slogan.
std::string sloganWithBlanks(const std::optional<std::string>& slogan);

// A goods-type tile of the fresh-food home: the type's name and slogan at
// the top left, its icon at the right; laid out from the tile's own frame.
class GoodsTypeCell : public ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "GoodsTypeCell";
  static constexpr double kIconSide = 70;

  explicit GoodsTypeCell(const ui::Rect& frame = {});

  std::shared_ptr<ui::ImageView> imageView;
  std::shared_ptr<ui::Label> titleLabel;
  std::shared_ptr<ui::Label> detailLable;

  void layoutSubviews() override;
};

}  // namespace mirevo
