#pragma once

#include <string>

#include "platform/sys/Json.h"
#include "tests/gateway/sample/SampleWorld.h"

namespace mirevo::testing {

// The body of "order/submitOrder" as the supermarket checkout sends it for
// a settlement's token, paid on delivery.
inline Json supermarketOrderBody(const std::string& addressId, const Json& unique, const std::string& cartUuid,
                                 const std::string& discountCode = "") {
  Json body{{"addressId", addressId},
            {"produceStationNo", sample::kSupermarketStoreId},
            {"deliveryType", 1},
            {"orderPayType", 1},
            {"unique", unique},
            {"signatureKey", cartUuid},
            {"orderAgingType", 1},
            {"orderInvoiceOpenMark", 0}};
  if (!discountCode.empty()) body["discountCode"] = discountCode;
  return body;
}

}  // namespace mirevo::testing
