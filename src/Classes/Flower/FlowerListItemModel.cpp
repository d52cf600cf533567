/*
 * Supplies the filling table for a flower list item: three text members and the numeric price,
 * each bound to the reply key of the same name.
 */
#include "Classes/Flower/FlowerListItemModel.h"

namespace mirevo {

const std::vector<FlowerRecord::Field>& FlowerListItemModel::fields() const {
  using M = FlowerListItemModel;
  static const std::vector<Field> table = {
      {"skuId", "skuId", "", text(&M::skuId), {}},
      {"title", "title", "", text(&M::title), {}},
      {"iconUrl", "iconUrl", "", text(&M::iconUrl), {}},
      {"price", "price", "", number(&M::price), {}},
  };
  return table;
}

}  // namespace mirevo
