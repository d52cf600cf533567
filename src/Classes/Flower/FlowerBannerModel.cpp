/*
 * Maps each member of the banner model to the JSON key it is read from: bannerId comes from "id"
 * and the rest come from keys with their own names. The table is a function-local static, built on
 * the first call and shared by every instance.
 */
#include "Classes/Flower/FlowerBannerModel.h"

namespace mirevo {

const std::vector<FlowerRecord::Field>& FlowerBannerModel::fields() const {
  using M = FlowerBannerModel;
  static const std::vector<Field> table = {
      {"bannerId", "id", "", number(&M::bannerId), {}},
      {"url", "url", "", text(&M::url), {}},
      {"activityUrl", "activityUrl", "", text(&M::activityUrl), {}},
      {"imgwidth", "imgwidth", "", number(&M::imgwidth), {}},
      {"imgheight", "imgheight", "", number(&M::imgheight), {}},
      {"imgsize", "imgsize", "", number(&M::imgsize), {}},
      {"seq", "seq", "", number(&M::seq), {}},
      {"yn", "yn", "", number(&M::yn), {}},
      {"code", "code", "", number(&M::code), {}},
      {"msg", "msg", "", text(&M::msg), {}},
  };
  return table;
}

}  // namespace mirevo
