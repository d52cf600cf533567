#pragma once

#include <cstdint>
#include <string>

#include "Common/NetworkCommon/QZModel.h"

namespace mirevo {

// The delivery address a settlement proposes ("addressVO"). An id of 0 means
// no address everywhere in the checkout. The checkout screen writes the
// fields when the current address changes elsewhere.
class SettlementAddressModel : public QZModel {
 public:
  int64_t addressID = 0;
  std::string name;
  std::string mobile;
  std::string fullAddress;
  // Degrees as text; a missing value is the empty text.
  std::string latitude;
  std::string longitude;

  void setDataWithDic(const Json& dic) override;
};

}  // namespace mirevo
