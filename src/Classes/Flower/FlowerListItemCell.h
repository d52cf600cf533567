#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Classes/Flower/FlowerListItemModel.h"
#include "platform/ui/AttributedLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace mirevo {

class FlowerListItemCellDelegate {
 public:
  virtual ~FlowerListItemCellDelegate() = default;
  virtual void goDetailViewWithIndexPath(const ui::IndexPath& indexPath) { (void)indexPath; }
};

// A flower of the list as a large card: picture, name, flower words, price
// and "去看看"; a tap anywhere on the card opens the flower.
class FlowerListItemCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "cellItemInfo";
  static constexpr int kCardTag = 1111;
  static constexpr int kButtonTag = 2222;

  // A title "name_words[_…]" split: the name before the first "_", the
  // flower words between the first and the second (empty without "_").
  struct Title {
    std::string name;
    std::string words;
  };
  static Title splitTitle(std::string_view title);
  // The row height for flower words: 378 (scaled) for words up to 20
  // (scaled) high, else that plus what they need beyond 20 points.
  static double adaptiveHeightWithText(const std::string& words);
  // "￥ %.2f".
  static std::string priceText(double price);

  explicit FlowerListItemCell(const std::string& reuseIdentifier = kReuseIdentifier);

  std::weak_ptr<FlowerListItemCellDelegate> delegate;
  ui::IndexPath indexPath{0, 0};
  std::function<void(int count)> commitBlock;

  void showDataWithFlowerItemModel(const FlowerListItemModel& item);
  void commit();

  std::shared_ptr<ui::View> card;
  std::shared_ptr<ui::ImageView> picture;
  std::shared_ptr<ui::Label> nameLabel;
  std::shared_ptr<ui::AttributedLabel> wordsLabel;
  std::shared_ptr<ui::Label> priceLabel;
  std::shared_ptr<ui::Button> lookButton;
  std::shared_ptr<ui::Button> tapArea;

 private:
  void build();
};

}  // namespace mirevo
