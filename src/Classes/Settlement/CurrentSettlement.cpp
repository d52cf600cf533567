/*
 * Builds the current-settlement request from the device id, the current address, the store and the
 * coupon state, and checks an address's distance against the address manager's reference point.
 * Both gather the shared state into SettlementRules inputs and leave the rules themselves to
 * SettlementRules.
 */
#include "Classes/Settlement/CurrentSettlement.h"

#include "Classes/Address/AddressManager.h"
#include "Classes/Store/StoreManager.h"
#include "Common/CommonUtilityTable.h"

namespace mirevo::CurrentSettlement {

std::shared_ptr<BrisaRequestSetupModel> request(const SettlementRules::CouponState& coupon) {
  SettlementRules::SettlementInputs inputs;
  inputs.cartUuid = commonUtilityTable.sharedDeviceId();
  // Without a current address, addressId keeps its default.
  if (const auto current = AddressManager::sharedAddressManager().getCurrentAddressModel()) {
    inputs.addressId = current->addressId;
  }
  inputs.storeId = StoreManager::shareInstance().storeId;
  inputs.couponCode = coupon.requestCode();
  auto setup = BrisaRequestSetupModel::model();
  setup->functionId = "order/getCurrentSettlement";
  setup->params = SettlementRules::settlementParams(inputs);
  setup->specialParams = SettlementRules::settlementSpecialParams();
  return setup;
}

bool isTooFarFromUser(double limit, const SettlementAddressModel* address) {
  const auto& manager = AddressManager::sharedAddressManager();
  // Copies both GPS and other coordinates along with isFromGps; SettlementRules decides which of
  // them applies.
  SettlementRules::ReferencePoint reference;
  reference.isFromGps = manager.isFromGps;
  reference.gpsLatitude = manager.gpsLatitude;
  reference.gpsLongitude = manager.gpsLontitude;
  reference.latitude = manager.latitude;
  reference.longitude = manager.longitude;
  return SettlementRules::isAddressTooFar(limit, address, reference, SettlementRules::platformDistance());
}

}  // namespace mirevo::CurrentSettlement
