/*
 * Maps each member of the category model to the JSON key it is read from: categoryId comes from
 * "id", open goes through the flag reader, and the rest are read as numbers or text under their
 * own names. The static table is built once and shared by every instance.
 */
#include "Classes/Flower/FlowerCategoryModel.h"

namespace mirevo {

const std::vector<FlowerRecord::Field>& FlowerCategoryModel::fields() const {
  using M = FlowerCategoryModel;
  static const std::vector<Field> table = {
      {"categoryId", "id", "", number(&M::categoryId), {}},
      {"parentId", "parentId", "", number(&M::parentId), {}},
      {"title", "title", "", text(&M::title), {}},
      {"homeShow", "homeShow", "", number(&M::homeShow), {}},
      {"orderNo", "orderNo", "", number(&M::orderNo), {}},
      {"status", "status", "", number(&M::status), {}},
      {"shopId", "shopId", "", number(&M::shopId), {}},
      {"open", "open", "", flag(&M::open), {}},
      {"created", "created", "", text(&M::created), {}},
      {"modified", "modified", "", text(&M::modified), {}},
  };
  return table;
}

}  // namespace mirevo
