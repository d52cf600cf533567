#pragma once

#include <cstdint>
#include <string>

#include "Common/NetworkCommon/QZModel.h"

namespace mirevo {

// One goods line of an order as the order services return it.
class OrderWareModel : public QZModel {
 public:
  int64_t skuId = 0;
  std::string name;
  // Unit price in yuan (the server sends cents).
  double price = 0;
  std::string imgPath;
  int32_t buyNum = 0;
  std::string shopId;
  int64_t orderId = 0;

  void setDataWithDic(const Json& dic) override;
};

}  // namespace mirevo
