#pragma once

#include "Common/NetworkCommon/QZModel.h"

namespace mirevo {

// The bean figures of an order: kept as the server sends them.
class QZBeanModel : public QZModel {
 public:
  Json rate;
  Json useQzBeanCount;
  Json qzBeanDiscount;
  Json canUseQzBeanCount;
  Json totalQzBeanCount;

  void setDataWithDic(const Json& dic) override;
};

}  // namespace mirevo
