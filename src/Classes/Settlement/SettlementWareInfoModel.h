#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Common/NetworkCommon/QZModel.h"

namespace mirevo {

// One goods line of a settlement. The settlement reader fills it field by
// field from a cart line; the two readers here serve takeaway records. The
// remark fields belong to the checkout screen, which sets them.
class SettlementWareInfoModel : public QZModel {
 public:
  int64_t skuId = 0;
  // As the server gives it, express tag included.
  std::string skuName;
  // Unit price in yuan.
  double marketPrice = 0;
  std::string imgUrl;
  int32_t buyNum = 0;
  bool isRemark = false;
  std::optional<std::string> remarkText;

  // A takeaway settlement line: "marketPrice" in hundredths (whole ones).
  void setDataWithDic(const Json& dic) override;
  // A takeaway food record: "foodPrice" in yuan.
  void setDataWithFoodsDic(const Json& dic);
};

}  // namespace mirevo
