#pragma once

#include <optional>
#include <string>

#include "Common/NetworkCommon/QZModel.h"

namespace mirevo {

// One gift card (Korvo卡) of the order under confirmation.
class GiftModel : public QZModel {
 public:
  std::string id;
  std::string key;
  Json amount;
  Json discountUsed;
  // The remaining balance as its decimal text; absent when the server gave
  // no number.
  std::optional<std::string> leaveMoney;
  bool selected = false;
  double discountCurUsed = 0;
  std::string timeBegin;
  std::string timeEnd;

  void setDataWithDic(const Json& dic) override;
};

}  // namespace mirevo
