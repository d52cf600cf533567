#pragma once

#include <string>

#include "Common/NetworkCommon/QZModel.h"

namespace mirevo {

// A title, price and count item.
class CouponGiftItemModel : public QZModel {
 public:
  std::string title;
  std::string price;
  std::string count;

  void setDataWithDic(const Json& dic) override;
};

}  // namespace mirevo
