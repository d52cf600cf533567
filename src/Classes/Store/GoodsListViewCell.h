/*
 * Declares the grid's goods cell; the grid reaches its public subviews to tag, wire and enable the
 * add button.
 */
#pragma once

#include <memory>

#include "Classes/Store/GoodsByKeywordModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace mirevo {

// One goods record of the grid: picture, in-cart mark, name, price and the
// add-to-cart button.
class GoodsListViewCell : public ui::CollectionViewCell {
 public:
  // The identifier under which the grid registers and dequeues this cell.
  static constexpr const char* kReuseIdentifier = "collectionCell";
  static constexpr const char* kAddImage = "supermarket_o2o_butn_add_red_normal";

  explicit GoodsListViewCell(const ui::Rect& frame);
  static double cellHeight();

  std::shared_ptr<ui::ImageView> goodsBgView;
  std::shared_ptr<ui::ImageView> goodsNumBgView;
  std::shared_ptr<ui::Label> goodsNameLable;
  std::shared_ptr<ui::Label> priceLable;
  std::shared_ptr<ui::Button> add2CatBtn;

  void showRecord(const GoodsByKeywordModel& record);
  void layoutSubviews() override;

 private:
  void place();
  std::shared_ptr<ui::ImageView> frameView_;
  std::shared_ptr<ui::View> line_;
};

}  // namespace mirevo
