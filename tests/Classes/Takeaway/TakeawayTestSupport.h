#pragma once

#include <memory>
#include <string>

#include "Classes/Takeaway/TakewayModel.h"
#include "tests/Classes/Order/OrderTestSupport.h"
#include "tests/gateway/sample/TakeawayService.h"

namespace mirevo::testing {

// The application against the sample world, delivering to 国贸, with the
// takeaway screens pushed on the home tab's stack.
class TakeawayScreenTest : public OrderScreenTest {
 protected:
  // A restaurant of the sample list as the home floor makes it.
  static std::shared_ptr<TakewayModel> restaurant(int id, const char* name = "川味小馆") {
    auto model = TakewayModel::initModelWithJsonDictionary(Json{{"restaurantID", id}, {"name", name}});
    model->cityId = "1";
    model->areaId = "12";
    model->freightPrice = 5.5;
    model->delayTime = 30;
    return model;
  }
};

}  // namespace mirevo::testing
