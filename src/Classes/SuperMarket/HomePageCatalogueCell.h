#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace mirevo {

// The panel and tag colours of a goods-type row, by the row's index mod 6.
std::pair<std::string, std::string> catalogueColors(size_t row);

// Where tags of the given widths go in an area `areaWidth` wide: the first
// at (0, 5), each next one 2 points right of the previous, or at x 0 and
// 2 points below the previous when it would pass the area's width.
std::vector<ui::Point> catalogueTagOrigins(const std::vector<double>& widths, double height, double areaWidth);

// The tags of a slogan: its parts between "、"; none without a slogan.
std::vector<std::string> sloganTags(const std::optional<std::string>& slogan);

// A goods-type row of the supermarket store home: a coloured rounded panel
// with the type's icon, its name and its sub-categories as tags.
class HomePageCatalogueCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "catalogueCell";

  HomePageCatalogueCell();

  std::shared_ptr<ui::View> catalogueBgView;
  std::shared_ptr<ui::ImageView> catalogueTypeView;
  std::shared_ptr<ui::Label> catalogueTypeLable;
  ui::Color subcatalogueLableColor = ui::Color::whiteColor();

  void setSubcatalogue(const std::vector<std::string>& texts);
  const std::shared_ptr<ui::View>& tagArea() const { return tagArea_; }

  // The cell always takes the screen's width.
  void setFrame(const ui::Rect& frame) override;

 private:
  std::shared_ptr<ui::View> tagArea_;
};

}  // namespace mirevo
