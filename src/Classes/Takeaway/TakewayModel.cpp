#include "Classes/Takeaway/TakewayModel.h"

#include "Common/CommonUtilityTable.h"

namespace mirevo {

std::shared_ptr<TakewayModel> TakewayModel::initModelWithJsonDictionary(const Json& dic) {
  auto model = std::make_shared<TakewayModel>();
  model->Name = textOfValue(valueForKey(dic, "name"));
  model->RestaurantID = std::to_string(static_cast<int32_t>(integerOfValue(valueForKey(dic, "restaurantID"))));
  model->LogoPicture = textOfValue(valueForKey(dic, "logoPicture"));
  return model;
}

}  // namespace mirevo
