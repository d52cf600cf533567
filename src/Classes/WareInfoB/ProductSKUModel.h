#pragma once

#include <memory>

#include "Classes/Cart/CartText.h"
#include "Common/NetworkCommon/QZModel.h"
#include "platform/sys/Json.h"

namespace mirevo {

// One spec option of a product (a size, or a colour) and the product id it
// stands for.
class ProductSKUModel : public QZModel {
 public:
  OptionalText skuId;
  // The option's label: its size, or for a colour option its colour.
  OptionalText size;

  // Reads "skuId" and "size" (else "color"), each only when it is a
  // non-empty text; the filling hooks of the base are not run.
  static std::shared_ptr<ProductSKUModel> initWithDic(const Json& option);
};

}  // namespace mirevo
