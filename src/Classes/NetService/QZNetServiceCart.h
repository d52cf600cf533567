#pragma once

#include <string>

#include "Classes/Cart/SKUModel.h"
#include "Classes/NetService/FacadeCall.h"
#include "platform/sys/Json.h"

namespace mirevo {

// The synchronous facade's server-cart operations ("cart/…") and the item
// lists they carry. Each blocks its (background) thread and returns the
// reply value unchanged, {"code":1,"reason":"网络问题"} on failure. The
// device address and the pin travel in the extra query, except where a
// member says otherwise; the position is "lng", "lat" and "positionType" "2".
class QZNetServiceCart {
 public:
  // [{"id","num"}…] and [{"id","num","sType","theSkus"}…] as the JSON
  // writer writes them; an item stops at its first missing value, and an
  // empty list is "[]".
  static std::string skuModelArrayToString(const SKUModelList& skus);
  static std::string packModelArrayToString(const PackModelList& packs);

  // "cart/query": the ip in the body; no pin, no extra query.
  static Json shopCarListByIp(const FacadeText& ip, const FacadeText& pin,
                              const FacadeText& cartUuid, const FacadeText& longitude,
                              const FacadeText& latitude);
  // "cart/addItem": "skus" and "Packs" (the server's capital P), both always.
  static Json shopCarAddSkuByIp(const FacadeText& ip, const FacadeText& pin,
                                const FacadeText& cartUuid, const SKUModelList& skus,
                                const PackModelList& packs, const FacadeText& longitude,
                                const FacadeText& latitude);
  // "cart/removeItem": "packs" when the change concerns packs, else "skus".
  static Json shopCarDeleteSkuByIp(const FacadeText& ip, const FacadeText& pin,
                                   const FacadeText& cartUuid, const SKUModelList& skus,
                                   const PackModelList& packs, const FacadeText& longitude,
                                   const FacadeText& latitude, bool isPacks);
  // "cart/checkItem": for packs "packs", and "skus" too when there are any;
  // else "skus", even an empty list.
  static Json shopCarSelectOneSkuByIp(const FacadeText& ip, const FacadeText& pin,
                                      const FacadeText& cartUuid, const SKUModelList& skus,
                                      const PackModelList& packs, const FacadeText& longitude,
                                      const FacadeText& latitude, bool isPacks);
  // "cart/uncheckItem": as the check.
  static Json shopCarDeselectOneSkuByIp(const FacadeText& ip, const FacadeText& pin,
                                        const FacadeText& cartUuid, const SKUModelList& skus,
                                        const PackModelList& packs, const FacadeText& longitude,
                                        const FacadeText& latitude, bool isPacks);
  static Json shopCarSelectAllSkuByIp(const FacadeText& ip, const FacadeText& pin,
                                      const FacadeText& cartUuid, const FacadeText& longitude,
                                      const FacadeText& latitude);
  static Json shopCarDeselectAllSkuByIp(const FacadeText& ip, const FacadeText& pin,
                                        const FacadeText& cartUuid, const FacadeText& longitude,
                                        const FacadeText& latitude);
  static Json shopCarDeleteSelectSkuByIp(const FacadeText& ip, const FacadeText& pin,
                                         const FacadeText& cartUuid, const FacadeText& longitude,
                                         const FacadeText& latitude);
  // "cart/changeItemNum": "packs" when the change concerns packs, else "skus".
  static Json shopCarChangeNumSkuByIp(const FacadeText& ip, const FacadeText& pin,
                                      const FacadeText& cartUuid, const SKUModelList& skus,
                                      const PackModelList& packs, const FacadeText& longitude,
                                      const FacadeText& latitude, bool isPacks);
  // "cart/sum": "cartUuid" only.
  static Json shopCarGetTotalNumSkuByIp(const FacadeText& ip, const FacadeText& pin,
                                        const FacadeText& cartUuid);
};

}  // namespace mirevo
