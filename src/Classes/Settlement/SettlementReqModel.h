#pragma once

#include <cstdint>
#include <string>

#include "Common/NetworkCommon/QZModel.h"

namespace mirevo {

// The parameters of a settlement request, with the client's address beside
// them.
class SettlementReqModel : public QZModel {
 public:
  std::string cartUuid;
  std::string addressId;
  std::string fromSource;
  std::string ip;
  std::string couponCode;
  int32_t aging = 0;
  std::string storeId;

  void setDataWithDic(const Json& dic) override;
};

}  // namespace mirevo
