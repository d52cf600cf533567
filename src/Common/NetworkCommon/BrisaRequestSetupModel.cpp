/*
 * Defines the gateway address setting, from which each new description takes its default base
 * address.
 */
#include "Common/NetworkCommon/BrisaRequestSetupModel.h"

namespace mirevo {

const sys::Setting kProductGatewayUrl{"PRODUCT_GATEWAY_URL", "https://gw.mirevo.com/client?functionId="};

BrisaRequestSetup::BrisaRequestSetup() : serverURL(kProductGatewayUrl.value()) {}

}  // namespace mirevo
