// Any reply body read as the product page reads "product/info": the
// envelope, then the result into the product model, the header's price,
// the flower words and the first picture's address.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Classes/WareInfoB/ProductModel.h"
#include "Classes/WareInfoB/WareBRules.h"
#include "Common/NetworkCommon/BrisaNetWork.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mirevo;
  const Json reply = Json::parse(std::string(reinterpret_cast<const char*>(data), size), nullptr, false);
  if (reply.is_discarded()) return 0;
  const BrisaEnvelope envelope = readBrisaEnvelope(&reply);
  Json results = Json::object();
  if (envelope.hasResult()) results["result"] = envelope.result();
  ProductModel model;
  model.setDataWithDic(results);
  size_t weight = model.wareId.value_or("").size() + model.productName.value_or("").size() +
                  model.normalFreightTip.value_or("").size() + model.stockStateName.value_or("").size();
  if (const auto price = headerPriceText(model.price)) {
    if (price->find('.') == std::string::npos) std::abort();  // always two decimals
    weight += price->size();
  }
  if (const auto url = model.firstImageUrl()) weight += url->size();
  for (const auto* options : {&model.skuSize, &model.skuColor}) {
    if (*options && (*options)->empty()) std::abort();  // an empty list stays absent
  }
  if (showsFlowerWords(model.adword, 6, "花")) weight += flowerWordsText("花").size();
  return weight == SIZE_MAX ? 1 : 0;
}
