/*
 * Supplies the filling table for one delivery slot: four text members and the dingshida flag, each
 * bound to the reply key of the same name.
 */
#include "Classes/Flower/FlowerDeliveryDayTimeModel.h"

namespace mirevo {

const std::vector<FlowerRecord::Field>& FlowerDeliveryDayTimeModel::fields() const {
  using M = FlowerDeliveryDayTimeModel;
  static const std::vector<Field> table = {
      {"promiseDate", "promiseDate", "", text(&M::promiseDate), {}},
      {"promiseStartTime", "promiseStartTime", "", text(&M::promiseStartTime), {}},
      {"promiseEndTime", "promiseEndTime", "", text(&M::promiseEndTime), {}},
      {"promiseTimeText", "promiseTimeText", "", text(&M::promiseTimeText), {}},
      {"dingshida", "dingshida", "", flag(&M::dingshida), {}},
  };
  return table;
}

}  // namespace mirevo
