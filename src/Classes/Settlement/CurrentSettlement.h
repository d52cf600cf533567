#pragma once

#include <memory>

#include "Classes/Settlement/SettlementInfoModel.h"
#include "Classes/Settlement/SettlementRules.h"
#include "Common/NetworkCommon/BrisaRequestSetupModel.h"

namespace mirevo {

// What the checkouts ask and measure from the application's current state:
// the settlement of the server cart for the current address and store, and
// the 300 m rule from where the user is.
namespace CurrentSettlement {

// "order/getCurrentSettlement" for the device's cart, the current address
// and store, with the code the coupon state carries.
std::shared_ptr<BrisaRequestSetupModel> request(const SettlementRules::CouponState& coupon);

// Whether the address lies farther than `limit` metres from the user: the
// device's position when the delivery place came from it, else the
// delivery point.
bool isTooFarFromUser(double limit, const SettlementAddressModel* address);

}  // namespace CurrentSettlement
}  // namespace mirevo
