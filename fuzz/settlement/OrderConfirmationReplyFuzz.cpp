// Any reply body through the reading of the order under confirmation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Classes/Settlement/SettlementModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mirevo;
  const Json value = Json::parse(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size,
                                 nullptr, false);
  const auto model = SettlementModel::initWithDic(value);
  if (!model) return 0;
  // Only an object with an object "result" makes a model.
  if (!value.is_object() || !value["result"].is_object()) std::abort();
  if (model->paymentList && model->paymentList->empty() && !value["result"]["paymentList"].is_array()) std::abort();
  (void)model->usesAssets();
  (void)model->goodsAmount();
  return 0;
}
