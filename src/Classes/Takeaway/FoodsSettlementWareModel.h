#pragma once

#include "Classes/Settlement/SettlementInfoModel.h"
#include "Common/NetworkCommon/QZModel.h"

namespace mirevo {

// The test settlement's result: the four amounts and the priced lines.
class FoodsSettlementWareModel : public QZModel {
 public:
  double orderPrice = 0;
  double goodPrice = 0;
  double packagePrcie = 0;
  double freightPrice = 0;
  SettlementWareList wareList;

  void setDataWithDic(const Json& dic) override;
};

}  // namespace mirevo
