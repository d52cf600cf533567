#include "Classes/Flower/WebCashier.h"

#include "Common/CommonUtilityTable.h"
#include "Common/NSStringURLEncoding.h"

namespace mirevo {

const sys::Setting kWebCashierUrl{"WEB_CASHIER_URL", "https://pay.mirevo.com"};

std::string webCashierAddress(const Json& signedResult) {
  std::string query;
  if (signedResult.is_object()) {
    for (const auto& [key, value] : signedResult.items()) {
      if (!query.empty()) query += "&";
      query += key + "=" + NSStringURLEncoding::urlEncodeString(textOfValue(value));
    }
  }
  return kWebCashierUrl.value() + "/fenlo/web/pay?" + query;
}

}  // namespace mirevo
