/*
 * Turns one spec option dictionary into a ProductSKUModel, keeping each field only when it is a
 * non-empty text.
 */
#include "Classes/WareInfoB/ProductSKUModel.h"

#include "Common/CommonUtilityTable.h"

namespace mirevo {
namespace {

OptionalText nonEmptyText(const Json& option, const char* key) {
  const Json& value = valueForKey(option, key);
  if (!commonUtilityTable.isNonEmptyString(value)) return std::nullopt;
  return value.get<std::string>();
}

}  // namespace

std::shared_ptr<ProductSKUModel> ProductSKUModel::initWithDic(const Json& option) {
  auto model = std::make_shared<ProductSKUModel>();
  model->skuId = nonEmptyText(option, "skuId");
  model->size = nonEmptyText(option, "size");
  // When "size" is missing or empty, the "color" text becomes the label.
  if (!model->size) model->size = nonEmptyText(option, "color");
  return model;
}

}  // namespace mirevo
